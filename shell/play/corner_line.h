#pragma once

#include "presentation/corner_text.h"

#include <optional>
#include <string>

// The line in the top-left corner over a running rom, which two keys share: the speed
// indicator's line, the recording's mark while a recording runs, or both, the speed line then
// ending with " - recording". Each sets its own part; the corner text `shown` shows what they make
// together.
class CornerLine {
  public:
    // The speed indicator's line as it now reads, or none once the indicator is hidden.
    void setSpeedLine(std::optional<std::string> line, CornerText& shown);
    bool showsSpeedLine() const { return speedLine_.has_value(); }

    // A recording starts or ends. Beside a speed line the mark comes with the line's next
    // reading; alone it shows at once, and goes at once when the recording ends.
    void setRecording(bool recording, CornerText& shown);

  private:
    std::optional<std::string> speedLine_;
    bool recording_ = false;
};

// The corner's text while a recording runs and the speed line does not show.
inline constexpr const char* recordingMark = "Recording (Ctrl+F12 ends it)";

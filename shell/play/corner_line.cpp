#include "shell/play/corner_line.h"

#include "presentation/corner_text.h"

#include <utility>

void CornerLine::setSpeedLine(std::optional<std::string> line) {
    speedLine_ = std::move(line);
    if (speedLine_) {
        setCornerText((recording_ ? *speedLine_ + " - recording" : *speedLine_).c_str());
    } else {
        setCornerText(recording_ ? recordingMark : nullptr);
    }
}

void CornerLine::setRecording(bool recording) {
    recording_ = recording;
    if (!speedLine_) {
        setCornerText(recording_ ? recordingMark : nullptr);
    }
}

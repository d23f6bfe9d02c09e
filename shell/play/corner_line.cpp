/*
 * Keeps the speed line and the recording flag apart and builds the corner's text from both; a
 * speed line takes the place of the bare mark.
 */
#include "shell/play/corner_line.h"

#include <utility>

void CornerLine::setSpeedLine(std::optional<std::string> line, CornerText& shown) {
    speedLine_ = std::move(line);
    if (speedLine_) {
        shown.set((recording_ ? *speedLine_ + " - recording" : *speedLine_).c_str());
    } else {
        shown.set(recording_ ? recordingMark : nullptr);
    }
}

void CornerLine::setRecording(bool recording, CornerText& shown) {
    recording_ = recording;
    if (!speedLine_) {
        shown.set(recording_ ? recordingMark : nullptr);
    }
}

#include "presentation/notice.h"

#include "platform/font_library/glyphel.h"
#include "presentation/renderer.h"

namespace {

constexpr int largeFont = 1;
constexpr std::uint32_t noticeColor = 0xFFFF0000; // opaque red, as the overlay's texts
// The notice keeps this far from the picture's left and right edges.
constexpr int sideMargin = 48;

// About 20 characters a second, slow enough for a path read with care, after a second to see
// that something is there.
constexpr std::chrono::milliseconds firstLook{1000};
constexpr std::chrono::milliseconds perCharacter{50};

} // namespace

std::chrono::milliseconds noticeTime(std::size_t length, std::chrono::milliseconds least) {
    const std::chrono::milliseconds reading = firstLook + perCharacter * static_cast<int>(length);
    return std::max(reading, least);
}

void Notice::show(const Renderer& renderer, const std::string& text,
                  std::chrono::milliseconds least, NoticeClock::time_point now) {
    givenText_ = text;
    shownText_ =
        Glyphel_WrapText(renderer.fonts[largeFont], text, backBufferWidth - 2 * sideMargin);
    endsAt_ = now + noticeTime(text.size(), least);
}

void Notice::draw(const Renderer& renderer) const {
    if (shownText_.empty()) {
        return;
    }
    TextDrawRecord record{};
    record.color = noticeColor;
    record.text = shownText_.c_str();
    record.font = renderer.fonts[largeFont];
    Glyphel_DrawText(&record);
}

bool Notice::ended(NoticeClock::time_point now) {
    if (shownText_.empty() || now < endsAt_) {
        return false;
    }
    givenText_.clear();
    shownText_.clear();
    return true;
}

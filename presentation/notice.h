#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// A notice: a short text over the rom's display that tells what a key did (a state saved,
// loaded or refused, where a screenshot went, the sound on or off). It is drawn into every frame
// of the display, wrapped onto as many lines as it needs inside the picture, for as long as it
// takes to read, and then taken away. Nothing waits for it: the rom runs and the keys act while
// it shows, and a newer notice takes its place at once.

struct Renderer;

using NoticeClock = std::chrono::steady_clock;

// How long a notice of `length` characters stays: a moment to see it, then a reading time for
// each character, and never less than `least`.
std::chrono::milliseconds noticeTime(std::size_t length, std::chrono::milliseconds least);

class Notice {
  public:
    // Puts `text` up from `now` for its noticeTime, in place of any notice up, wrapped in the
    // renderer's large font; an empty text takes the notice away. It shows from the next frame
    // of the display on.
    void show(const Renderer& renderer, const std::string& text, std::chrono::milliseconds least,
              NoticeClock::time_point now);

    // The text of the notice up, as it was given (before it was wrapped); empty when none is.
    const std::string& text() const { return givenText_; }

    // Draws the notice up into the scene being drawn: centred, in the renderer's large font, red
    // as every feedback is; nothing when none is up.
    void draw(const Renderer& renderer) const;

    // True, once, when the notice up has had its time at `now`: it is taken away, and the
    // screen is to be drawn again without it.
    bool ended(NoticeClock::time_point now);

  private:
    std::string givenText_;
    // The same, wrapped to the picture's width in the large font.
    std::string shownText_;
    NoticeClock::time_point endsAt_{};
};

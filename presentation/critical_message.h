#pragma once

#include "presentation/run_flags.h"

#include <atomic>
#include <cstdint>
#include <thread>

struct OverlayState;
struct ScreenState;

// What the key that answers a critical message ends: the program (the default), or the message
// alone, after which the program goes on.
enum class MessageEnd { program, message };

// The thread that keeps a critical message on screen until an action goes down, with the
// setting of what that action ends. The program owns one; the thread works on this object, so
// it stays where it was made while a message is up.
class CriticalMessage {
  public:
    CriticalMessage() = default;
    // A message still up is ended as a shutdown ends it: a joinable std::thread destroyed
    // would end the whole process.
    ~CriticalMessage() { join(); }
    CriticalMessage(const CriticalMessage&) = delete;
    CriticalMessage& operator=(const CriticalMessage&) = delete;
    // Puts this one back to `fresh`'s setting, as a fresh program assigned over the old one
    // does: a message still up here is ended and joined first. A thread of `fresh`'s stays
    // with it.
    CriticalMessage& operator=(CriticalMessage&& fresh);

    // Keeps the critical message that the overlay of `screen` holds on screen: clears `keys` (a
    // keypad of 16) on the calling thread, then starts the thread a few nice levels below the
    // calling thread; it ends with `flags` set. `screen` and `flags` outlive the thread. Nothing
    // when no device exists (the overlay showed a box instead) or a critical message is already
    // up.
    void start(ScreenState& screen, RunFlags& flags, std::uint8_t* keys);

    // Whether a critical-message thread was started and not yet joined.
    bool running() const { return thread_.joinable(); }

    // Asks a running critical-message thread to end, waits for it and gives the overlay it held
    // back; nothing when none runs. The shutdown calls it before it releases the renderer and
    // the input library.
    void join();

    void setMessageEnd(MessageEnd end) { messageEnd_.store(end); }
    MessageEnd messageEnd() const { return messageEnd_.load(); }

    // A key ended the last critical message started, which ended alone: its thread has
    // finished and waits for join, which clears this.
    bool dismissed() const { return dismissed_.load(); }

  private:
    // The body of the thread: clears nothing itself (the keys are cleared before it starts),
    // redraws the message until an action goes down or `flags` ask the program to end, then
    // stores exitRequested before stopRequested; or, when the message alone ends
    // (MessageEnd::message) and a key ended it, only notes that it was dismissed.
    void run(const ScreenState& screen, RunFlags& flags);
    bool goesOn(const RunFlags& flags) const;

    std::thread thread_;
    // The overlay the running thread holds, given back by join.
    OverlayState* heldOverlay_ = nullptr;
    std::atomic<bool> shutdownRequested_{false};
    std::atomic<MessageEnd> messageEnd_{MessageEnd::program};
    std::atomic<bool> dismissed_{false};
};

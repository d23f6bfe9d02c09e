#pragma once

#include <libretro.h>

// The front end as the core sees it: the callbacks it handed over and the environment calls the
// core makes through them. Each call that a front end may not know is asked for and answered
// with what it did, so that the core falls back where one is missing.
class Frontend {
  public:
    retro_environment_t environment = nullptr;
    retro_video_refresh_t video = nullptr;
    retro_audio_sample_batch_t audioBatch = nullptr;
    retro_input_poll_t inputPoll = nullptr;
    retro_input_state_t inputState = nullptr;

    // Takes the environment callback and asks it for the log interface and the message
    // interface's version.
    void setEnvironment(retro_environment_t callback);

    // One environment call; false when there is no callback or the front end refused it.
    bool call(unsigned command, void* data) const;

    // Tells the player `text`: on screen for `milliseconds` through the extended message call
    // where the front end has it, else through the plain one (in frames), and in the log.
    void tell(const char* text, retro_log_level level, unsigned milliseconds) const;

    // Writes `text` to the front end's log, or to standard error where it gives none.
    void log(retro_log_level level, const char* text) const;

  private:
    retro_log_printf_t log_ = nullptr;
    unsigned messageVersion_ = 0;
};

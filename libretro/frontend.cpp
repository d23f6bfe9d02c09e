/*
 * Wraps the front end's environment callback. setEnvironment has to come first: it stores the
 * callback that call then uses for its own two queries, and their answers decide where log writes
 * and which message call tell tries first.
 */
#include "libretro/frontend.h"

#include <cstdio>

void Frontend::setEnvironment(retro_environment_t callback) {
    environment = callback;
    retro_log_callback logging{};
    log_ = call(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &logging) ? logging.log : nullptr;
    unsigned version = 0;
    messageVersion_ = call(RETRO_ENVIRONMENT_GET_MESSAGE_INTERFACE_VERSION, &version) ? version : 0;
}

bool Frontend::call(unsigned command, void* data) const {
    return environment != nullptr && environment(command, data);
}

void Frontend::tell(const char* text, retro_log_level level, unsigned milliseconds) const {
    log(level, text);
    if (messageVersion_ >= 1) {
        retro_message_ext message{};
        message.msg = text;
        message.duration = milliseconds;
        message.priority = 3; // as high as the front end's own warnings
        message.level = level;
        message.target = RETRO_MESSAGE_TARGET_OSD; // the log has it already
        message.type = RETRO_MESSAGE_TYPE_NOTIFICATION;
        message.progress = -1;
        if (call(RETRO_ENVIRONMENT_SET_MESSAGE_EXT, &message)) {
            return;
        }
    }
    // Integer division gives 16, so 3000 milliseconds become 187 frames, a little over three
    // seconds at 60 a second. A front end that reports version 1 but refuses the extended call
    // ends up here too.
    constexpr unsigned millisecondsPerFrame = 1000 / 60;
    retro_message message{text, milliseconds / millisecondsPerFrame};
    call(RETRO_ENVIRONMENT_SET_MESSAGE, &message);
}

void Frontend::log(retro_log_level level, const char* text) const {
    if (log_ != nullptr) {
        log_(level, "[Tavik] %s\n", text);
    } else {
        std::fprintf(stderr, "[Tavik] %s\n", text);
    }
}

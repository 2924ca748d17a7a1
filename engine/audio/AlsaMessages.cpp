/*
 * Looks up ALSA's error hook at run time, so this code needs neither its header nor a link to it,
 * and installs a handler that formats each message and passes it to spdlog at debug level.
 */
#include "engine/audio/AlsaMessages.h"

#include <spdlog/spdlog.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <dlfcn.h>

namespace engine {

namespace {

// ALSA's snd_lib_error_handler_t.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(ErrorHandler handler);

void ToDebugLog(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
    // A longer message is cut to 511 characters, since vsnprintf keeps room for the terminator.
    char message[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt != nullptr ? fmt : "", args);
    va_end(args);
    spdlog::debug("ALSA {}:{} ({}): {}{}", file != nullptr ? file : "?", line, function != nullptr ? function : "?",
                  message, err != 0 ? " (error " + std::to_string(err) + ")" : std::string());
}

} // namespace

bool AlsaMessages::ToLog()
{
    // Runs once per process; later calls return the first result, a failure included.
    static const bool installed = [] {
        // The library stays loaded: SDL opens the same one, and the handler lives in it.
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (library == nullptr)
            return false;
        void* symbol = dlsym(library, "snd_lib_error_set_handler");
        SetHandler set = nullptr;
        static_assert(sizeof set == sizeof symbol);
        // The bytes are copied because dlsym gives an object pointer where a function pointer is
        // needed; a missing symbol leaves set null.
        std::memcpy(&set, &symbol, sizeof set);
        return set != nullptr && set(&ToDebugLog) == 0;
    }();
    return installed;
}

} // namespace engine

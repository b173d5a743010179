#include "app/DesktopLog.h"

#include <dlfcn.h>
#include <spdlog/spdlog.h>

#include <cstdarg>
#include <cstdio>

namespace tw {

namespace {

// ALSA reports through a handler it calls with printf-style arguments; its
// default one writes to standard error. SDL opens the library at run time, so
// it is reached the same way here: no build dependency on its headers.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int err,
                             const char* fmt, ...);
using SetAlsaHandler = int (*)(AlsaHandler handler);

void AlsaToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    (void)file;
    (void)line;
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    spdlog::debug("ALSA {} (error {}): {}", function ? function : "?", err, text);
}

}  // namespace

void SetUpDesktopLog() {
    spdlog::set_pattern("[%H:%M:%S.%e] %l: %v");
}

void RouteAlsaMessagesToLog() {
    // The handle stays open for the run: SDL and the mixer use the same library.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) {
        return;
    }
    auto set = reinterpret_cast<SetAlsaHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) {
        set(&AlsaToLog);
    }
}

}  // namespace tw

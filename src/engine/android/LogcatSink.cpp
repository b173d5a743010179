/*
 * Sends spdlog output to Android's system log by mapping levels to priorities and installing a
 * sink as the default logger.
 */
#include "engine/android/LogcatSink.h"

#include <spdlog/spdlog.h>

#include "engine/android/AndroidApi.h"

namespace tw::android {

int LogPriority(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
            return ANDROID_LOG_VERBOSE;
        case spdlog::level::debug:
            return ANDROID_LOG_DEBUG;
        case spdlog::level::info:
            return ANDROID_LOG_INFO;
        case spdlog::level::warn:
            return ANDROID_LOG_WARN;
        case spdlog::level::err:
            return ANDROID_LOG_ERROR;
        case spdlog::level::critical:
            return ANDROID_LOG_FATAL;
        // Reached by levels that are not message severities, such as off.
        default:
            return ANDROID_LOG_DEFAULT;
    }
}

void LogcatSink::sink_it_(const spdlog::details::log_msg& msg) {
    // The system log adds its own time, tag and level: only the text goes.
    std::string text(msg.payload.data(), msg.payload.size());
    // The payload view need not end in a zero byte, which this call requires, hence the copy.
    __android_log_write(LogPriority(msg.level), tag_.c_str(), text.c_str());
}

// Replaces the default logger, so later spdlog::error calls and the like arrive under this tag.
void LogToSystemLog(const std::string& tag) {
    auto logger = std::make_shared<spdlog::logger>(tag, std::make_shared<LogcatSink>(tag));
    spdlog::set_default_logger(logger);
}

}  // namespace tw::android

#pragma once
// The game's log on a phone: every spdlog line goes to the system log under
// one tag, with spdlog's level as the log priority. (A phone app has no
// standard error to write to.)

#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>

namespace tw::android {

/// The log priority (android/log.h) of a spdlog level.
int LogPriority(spdlog::level::level_enum level);

class LogcatSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit LogcatSink(std::string tag) : tag_(std::move(tag)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    std::string tag_;
};

/// Makes a logger writing to the system log under `tag` the default one.
void LogToSystemLog(const std::string& tag);

}  // namespace tw::android

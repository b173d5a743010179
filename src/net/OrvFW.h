#pragma once
// The framework runner: once per frame on the main thread it steps the HTTP
// transfers, the frame-stepped tasks (downloads), the server clock, and sends
// the error reports captured from the log since the last frame.

#include <spdlog/sinks/base_sink.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tw {

class Network;

/// What kind of log message an error report comes from.
enum class LogKind { Log, Warning, Error, Exception, Assert };

/// Device details sent at the top of every error report.
struct DeviceInfo {
    std::string deviceName, deviceModel, operatingSystem, graphicsDeviceName;
    /// The running machine's details (host name, machine, system and release).
    static DeviceInfo Current();
    /// "deviceName: ...\ndeviceModel: ...\noperatingSystem:...\ngraphicsDeviceName: ...\n"
    std::string Block() const;
};

/// Builds error reports from log messages and drops repeats.
class ErrorReporter {
public:
    /// The report for a message, or empty when it is ignored (repeat, empty,
    /// warning or plain log line).
    std::string Consider(const std::string& text, const std::string& stackTrace, LogKind kind);

    DeviceInfo device = DeviceInfo::Current();
    bool bIsShowStackTrace = true;

private:
    bool havePrevious_ = false;
    std::string prevText_, prevStack_;
    LogKind prevKind_ = LogKind::Log;
};

/// A spdlog sink that queues error and critical lines for the main thread; any
/// thread may log.
class ErrorLogSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    struct Entry {
        std::string text, stackTrace;
        LogKind kind;
    };
    std::vector<Entry> Drain();

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    std::mutex queueMutex_;
    std::vector<Entry> queue_;
};

class OrvFW {
public:
    /// A frame-stepped task; gives false when it has ended.
    using Task = std::function<bool()>;

    explicit OrvFW(Network& network);
    ~OrvFW();
    OrvFW(const OrvFW&) = delete;
    OrvFW& operator=(const OrvFW&) = delete;

    /// One frame: transfers, tasks, server clock (+1 s per whole second of dt),
    /// then the error reports of the lines logged since the last frame.
    void Step(double dt);
    void AddTask(Task task);
    size_t TaskCount() const { return tasks_.size() + newTasks_.size(); }

    /// Feeds one log message to the error reports (the log sink does this for
    /// error and critical lines; exception and assertion hooks call it directly).
    void OnLogMessage(const std::string& text, const std::string& stackTrace, LogKind kind);
    /// Turns the upload of error reports on or off (on by default).
    void SetReportErrors(bool on) { reportErrors_ = on; }
    ErrorReporter& reporter() { return reporter_; }

private:
    Network& network_;
    std::vector<Task> tasks_;
    std::vector<Task> newTasks_;
    double clockAccumulator_ = 0;
    bool reportErrors_ = true;
    ErrorReporter reporter_;
    std::shared_ptr<ErrorLogSink> sink_;
};

}  // namespace tw

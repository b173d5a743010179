/*
 * Runs the client's per-frame work and turns logged errors into uploaded reports. ErrorLogSink
 * queues lines on whichever thread logs them; OrvFW::Step drains that queue and passes each entry
 * through ErrorReporter to Network::Log. The constructor hangs the sink on spdlog's default
 * logger, Step adds it again if that logger was replaced, and the destructor takes it off.
 */
#include "net/OrvFW.h"

#include <spdlog/spdlog.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>

#include "net/Network.h"

namespace tw {

namespace {
/// Reports travel in a URL query; a runaway message is cut so that even fully
/// escaped text and stack trace stay well inside the 8 KiB URL that servers accept.
constexpr size_t kMaxReportText = 1000;

// The limit counts bytes: 1000 pass unchanged, 1001 become 1000 plus "...". Two clipped fields of
// 1003 bytes, tripled by percent-escaping, take 6018 bytes and leave room for the device block.
std::string Clip(const std::string& text) {
    return text.size() <= kMaxReportText ? text : text.substr(0, kMaxReportText) + "...";
}
}  // namespace

DeviceInfo DeviceInfo::Current() {
    DeviceInfo info;
    // The buffer is zeroed and one byte is held back because gethostname need not terminate a name
    // it had to cut.
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0) {
        info.deviceName = host;
    }
    utsname uts{};
    if (uname(&uts) == 0) {
        info.deviceModel = uts.machine;
        info.operatingSystem = std::string(uts.sysname) + " " + uts.release;
    }
    info.graphicsDeviceName = "SDL_Renderer";
    return info;
}

std::string DeviceInfo::Block() const {
    return "deviceName: " + deviceName + "\ndeviceModel: " + deviceModel +
           "\noperatingSystem:" + operatingSystem + "\ngraphicsDeviceName: " + graphicsDeviceName +
           "\n";
}

// Only the message just before is remembered, so A, A, B, A reports A, B, A. Ignored warnings are
// remembered too: an error repeated after a warning is reported again.
std::string ErrorReporter::Consider(const std::string& text, const std::string& stackTrace,
                                    LogKind kind) {
    if (text.empty() && stackTrace.empty()) {
        return {};
    }
    if (havePrevious_ && text == prevText_ && stackTrace == prevStack_ && kind == prevKind_) {
        return {};
    }
    havePrevious_ = true;
    prevText_ = text;
    prevStack_ = stackTrace;
    prevKind_ = kind;
    // Done after the repeat check, so errors with equal text from different places stay distinct
    // even when traces are hidden.
    std::string stack = bIsShowStackTrace ? stackTrace : std::string();
    switch (kind) {
        case LogKind::Error:
            return device.Block() + "\nError: " + Clip(text) + "\nstack trace: " + Clip(stack);
        case LogKind::Exception:
            return device.Block() + "\nException: " + Clip(text) + "\nstack trace: " + Clip(stack);
        case LogKind::Assert:
            return "Assert: " + Clip(text) + "\nstack trace: " + Clip(stack);
        case LogKind::Warning:
        case LogKind::Log:
            return {};
    }
    return {};
}

std::vector<ErrorLogSink::Entry> ErrorLogSink::Drain() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return std::exchange(queue_, {});
}

// The base class already holds its own mutex here. The second one is needed because Drain does not
// take the first. The payload is only a view, valid during this call, so the text is copied.
void ErrorLogSink::sink_it_(const spdlog::details::log_msg& msg) {
    LogKind kind;
    if (msg.level == spdlog::level::err) {
        kind = LogKind::Error;
    } else if (msg.level == spdlog::level::critical) {
        kind = LogKind::Exception;
    } else {
        return;
    }
    Entry entry{std::string(msg.payload.data(), msg.payload.size()), {}, kind};
    // Only lines logged with a source location, as the SPDLOG macros do, get a trace, and it is
    // just file and line, such as "Shop.cpp:42".
    if (!msg.source.empty()) {
        entry.stackTrace = std::string(msg.source.filename) + ":" + std::to_string(msg.source.line);
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (queue_.size() < 256) {  // a flood between two frames cannot grow without bound
        queue_.push_back(std::move(entry));
    }
}

OrvFW::OrvFW(Network& network) : network_(network), sink_(std::make_shared<ErrorLogSink>()) {
    sink_->set_level(spdlog::level::err);
    if (auto logger = spdlog::default_logger()) {
        logger->sinks().push_back(sink_);
    }
}

OrvFW::~OrvFW() {
    if (auto logger = spdlog::default_logger()) {
        auto& sinks = logger->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
}

// Tasks wait in a separate list because one may add another while Step walks tasks_, and growing
// that vector would invalidate the iterator.
void OrvFW::AddTask(Task task) {
    newTasks_.push_back(std::move(task));
}

void OrvFW::Step(double dt) {
    network_.transport().Step();

    for (auto& task : newTasks_) {
        tasks_.push_back(std::move(task));
    }
    newTasks_.clear();
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (!(*it)()) {
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }

    if (dt > 0) {
        clockAccumulator_ += dt;
    }
    // Whole seconds are taken out and the rest is kept: 0.25 left over plus a dt of 2.5 advances
    // the clock by 2 and leaves 0.75.
    while (clockAccumulator_ >= 1.0) {
        clockAccumulator_ -= 1.0;
        network_.cursertime += 1;
    }

    // The app may have replaced the default logger since; follow it.
    if (auto logger = spdlog::default_logger()) {
        auto& sinks = logger->sinks();
        if (std::find(sinks.begin(), sinks.end(), sink_) == sinks.end()) {
            sinks.push_back(sink_);
        }
    }
    // Drain hands over a separate vector, so lines logged while reports are sent wait for the next
    // frame.
    for (auto& entry : sink_->Drain()) {
        OnLogMessage(entry.text, entry.stackTrace, entry.kind);
    }
}

void OrvFW::OnLogMessage(const std::string& text, const std::string& stackTrace, LogKind kind) {
    // Consider runs even while uploads are off, which keeps its memory of the last message
    // current.
    std::string report = reporter_.Consider(text, stackTrace, kind);
    if (!report.empty() && reportErrors_) {
        network_.Log(report);
    }
}

}  // namespace tw

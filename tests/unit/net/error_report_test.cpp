/*
 * Follows a log line on its way to becoming an error report. ErrorReporter::Consider turns one
 * message into report text, or into an empty string when there is nothing to send. The Network
 * tests cover the longer path: a line logged through spdlog is held until fw().Step runs on the
 * test's thread, and the resulting POST is counted through the trace. The trace sink and the
 * default logger are shared by the whole process, so each test has to release the sink it
 * installs.
 */
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Trace.h"
#include "net/Network.h"
#include "net/OrvFW.h"

namespace tw {
namespace {

ErrorReporter MakeReporter() {
    ErrorReporter r;
    r.device = DeviceInfo{"pixel", "PX-7", "Android 14", "Mali"};
    return r;
}

TEST(ErrorReporter, FormatsEachKindWithTheDeviceBlock) {
    // The block ends in a newline and the Error and Exception cases add another, which puts a
    // blank line before the message. The missing space after "operatingSystem:" is part of the
    // expected text.
    const std::string block =
        "deviceName: pixel\ndeviceModel: PX-7\noperatingSystem:Android 14\ngraphicsDeviceName: "
        "Mali\n";
    struct Case {
        LogKind kind;
        std::string expected;
    };
    const Case cases[] = {
        {LogKind::Error, block + "\nError: boom\nstack trace: at f()"},
        {LogKind::Exception, block + "\nException: boom\nstack trace: at f()"},
        {LogKind::Assert, "Assert: boom\nstack trace: at f()"},
        {LogKind::Warning, ""},
        {LogKind::Log, ""},
    };
    for (const auto& c : cases) {
        // A new reporter per case, because Consider remembers the last message it accepted.
        ErrorReporter r = MakeReporter();
        EXPECT_EQ(r.Consider("boom", "at f()", c.kind), c.expected);
    }
}

TEST(ErrorReporter, HidesTheStackTraceWhenAskedTo) {
    ErrorReporter r = MakeReporter();
    r.bIsShowStackTrace = false;
    std::string report = r.Consider("boom", "at f()", LogKind::Assert);
    // The label stays and just the trace text after it disappears.
    EXPECT_EQ(report, "Assert: boom\nstack trace: ");
}

TEST(ErrorReporter, DropsEmptyMessagesAndImmediateRepeats) {
    ErrorReporter r = MakeReporter();
    EXPECT_EQ(r.Consider("", "", LogKind::Error), "");
    EXPECT_NE(r.Consider("A", "", LogKind::Error), "");
    EXPECT_EQ(r.Consider("A", "", LogKind::Error), "");
    EXPECT_NE(r.Consider("A", "", LogKind::Exception), "");  // another kind is not a repeat
    EXPECT_NE(r.Consider("B", "", LogKind::Exception), "");
    EXPECT_NE(r.Consider("A", "", LogKind::Exception), "");  // A again after B
    // The stack trace counts in the comparison too: same message and kind as the line above, but
    // "s" makes it a new report.
    EXPECT_NE(r.Consider("A", "s", LogKind::Exception), "");
}

/// Collects the trace's "http ..." lines.
struct TraceLines {
    TraceLines() {
        Trace::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The sink's lambda holds this object's address, so it must be removed before the vector goes
    // away.
    ~TraceLines() { Trace::SetSink(nullptr); }
    size_t Count(const std::string& needle) const {
        size_t n = 0;
        for (const auto& l : lines) {
            n += l.find(needle) != std::string::npos;
        }
        return n;
    }
    std::vector<std::string> lines;
};

TEST(ErrorReports, ErrorLinesOfTheLogAreSentOnceAndWarningsNot) {
    // Declared before the network and so destroyed after it: anything traced while the network
    // shuts down still finds a live vector.
    TraceLines trace;
    Config config = Config::Development();
    config.UseServer("http://127.0.0.1:9/");  // nothing listens; the report just has to be sent
    Network network(config);
    spdlog::warn("a warning the report ignores");
    spdlog::error("the same failure");
    spdlog::error("the same failure");
    network.fw().Step(0);
    EXPECT_EQ(trace.Count("http POST /online/api/zsly.php"), 1u);
    spdlog::error("another failure");
    // Not a repeat any more, because "another failure" came in between. The two new lines bring
    // the count from 1 to 3.
    spdlog::error("the same failure");
    network.fw().Step(0);
    EXPECT_EQ(trace.Count("http POST /online/api/zsly.php"), 3u);
}

TEST(ErrorReports, NothingIsSentWhenReportsAreOff) {
    TraceLines trace;
    Config config = Config::Development();
    config.UseServer("http://127.0.0.1:9/");
    Network network(config);
    network.fw().SetReportErrors(false);
    spdlog::error("not reported");
    network.fw().Step(0);
    EXPECT_EQ(trace.Count("http POST"), 0u);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(ErrorReportsThreads, LinesLoggedOnOtherThreadsAreReportedFromTheMainThread) {
    Config config = Config::Development();
    config.UseServer("http://127.0.0.1:9/");
    Network network(config);
    // The switch matters when Step sends, not when a line is logged. Lines logged while it is off
    // still go out if it is on again by the next Step.
    network.fw().SetReportErrors(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                // Thread and counter make each text unique, as in "worker 2 failure 7", so the
                // repeat check drops none however the threads interleave: 4 x 25 = 100.
                spdlog::error("worker {} failure {}", t, i);
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    // 100 distinct lines from four threads: every one is sent, from Step.
    network.fw().SetReportErrors(true);
    // Installed after the joins, since its vector has no lock and the workers must not reach it.
    TraceLines trace;
    network.fw().Step(0);
    EXPECT_EQ(trace.Count("http POST /online/api/zsly.php"), 100u);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(ErrorReporter, CutsARunawayMessage) {
    ErrorReporter r;
    r.device = DeviceInfo{"d", "m", "o", "g"};
    std::string report =
        r.Consider(std::string(50000, 'x'), std::string(50000, 's'), LogKind::Error);
    // 100000 characters go in, and the whole report, device block included, must stay under 2200.
    // The next check shows that the start of the message is kept.
    EXPECT_LT(report.size(), 2200u);
    EXPECT_NE(report.find("Error: xxx"), std::string::npos);
}

}  // namespace
}  // namespace tw

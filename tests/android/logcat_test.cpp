// The phone's log: spdlog lines reach the system log with their priority and
// the app's tag, text only.

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "FakeNdk.h"
#include "engine/android/AndroidApi.h"
#include "engine/android/LogcatSink.h"

namespace {

// Installs the system-log logger, writes one line at each of four levels and reads them back from
// the fake NDK's log to compare order, priority, tag and text. The default logger belongs to the
// whole process, so the previous one goes back before anything is checked.
TEST(SystemLog, LinesKeepTheirTextAndLevel) {
    auto previous = spdlog::default_logger();
    fake_ndk::SystemLog().clear();
    tw::android::LogToSystemLog("Tinkerwit");
    // Debug lies below spdlog's usual info level, so without this the fourth line would be
    // dropped.
    spdlog::set_level(spdlog::level::trace);
    spdlog::error("config: {} is not a JSON object", "package:/config/server.json");
    spdlog::warn("low");
    spdlog::info("window 1080x2400");
    spdlog::debug("d");
    spdlog::set_level(spdlog::level::info);
    spdlog::set_default_logger(previous);

    auto& log = fake_ndk::SystemLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(log[0].tag, "Tinkerwit");
    EXPECT_EQ(log[0].text, "config: package:/config/server.json is not a JSON object");
    EXPECT_EQ(log[1].priority, ANDROID_LOG_WARN);
    EXPECT_EQ(log[2].priority, ANDROID_LOG_INFO);
    EXPECT_EQ(log[3].priority, ANDROID_LOG_DEBUG);
    EXPECT_EQ(tw::android::LogPriority(spdlog::level::critical), ANDROID_LOG_FATAL);
}

}  // namespace

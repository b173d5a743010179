/*
 * Drives the client through Post, Login, SaveData and the calls beside them, and checks what the
 * caller hears, when it hears it and what leaves a trace line. Requests go to a closed local port,
 * so each one that starts also fails and no server is needed. Results of a posted request arrive
 * from the frame loop, so a test steps frames before it looks at them; the trace lines show which
 * requests were really started. The last test works on the process-wide instance instead of a
 * client of its own.
 */
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Trace.h"
#include "net/Network.h"
#include "net/OrvFW.h"
#include "support/ClosedPort.h"

namespace tw {
namespace {

using test::ClosedPort;

// A client of its own per test, aimed at a port where nothing listens, with its trace lines
// collected in `trace`.
struct Client {
    Client() {
        Config config = Config::Development();
        config.UseServer("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
        network = std::make_unique<Network>(config);
        network->fw().SetReportErrors(false);
        Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
    }
    // The sink captures `this`, so it has to go before the members do: `trace` is destroyed ahead
    // of `network`, and a line traced in between would land in a dead vector.
    ~Client() { Trace::SetSink(nullptr); }
    /// Steps frames until `done` or five seconds pass.
    template <class F>
    void RunUntil(F done) {
        // The deadline turns a callback that never comes into a failed expectation instead of a
        // hung run.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            network->transport().Wait(5);
            network->fw().Step(1.0 / 60);
        }
    }
    std::unique_ptr<Network> network;
    std::vector<std::string> trace;
};

TEST(Post, RetriesAnUnreachableServerThenReportsNoNetworkOnce) {
    Client c;
    int calls = 0;
    Json::Value result;
    // Starts as true, so the later check for false passes only if the callback has written it.
    bool ok = true;
    c.network->Post(c.network->config().loginurl + "&time=1&sign=x", 1, 5, {},
                    [&](bool k, const Json::Value& r) {
                        ++calls;
                        ok = k;
                        result = r;
                    });
    c.RunUntil([&] { return calls > 0; });
    // Ten more frames after the first callback give a second one the chance to show up in `calls`.
    for (int i = 0; i < 10; ++i) {
        c.network->fw().Step(0);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(result["errorcode"].asInt(), ErrorCode::NoNetwork);
    EXPECT_EQ(result["error"].asString(), "您的网络不稳定");
    ASSERT_EQ(c.trace.size(), 6u);  // the first attempt and five retries
    for (const auto& line : c.trace) {
        EXPECT_NE(line.find("http POST /main/user.html"), std::string::npos) << line;
        // A trace line names the path alone; the query, which carries `time` and `sign` here, is
        // cut off together with its question mark.
        EXPECT_EQ(line.find('?'), std::string::npos) << line;
    }
}

TEST(Post, ARequestThatCannotStartIsAFailedAttemptAndCallsBackOnceFromALaterFrame) {
    Client c;
    std::ostringstream log;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    // The default logger is shared by the whole process and the sink writes into the local `log`.
    // It must come off again before `log` goes out of scope, and `pop_back` takes the right one
    // only while it is still the last sink.
    spdlog::default_logger()->sinks().push_back(sink);
    // A URL longer than libcurl takes: the transport cannot even set the request up.
    const std::string url = c.network->config().loginurl + "&pad=" + std::string(9'000'000, 'a');
    int calls = 0;
    bool ok = true;
    Json::Value result;
    c.network->Post(url, 1, 2, {}, [&](bool k, const Json::Value& r) {
        ++calls;
        ok = k;
        result = r;
    });
    EXPECT_EQ(calls, 0) << "the caller hears nothing inside its own call";
    for (int i = 0; i < 10; ++i) {
        // Frames of zero length are enough: the retries wait for steps, not for time to pass.
        c.network->fw().Step(0);
    }
    spdlog::default_logger()->sinks().pop_back();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(result["errorcode"].asInt(), ErrorCode::NoNetwork);
    // The first attempt and two retries, none of which reached the wire: the transport
    // says so for each.
    const std::string text = log.str();
    auto count = [&text](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    // The text is cut to 2000 characters because the URL alone has nine million.
    EXPECT_EQ(count("cannot set up the request"), 3u) << text.substr(0, 2000);
    // The request fails once in the log, however many attempts it took.
    EXPECT_EQ(count("failed: request not started"), 1u) << text.substr(0, 2000);
    // This text contains the one counted just before, so one match for each means that the only
    // failure line is the one with the attempt count.
    EXPECT_EQ(count("failed: request not started (3 attempts)"), 1u) << text.substr(0, 2000);
    // An attempt that never started leaves no trace line, whereas the unreachable server above
    // gets one for each attempt.
    EXPECT_TRUE(c.trace.empty());
}

// Before the game-server login the game server has no address: a save then (the
// upload when the app comes back to the foreground after a failed login, say)
// must not go out to a host its path happens to name.
TEST(Post, AGameServerCallBeforeTheGameServerLoginIsNotSent) {
    Client c;
    std::vector<Json::Value> results;
    c.network->SaveData(Json::Value(Json::objectValue), [&](bool ok, const Json::Value& r) {
        EXPECT_FALSE(ok);
        results.push_back(r);
    });
    c.network->LoadData([&](bool ok, const Json::Value& r, const Json::Value* record) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(record, nullptr);
        results.push_back(r);
    });
    EXPECT_TRUE(results.empty()) << "the caller hears nothing inside its own call";
    c.network->fw().Step(0);
    // Both refusals are delivered by the first frame after the calls. The message below may use
    // `front()` because gtest evaluates it only when the check fails, and then the trace has a
    // line.
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) EXPECT_EQ(r["errorcode"].asInt(), ErrorCode::Empty);
    EXPECT_TRUE(c.trace.empty()) << c.trace.front();
}

TEST(Post, TheTraceAndTheLogNeverCarryTheQuery) {
    Client c;
    bool done = false;
    c.network->userdata.secret = "do-not-show";
    c.network->Login("ann", "secret-pass", [&](bool, const Json::Value&) { done = true; });
    c.RunUntil([&] { return done; });
    // Without at least one line the loop below would pass having checked nothing.
    ASSERT_FALSE(c.trace.empty());
    for (const auto& line : c.trace) {
        EXPECT_EQ(line.find("secret-pass"), std::string::npos);
        EXPECT_EQ(line.find("time="), std::string::npos);
    }
}

// An empty password ends the login silently, so a caller can't count on the callback to learn of
// it.
TEST(Network, LoginWithAnEmptyPasswordSendsNothingAndDoesNotCallBack) {
    Client c;
    bool called = false;
    c.network->Login("ann", "", [&](bool, const Json::Value&) { called = true; });
    for (int i = 0; i < 5; ++i) {
        c.network->fw().Step(0.1);
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(c.trace.empty());
}

// No frame is stepped here: unlike a refused save or load, this refusal calls back inside the call
// itself.
TEST(Network, LoginServerBeforeAnyServerListReportsEmptyWithoutSending) {
    Client c;
    int code = 0;
    c.network->Login_Server("s2", [&](bool ok, const Json::Value& r) {
        EXPECT_FALSE(ok);
        code = r["errorcode"].asInt();
    });
    EXPECT_EQ(code, ErrorCode::Empty);
    EXPECT_TRUE(c.trace.empty());
}

// Fractions of a second carry over between frames. 59 frames of 1/60 make about 0.98 s and leave
// the clock at 1000; the 60th tips it to 1001, its extra 1e-9 making up for rounding in the sum. A
// single step of 2.5 s then adds two whole seconds, giving 1003.
TEST(Network, ServerClockAdvancesOneSecondPerWholeSecondOfFrames) {
    Client c;
    c.network->cursertime = 1000;
    for (int i = 0; i < 59; ++i) {
        c.network->fw().Step(1.0 / 60);
    }
    EXPECT_EQ(c.network->cursertime, 1000);
    c.network->fw().Step(1.0 / 60 + 1e-9);
    EXPECT_EQ(c.network->cursertime, 1001);
    c.network->fw().Step(2.5);
    EXPECT_EQ(c.network->cursertime, 1003);
}

// An empty field keeps its separators: the eighth is empty, hence the four bars before the final
// 0.
TEST(Network, OrderTextJoinsTheNineFields) {
    Network::Order order;
    EXPECT_EQ(order.ToString(), "2||scode||username||0||channel||1.0.0||订单号||||0");
}

// The text is the same as for a missing network, so only the code tells the two apart.
TEST(Network, ErrorObjectCarriesCodeAndText) {
    Json::Value e = Network::error_msg(ErrorCode::Ban);
    EXPECT_EQ(e["errorcode"].asInt(), -7);
    EXPECT_EQ(e["error"].asString(), "您的网络不稳定");
    EXPECT_EQ(e.size(), 2u);
}

TEST(Network, StorePageOpensTheAppInTheMarket) {
    Client c;
    std::string url, market;
    c.network->openStorePage = [&](const std::string& u, const std::string& m) {
        url = u;
        market = m;
    };
    c.network->JumpToAppStore();
    EXPECT_EQ(url, "market://details?id=com.tinkerwit.and");
    EXPECT_EQ(market, "com.android.vending");
}

// A whole number passes in any form, 3.0 included. Fractions, null, empty text, trailing
// characters and values out of range give no result instead of a rounded or wrapped one.
TEST(JsonInt, ReadsNumbersAndDecimalText) {
    EXPECT_EQ(JsonInt(Json::Value(5)), 5);
    EXPECT_EQ(JsonInt(Json::Value("-12")), -12);
    EXPECT_EQ(JsonInt(Json::Value(3.0)), 3);
    EXPECT_FALSE(JsonInt(Json::Value("1x")).has_value());
    EXPECT_FALSE(JsonInt(Json::Value(2.5)).has_value());
    EXPECT_FALSE(JsonInt(Json::Value()).has_value());
    EXPECT_FALSE(JsonInt(Json::Value("")).has_value());
    EXPECT_FALSE(JsonInt(Json::Value(Json::UInt64(18446744073709551615ull))).has_value());
    EXPECT_FALSE(JsonInt(Json::Value(1e300)).has_value());
    EXPECT_FALSE(JsonInt(Json::Value("99999999999999999999")).has_value());
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The address must end in a slash, since paths are appended to it directly. A new address takes
// effect even when an instance already exists, and an empty one brings back the loaded
// configuration. The instance outlives the test, so it is cleared at both ends.
TEST(NetworkInstance, TheServerOptionPointsTheRunsClientAtOneServer) {
    Network::SetInstance(nullptr);
    EXPECT_FALSE(Network::UseServer("http://127.0.0.1:7000"));
    ASSERT_TRUE(Network::UseServer("http://127.0.0.1:7000/"));
    Network& run = Network::Instance();
    run.fw().SetReportErrors(false);
    EXPECT_EQ(run.config().loginurl, "http://127.0.0.1:7000/main/user.html?act=login");
    EXPECT_EQ(run.config().serverUrl, "http://127.0.0.1:7000/game/s1/");
    ASSERT_TRUE(Network::UseServer("http://127.0.0.1:7001/"));
    EXPECT_EQ(Network::Instance().config().getdate, "http://127.0.0.1:7001/online/api/date.php?");
    Network::SetInstance(nullptr);
    ASSERT_TRUE(Network::UseServer(""));
    EXPECT_EQ(Network::Instance().config().loginurl, Config::Load(NetAssetsFolder()).loginurl);
    Network::SetInstance(nullptr);
}

}  // namespace
}  // namespace tw

// How the client copes with a server that fails: retries of the same request,
// one callback per call, and every malformed answer refused with its log line.

#include "DevServerHarness.h"

namespace tw::testing {
namespace {

using Failures = NetFixture;

TEST_F(Failures, ARequestThatFailsTwiceIsRetriedUnchangedAndCallsBackOnceWithSuccess) {
    for (const char* mode : {"drop", "status", "late"}) {
        SCOPED_TRACE(mode);
        // The requests recorded by the server are counted from zero for each mode. The client's
        // trace keeps growing through the loop, which is why its count is taken as a difference.
        server.Post("/__dev/reset");
        // Two failures and then a normal answer make three requests in all.
        server.Fail(mode, 2, "date.php");
        size_t before = TraceCount("http POST /online/api/date.php");
        Reply reply;
        network->GetServerTime(reply.Callback());
        ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
        // Gives a surplus callback time to come, so that the count of one below means something.
        Settle();
        EXPECT_EQ(reply.calls, 1);
        EXPECT_TRUE(reply.ok);
        EXPECT_TRUE(reply.result.isMember("systime"));
        EXPECT_EQ(TraceCount("http POST /online/api/date.php") - before, 3u);
        auto seen = server.Requests("date.php");
        ASSERT_EQ(seen.size(), 3u);
        for (const auto& r : seen) {
            // A retry has to resend the request it already built. One built anew could carry a
            // later time, and with it another signature.
            EXPECT_EQ(r["params"]["time"], seen[0]["params"]["time"]);
            EXPECT_EQ(r["params"]["sign"], seen[0]["params"]["sign"]);
            EXPECT_EQ(r["target"], seen[0]["target"]);
        }
    }
}

TEST_F(Failures, SixFailedAttemptsEndInNoNetwork) {
    // Exactly six faults: a seventh attempt would be answered normally and turn the result into a
    // success, so the failure below also shows that the client stopped at six.
    server.Fail("drop", 6, "user.html");
    Reply reply;
    network->Login("ivy", "ivy", reply.Callback());
    ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
    Settle();
    EXPECT_EQ(reply.calls, 1);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.ErrorCode(), ErrorCode::NoNetwork);
    EXPECT_EQ(server.Requests("user.html").size(), 6u);
}

TEST_F(Failures, TheLevelConfigurationIsTriedFourTimesAtMost) {
    // Ten faults are more than the four attempts allowed, so the call cannot succeed and the count
    // shows where the client gave up.
    server.Fail("status", 10, "zsly.php");
    Reply reply;
    network->GetLevelConfig(reply.Callback());
    ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.ErrorCode(), ErrorCode::NoNetwork);
    EXPECT_EQ(server.Requests("zsly.php").size(), 4u);
}

// A server that reads each request and closes the connection without a byte of
// answer, reached first over a connection kept alive by an earlier answered call:
// the transport must not send the request again on its own, so the server sees
// exactly the client's attempts.
TEST_F(Failures, AServerThatClosesUnansweredSeesEachCallExactlyItsAttemptBudget) {
    // The path both selects where the server fails and which requests are counted. The attempts
    // are the total for one call, first try included.
    struct Case {
        const char* what;
        const char* path;
        size_t attempts;
        std::function<void(Network&, Reply&)> call;
    };
    const Case cases[] = {
        {"save", "data.html", 6,
         [](Network& n, Reply& r) {
             Json::Value record(Json::objectValue);
             record["UserName"] = "kim";
             n.SaveData(record, r.Callback());
         }},
        {"level configuration", "zsly.php", 4,
         [](Network& n, Reply& r) { n.GetLevelConfig(r.Callback()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also drops what is left of the 100 faults set for the previous case.
        server.Post("/__dev/reset");
        SignIn("kim");
        // An answered call right before leaves a kept-alive connection to reuse.
        Reply warm;
        network->GetServerTime(warm.Callback());
        ASSERT_TRUE(RunUntil([&] { return warm.calls > 0; }));
        // Without an answered call there may be no open connection to reuse, and the case would
        // not test what it is meant to.
        ASSERT_TRUE(warm.ok);

        // Taken after the sign-in and the warm-up call, so the difference below holds only the
        // requests of the call under test.
        const size_t before = server.Requests(c.path).size();
        // Far more faults than either budget, so no attempt gets an answer. A resend by the
        // transport would raise the server's count above the client's attempts.
        server.Fail("close", 100, c.path);
        Reply reply;
        c.call(*network, reply);
        ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
        Settle();
        EXPECT_EQ(reply.calls, 1);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.ErrorCode(), ErrorCode::NoNetwork);
        EXPECT_EQ(server.Requests(c.path).size() - before, c.attempts);
    }
}

TEST_F(Failures, MalformedAnswersAreRefusedWithTheirLogLineAndNotRetried) {
    struct Case {
        const char* mode;
        const char* line;
    };
    // The log texts mean, in order: check failed, result empty, error, and parsing failed. The
    // last is shared by text that is not JSON and by the "deep" answer.
    const Case cases[] = {
        {"badsum", "Http_to_JObject 校验失败"}, {"empty", "Http_to_JObject 结果为空"},
        {"shape", "Http_to_JObject 错误"},      {"notjson", "Http_to_JObject 解析失败"},
        {"deep", "Http_to_JObject 解析失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        server.Post("/__dev/reset");
        // One fault is enough: a retry would get a good answer and turn the refusal into a
        // success.
        server.Fail(c.mode, 1, "servers.html");
        // The captured log is not cleared between cases, and two cases share a text, so only the
        // lines added by this call are counted.
        size_t linesBefore = lines->Count(c.line);
        Reply reply;
        network->GetServerList(reply.Callback());
        ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
        Settle();
        EXPECT_EQ(reply.calls, 1);
        EXPECT_FALSE(reply.ok);
        // An answer that arrives but cannot be used gives Unknown. NoNetwork is for calls whose
        // attempts brought no usable response from the server at all.
        EXPECT_EQ(reply.ErrorCode(), ErrorCode::Unknown);
        EXPECT_EQ(lines->Count(c.line) - linesBefore, 1u);
        EXPECT_EQ(server.Requests("servers.html").size(), 1u);
    }
}

TEST_F(Failures, ABareArrayAnswerIsReadAsItsList) {
    server.Fail("array", 1, "servers.html");
    Reply reply;
    network->GetServerList(reply.Callback());
    ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
    EXPECT_TRUE(reply.ok);
    // The array itself becomes the server list, with no object around it. The assertion also
    // guards the indexed access below.
    ASSERT_TRUE(network->server_list.isArray());
    EXPECT_EQ(network->server_list.size(), 2u);
    EXPECT_EQ(network->server_list[1]["code"].asString(), "s2");
}

TEST_F(Failures, SingleQuotedJsonIsAccepted) {
    bool done = false;
    // The account has to exist before the login. Waiting for this call to end before the fault is
    // set makes sure that the single fault is spent on the login.
    network->Register("jo", "jo", [&](bool, const Json::Value&) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    server.Fail("singlequote", 1, "user.html");
    Reply reply;
    network->Login("jo", "jo", reply.Callback());
    ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.result["code"].asInt(), 1);
    // Checks that the values were really taken over from the answer, not just that parsing raised
    // no error.
    EXPECT_FALSE(network->token.empty());
    EXPECT_EQ(network->userdata.kf, "support@localhost");
}

TEST_F(Failures, AnAnswerSignedForAnotherTimeFailsTheCheck) {
    // The client checks the answer against its own request time: a server
    // answering with someone else's checksum is refused.
    server.Fail("badsum", 1, "date.php");
    Reply reply;
    network->GetServerTime(reply.Callback());
    ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
    EXPECT_FALSE(reply.ok);
    // A refused answer must not write either time field. Since one fault is set, a retry would
    // have been answered properly and could have filled them.
    EXPECT_EQ(network->cursertime, 0);
    EXPECT_EQ(network->day_end, 0);
}

}  // namespace
}  // namespace tw::testing

// A local server in place of the network: it sees each request, and its answer
// ends the request after the number of steps it names, through the same
// callback and trace line as an answer from the wire.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Trace.h"
#include "net/HttpTransport.h"

namespace tw {
namespace {

struct LocalTransport : ::testing::Test {
    void SetUp() override {
        Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
        HttpTransport::SetLocalServer([this](const HttpRequest& request) {
            seen.push_back(request.url);
            LocalAnswer answer;
            answer.steps = request.url.find("slow") != std::string::npos ? 2 : 0;
            answer.result.status = 200;
            answer.result.body = "for " + UrlPath(request.url);
            return answer;
        });
    }
    void TearDown() override {
        HttpTransport::SetLocalServer({});
        Trace::SetSink(nullptr);
    }
    HttpRequest Post(const std::string& path) {
        HttpRequest r;
        r.url = "http://127.0.0.1:9" + path + "?act=x";
        return r;
    }
    std::vector<std::string> trace;
    std::vector<std::string> seen;
    HttpTransport transport;
};

TEST_F(LocalTransport, AnswersAfterTheStepsItNamesAndNeverTouchesTheWire) {
    std::vector<std::string> done;
    transport.Start(Post("/fast"), [&](HttpResult& r) { done.push_back(r.body); });
    transport.Start(Post("/slow"), [&](HttpResult& r) { done.push_back(r.body); });
    EXPECT_EQ(transport.InFlight(), 2u);
    EXPECT_EQ(trace, (std::vector<std::string>{"0 http POST /fast", "0 http POST /slow"}));
    transport.Step();
    EXPECT_EQ(done, (std::vector<std::string>{"for /fast"}));
    transport.Step();
    EXPECT_EQ(done.size(), 1u);
    transport.Wait(10'000);  // returns at once: nothing waits on a socket
    transport.Step();
    EXPECT_EQ(done, (std::vector<std::string>{"for /fast", "for /slow"}));
    EXPECT_EQ(transport.InFlight(), 0u);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LocalTransport, ACancelledRequestNeverCallsBackAndACallbackMayStartAnother) {
    int cancelledCalls = 0;
    std::vector<std::string> done;
    auto cancelled = transport.Start(Post("/slow"), [&](HttpResult&) { ++cancelledCalls; });
    transport.Start(Post("/fast"), [&](HttpResult& r) {
        done.push_back(r.body);
        transport.Cancel(cancelled);
        transport.Start(Post("/again"), [&](HttpResult& again) { done.push_back(again.body); });
    });
    for (int i = 0; i < 5; ++i) transport.Step();
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(done, (std::vector<std::string>{"for /fast", "for /again"}));
    EXPECT_EQ(transport.InFlight(), 0u);
}

}  // namespace
}  // namespace tw

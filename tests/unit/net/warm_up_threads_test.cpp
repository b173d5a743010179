// The network libraries warm up on a thread of their own while the main
// thread goes on: a request signed and sent meanwhile (as a login at once
// after launch would be) waits inside the libraries' one-time guards and is
// answered exactly once.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "net/Crypto.h"
#include "net/Network.h"
#include "net/OrvFW.h"
#include "net/WarmUp.h"
#include "support/ClosedPort.h"

namespace tw {
namespace {

using test::ClosedPort;

TEST(NetWarmUpThreads, ARequestMadeWhileTheLibrariesWarmUpIsSignedAndAnsweredOnce) {
    NetWarmUp::Start();
    // At once, beside the warm-up: the digest, the transport's set-up and a request.
    EXPECT_EQ(Md5Hex("login"), "d56b699830e77ba53855679cb1d252da");
    Config config = Config::Development();
    config.UseServer("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    auto network = std::make_unique<Network>(config);
    network->fw().SetReportErrors(false);
    int calls = 0;
    bool ok = true;
    network->Login("player", "secret", [&](bool k, const Json::Value&) {
        ++calls;
        ok = k;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (calls == 0 && std::chrono::steady_clock::now() < until) {
        network->transport().Wait(5);
        network->fw().Step(1.0 / 60);
    }
    NetWarmUp::Join();
    NetWarmUp::Start();  // once per process: a second start adds no thread
    NetWarmUp::Join();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok) << "nothing listens on the port";
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace tw

// What travels and what is checked: parameter escaping that the server decodes
// back to the raw value under a valid signature, certificate checks that stay
// on, and secrets that never reach a log line or the trace.

#include <cstdlib>
#include <thread>

#include "DevServerHarness.h"

namespace tw::testing {
namespace {

using Security = NetFixture;

TEST_F(Security, AwkwardValuesArriveRawUnderAValidSignature) {
    SignIn("kay");
    // Each value breaks a different shortcut in escaping: a bare & or = would split the parameter,
    // + would be read as a space, and % would start an escape. The text %26 must arrive as those
    // three characters and not as &.
    const std::string values[] = {
        "a&b", "k=v", "two words", "1+1", "100%", "é ü 你好", "&=+% mix", "%26",
    };
    for (const std::string& value : values) {
        Reply reply;
        network->SetNickname(value, reply.Callback());
        ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
        EXPECT_TRUE(reply.ok) << value;  // the server accepted the signature
        auto sent = server.Requests("nickname.html");
        ASSERT_FALSE(sent.empty());
        // The server keeps the requests of earlier rounds, so the last one belongs to this value.
        EXPECT_EQ(sent.back()["params"]["nickname"].asString(), value);
    }
}

TEST_F(Security, SecretsNeverAppearInTheLogOrTheTrace) {
    // A distinctive string, so that a match in a line cannot be chance. It is used again below as
    // the saved password field.
    SignIn("lee-secret-name");
    bool done = false;
    network->LoadData([&](bool, const Json::Value&, const Json::Value*) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    server.Fail("drop", 1, "data.html");  // a failed attempt writes a log line
    Json::Value record(Json::objectValue);
    record["Password"] = "lee-secret-name";
    Reply save;
    network->SaveData(record, save.Callback());
    ASSERT_TRUE(RunUntil([&] { return save.calls > 0; }));
    // Collected after the calls, when the sign-in has filled the user data. Each entry must be
    // non-empty: searching for an empty string matches at position 0 and would fail on every line.
    const std::string secrets[] = {network->userdata.secret,
                                   network->userdata.savepwd,
                                   network->config().Key,
                                   "lee-secret-name",
                                   std::to_string(network->config().timeOffset),
                                   network->config().loginVersionText};
    std::vector<std::string> all = lines->Lines();
    {
        // The trace is shared under this mutex, so it is copied while locked and searched
        // afterwards.
        std::lock_guard<std::mutex> lock(traceMutex);
        all.insert(all.end(), trace.begin(), trace.end());
    }
    // With no lines at all the loops below would pass without checking anything.
    ASSERT_FALSE(all.empty());
    for (const auto& line : all) {
        for (const auto& secret : secrets) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        EXPECT_EQ(line.find("sign="), std::string::npos) << line;
    }
}

TEST(Certificates, AServerWithAnUntrustedCertificateIsRefused) {
    const std::string dir = ::testing::TempDir() + "/tw_tls_" + std::to_string(getpid());
    // Makes a self-signed certificate, which no trusted authority vouches for, with a key that
    // needs no passphrase.
    const std::string cmd = "mkdir -p '" + dir +
                            "' && openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
                            "/CN=127.0.0.1 -keyout '" +
                            dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        GTEST_SKIP() << "openssl is not available to make a test certificate";
    }
    httplib::SSLServer tls((dir + "/cert.pem").c_str(), (dir + "/key.pem").c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Post(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"code\":1}|&&|0", "text/plain");
    });
    // Binding before the thread starts makes the port known here and ready before the client
    // connects.
    int port = tls.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { tls.listen_after_bind(); });

    Config config = Config::Load(AssetsDir());
    ASSERT_TRUE(config.UseServer("https://127.0.0.1:" + std::to_string(port) + "/"));
    Network network(config);
    // Keeps errors logged during the refused attempts from starting uploads of their own.
    network.fw().SetReportErrors(false);
    Reply reply;
    network.GetServerTime(reply.Callback());
    // There is no fixture here, so the test drives the transport and the framework itself, for 15
    // seconds at most.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (reply.calls == 0 && std::chrono::steady_clock::now() < until) {
        network.transport().Wait(5);
        network.fw().Step(0.005);
    }
    // Stopping the server lets the thread leave its loop. The join comes before the assertion
    // below, which returns on failure, because destroying a thread that is still joinable ends the
    // process.
    tls.stop();
    serving.join();
    ASSERT_EQ(reply.calls, 1);
    EXPECT_FALSE(reply.ok);
    // NoNetwork means that no answer was received. One that arrived and failed the checks would
    // give Unknown.
    EXPECT_EQ(reply.ErrorCode(), ErrorCode::NoNetwork);
}

}  // namespace
}  // namespace tw::testing

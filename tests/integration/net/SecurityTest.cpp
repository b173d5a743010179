// What travels and what is checked: parameter escaping that the server decodes
// back to the raw value under a valid signature, certificate checks that stay
// on, and secrets that never reach a log line or the trace.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "DevServerHarness.h"
#include "net/HttpTransport.h"

namespace tw::testing {
namespace {

using Security = NetFixture;

TEST_F(Security, AwkwardValuesArriveRawUnderAValidSignature) {
    SignIn("kay");
    // Separators, spaces, percent signs and multi-byte text are what escaping can get wrong. An
    // unescaped "1+1" would decode as "1 1", and "%26" must arrive as those three characters: sent
    // unescaped, or decoded twice, it would turn into "&".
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
        EXPECT_EQ(sent.back()["params"]["nickname"].asString(), value);
    }
}

TEST_F(Security, SecretsNeverAppearInTheLogOrTheTrace) {
    SignIn("lee-secret-name");
    bool done = false;
    network->LoadData([&](bool, const Json::Value&, const Json::Value*) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    // Set after the load has finished and before the save starts, so that the save is what meets
    // the dropped request.
    server.Fail("drop", 1, "data.html");  // a failed attempt writes a log line
    Json::Value record(Json::objectValue);
    record["Password"] = "lee-secret-name";
    Reply save;
    network->SaveData(record, save.Callback());
    ASSERT_TRUE(RunUntil([&] { return save.calls > 0; }));
    const std::string secrets[] = {network->userdata.secret,
                                   network->userdata.savepwd,
                                   network->config().Key,
                                   "lee-secret-name",
                                   std::to_string(network->config().timeOffset),
                                   network->config().loginVersionText};
    std::vector<std::string> all = lines->Lines();
    {
        std::lock_guard<std::mutex> lock(traceMutex);
        all.insert(all.end(), trace.begin(), trace.end());
    }
    // With no lines at all the loops below would check nothing and the test would pass.
    ASSERT_FALSE(all.empty());
    for (const auto& line : all) {
        for (const auto& secret : secrets) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        // A logged request body would show this field name even where the signature itself is not
        // in the list above.
        EXPECT_EQ(line.find("sign="), std::string::npos) << line;
    }
}

/// A TLS server on loopback with a fresh self-signed certificate for 127.0.0.1,
/// answering every POST; skipped where openssl cannot make the certificate.
class TlsServer {
public:
    // Returns false when the folder, the certificate or the bind fails, and the callers then skip.
    // The process id in the folder name keeps test processes that run side by side from
    // overwriting each other's key.
    bool Start() {
        dir_ = ::testing::TempDir() + "/tw_tls_" + std::to_string(getpid());
        const std::string cmd =
            "mkdir -p '" + dir_ +
            "' && openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            dir_ + "/key.pem' -out '" + dir_ + "/cert.pem' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            return false;
        }
        tls_ = std::make_unique<httplib::SSLServer>((dir_ + "/cert.pem").c_str(),
                                                    (dir_ + "/key.pem").c_str());
        if (!tls_->is_valid()) {
            return false;
        }
        tls_->Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"code\":1}|&&|0", "text/plain");
        });
        // Binding comes before the thread starts, so port_ holds the port the system picked by the
        // time Start returns and Url() can use it.
        port_ = tls_->bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { tls_->listen_after_bind(); });
        return port_ > 0;
    }
    // stop() makes listen_after_bind return, which lets the join end; destroying a joinable
    // std::thread would terminate the process. After a Start that failed early there is no thread,
    // and tls_ may still be null, so both calls are skipped.
    ~TlsServer() {
        if (serving_.joinable()) {
            tls_->stop();
            serving_.join();
        }
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The certificate is self-signed and so its own issuer: this same PEM text, handed over as an
    // authority, is what verifies the server.
    std::string Certificate() const {
        std::ifstream in(dir_ + "/cert.pem");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string dir_;
    std::unique_ptr<httplib::SSLServer> tls_;
    int port_ = 0;
    std::thread serving_;
};

TEST(Certificates, AServerWithAnUntrustedCertificateIsRefused) {
    TlsServer tls;
    if (!tls.Start()) {
        GTEST_SKIP() << "openssl is not available to make a test certificate";
    }
    Config config = Config::Load(AssetsDir());
    ASSERT_TRUE(config.UseServer(tls.Url()));
    Network network(config);
    network.fw().SetReportErrors(false);
    Reply reply;
    network.GetServerTime(reply.Callback());
    // If no answer comes within 15 seconds the loop gives up with calls still 0, and the assertion
    // after it fails instead of the test hanging.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (reply.calls == 0 && std::chrono::steady_clock::now() < until) {
        network.transport().Wait(5);
        network.fw().Step(0.005);
    }
    ASSERT_EQ(reply.calls, 1);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.ErrorCode(), ErrorCode::NoNetwork);
}

// The phone trusts the bundle packed with the app: a certificate authority handed
// over that way is trusted, host names are still checked, and an empty bundle
// gives the system's store back.
TEST(Certificates, TheAuthoritiesHandedToTheClientAreTheOnesItTrusts) {
    TlsServer tls;
    if (!tls.Start()) {
        GTEST_SKIP() << "openssl is not available to make a test certificate";
    }
    // Each call uses its own transport, made after the authorities were set. The callback copies
    // the result into a local, because it gets only a reference.
    auto post = [&](const std::string& url) {
        HttpTransport transport;
        HttpRequest request;
        request.url = url;
        request.timeoutMs = 10000;
        HttpResult result;
        bool done = false;
        EXPECT_NE(transport.Start(request,
                                  [&](HttpResult& r) {
                                      result = r;
                                      done = true;
                                  }),
                  0u);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done && std::chrono::steady_clock::now() < until) {
            transport.Wait(5);
            transport.Step();
        }
        EXPECT_TRUE(done);
        return result;
    };
    // The setting belongs to the class and not to one transport, so it has to be undone. The
    // checks that follow are EXPECTs, which do not end the test, so the reset below is reached
    // even when one fails.
    HttpTransport::SetCertificateAuthorities(tls.Certificate());
    HttpResult trusted = post(tls.Url() + "api/time.html");
    EXPECT_FALSE(trusted.networkError) << trusted.error;
    EXPECT_EQ(trusted.status, 200);
    // The certificate names 127.0.0.1, not localhost.
    const std::string byName = "https://localhost:" + tls.Url().substr(tls.Url().rfind(':') + 1);
    EXPECT_TRUE(post(byName + "api/time.html").networkError);

    HttpTransport::SetCertificateAuthorities("");
    EXPECT_TRUE(post(tls.Url() + "api/time.html").networkError);
}

}  // namespace
}  // namespace tw::testing

/*
 * Gives each test its own server process and a client connected to it. The fixture starts the
 * server, reads its address from the first line it prints, points the client's configuration at it
 * and captures log and trace lines. Client calls only start work; the tests then step frames
 * through RunUntil until a callback has set the awaited condition. A separate HTTP connection
 * controls the server and reads back what it recorded. Reply stores the outcome of a call for
 * checks after the wait.
 */
#pragma once
// Starts tinkerwit-devserver on a free loopback port for one test, drives the
// client's frames until a condition holds, and reads the server's records.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>
#include <signal.h>
#include <spawn.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Trace.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/OrvFW.h"
#include "net/Signing.h"

// POSIX leaves it to the program to declare this variable. It is passed on so that the server
// inherits the test's environment.
extern char** environ;

namespace tw::testing {

inline std::string AssetsDir() {
    return std::string(TW_SOURCE_DIR) + "/assets";
}

/// Captures the text of every log line at warning level and above.
class LineSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Returns a copy made under the lock, so the caller can walk through it while other threads go
    // on logging.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(linesMutex_);
        return lines_;
    }
    size_t Count(const std::string& needle) {
        size_t n = 0;
        for (const auto& l : Lines()) {
            // A line counts once however often it contains the text, so the result is a number of
            // lines and not of matches.
            n += l.find(needle) != std::string::npos;
        }
        return n;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard<std::mutex> lock(linesMutex_);
        // The payload is only a view of the logger's buffer, so the text is copied. It is the bare
        // message, without time or level.
        lines_.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

private:
    std::mutex linesMutex_;
    std::vector<std::string> lines_;
};

// Owns one server process: the constructor starts it and the destructor ends it. If the start
// fails, base() stays empty, which the fixture checks.
class DevServerProcess {
public:
    DevServerProcess() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's standard output goes into the pipe, because that is how the test learns the
        // port.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string assets = AssetsDir();
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        const char* argv[] = {TW_DEVSERVER_EXE, "--port", "0", "--assets", assets.c_str(), nullptr};
        if (posix_spawn(&pid_, TW_DEVSERVER_EXE, &actions, nullptr, const_cast<char**>(argv),
                        environ) != 0) {
            // After a failed spawn the content of pid_ is not defined. Zero makes the destructor
            // skip the kill and the wait.
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent must close its copy of the write end. Otherwise fgets would wait forever if
        // the server ended without printing a line.
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[256] = {};
        if (out && fgets(line, sizeof(line), out)) {
            std::string text = line;
            size_t at = text.find("http://");
            if (at != std::string::npos) {
                base_ = text.substr(at);
                while (!base_.empty() && (base_.back() == '\n' || base_.back() == '\r')) {
                    base_.pop_back();
                }
                size_t colon = base_.rfind(':');
                port_ = std::atoi(base_.c_str() + colon + 1);
            }
        }
        if (out) {
            fclose(out);
        }
    }
    ~DevServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            // Waiting for the process to end keeps it from staying behind as a zombie.
            waitpid(pid_, &status, 0);
        }
    }
    /// "http://127.0.0.1:PORT/", empty when the server did not start.
    const std::string& base() const { return base_; }

    httplib::Client Control() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(5, 0);
        return c;
    }
    void Fail(const std::string& mode, int count, const std::string& path) const {
        // The values go into the query as they are, so callers must pass text that needs no URL
        // escaping.
        auto res = Control().Post(
            ("/__dev/fail?mode=" + mode + "&count=" + std::to_string(count) + "&path=" + path)
                .c_str(),
            "", "text/plain");
        ASSERT_TRUE(res && res->status == 200);
    }
    void Post(const std::string& target) const {
        auto res = Control().Post(target.c_str(), "", "text/plain");
        ASSERT_TRUE(res && res->status == 200);
    }
    Json::Value Get(const std::string& target) const {
        auto res = Control().Get(target.c_str());
        if (!res || res->status != 200) {
            // A failed request gives a null value. Looping over it does nothing, so Requests then
            // returns an empty list, and a waiting test can simply ask again.
            return Json::Value();
        }
        return ParseLenientJson(res->body);
    }
    /// The API requests the server saw whose path contains `path`.
    std::vector<Json::Value> Requests(const std::string& path) const {
        std::vector<Json::Value> out;
        for (const auto& r : Get("/__dev/requests")) {
            if (r["path"].asString().find(path) != std::string::npos) {
                out.push_back(r);
            }
        }
        return out;
    }

private:
    pid_t pid_ = 0;
    std::string base_;
    int port_ = 0;
};

/// A client pointed at a fresh development server.
class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.base().empty()) << "the development server did not start";
        Config config = Config::Load(AssetsDir());
        ASSERT_TRUE(config.UseServer(server.base()));
        network = std::make_unique<Network>(config);
        network->fw().SetReportErrors(false);
        lines = std::make_shared<LineSink>();
        spdlog::default_logger()->sinks().push_back(lines);
        // The sink keeps a pointer to the fixture, so it has to be removed before the fixture goes
        // away.
        Trace::SetSink([this](std::string_view line) {
            std::lock_guard<std::mutex> lock(traceMutex);
            trace.emplace_back(line);
        });
    }
    void TearDown() override {
        Trace::SetSink(nullptr);
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), lines), sinks.end());
        // The client is released while the server is still running, since the server member lives
        // until the fixture itself is destroyed.
        network.reset();
    }

    /// Steps frames (real time) until `done` or `seconds` pass; true when done.
    template <class F>
    bool RunUntil(F done, double seconds = 10) {
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        // The condition is tested before the time limit, so one that already holds returns true
        // without a single frame.
        while (!done()) {
            auto now = std::chrono::steady_clock::now();
            if (now - start > std::chrono::duration<double>(seconds)) {
                return false;
            }
            network->transport().Wait(5);
            now = std::chrono::steady_clock::now();
            // Each step gets the real time since the step before, so the client's timers run at
            // normal speed.
            network->fw().Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }
    /// Runs frames for a while so that late callbacks would show up.
    void Settle(double seconds = 0.3) {
        // The condition never holds, so the frames run for the full time and the returned false
        // means nothing here.
        RunUntil([] { return false; }, seconds);
    }

    size_t TraceCount(const std::string& needle) {
        std::lock_guard<std::mutex> lock(traceMutex);
        size_t n = 0;
        for (const auto& l : trace) {
            n += l.find(needle) != std::string::npos;
        }
        return n;
    }

    /// Logs in (registering first) and signs in to game server "s2".
    void SignIn(const std::string& user) {
        bool done = false;
        network->Register(user, user, [&](bool, const Json::Value&) { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        done = false;
        network->Login(user, user, [&](bool, const Json::Value&) { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        done = false;
        network->GetServerList([&](bool, const Json::Value&) { done = true; });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        bool ok = false;
        done = false;
        network->Login_Server("s2", [&](bool k, const Json::Value&) {
            ok = k;
            done = true;
        });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        ASSERT_TRUE(ok);
    }

    DevServerProcess server;
    std::unique_ptr<Network> network;
    std::shared_ptr<LineSink> lines;
    std::mutex traceMutex;
    std::vector<std::string> trace;
};

/// Records the one callback of a call.
struct Reply {
    int calls = 0;
    bool ok = false;
    Json::Value result;
    // The returned function points back to this Reply, so the Reply must stay alive and in place
    // until the call has ended.
    Network::Callback Callback() {
        return [this](bool k, const Json::Value& r) {
            ++calls;
            ok = k;
            result = r;
        };
    }
    // An answer without an errorcode gives 0, because a missing member reads as null and null
    // converts to 0.
    int ErrorCode() const { return result["errorcode"].asInt(); }
};

}  // namespace tw::testing

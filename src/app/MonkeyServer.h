#pragma once
// The game's servers as the monkey plays against them: an in-process stand-in
// behind the transport's local server (net/HttpTransport.h), so a run over
// servers that are up, down, slow or broken replays exactly from its seed.
//
// Up, it speaks the protocol of the calls the game makes (account login and
// registration, server list, game-server login, save and load, server time,
// level configuration, error reports, the connectivity check), with signed
// answers, and keeps accounts and the uploaded save like a real server. Down,
// every request finds no connection. Slow, answers take up to two seconds, so
// many run into the request time-out. Broken, answers are what a faulty server
// or a meddling network sends: a wrong checksum, no checksum, a body that is not
// JSON, a bare array, an error status, unknown codes, members of the wrong type,
// level orders with odd positions and level numbers.

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "net/HttpTransport.h"

namespace tw {

class MonkeyServer {
public:
    enum class Mode { Up, Down, Slow, Broken };

    explicit MonkeyServer(uint64_t seed);
    ~MonkeyServer();
    MonkeyServer(const MonkeyServer&) = delete;
    MonkeyServer& operator=(const MonkeyServer&) = delete;

    /// Once per frame: now and then the servers change their mood.
    void Update(double gameSeconds);
    Mode mode() const { return mode_; }
    static const char* ModeName(Mode mode);
    /// Requests answered so far.
    int64_t requests() const { return requests_; }

private:
    LocalAnswer Answer(const HttpRequest& request);
    /// The answer body a working server gives, or "" for a path it does not serve.
    std::string Body(const HttpRequest& request, const std::string& act);
    std::string Broken(const std::string& body);
    std::string LevelConfigBody(bool odd);

    std::mt19937_64 rng_;
    Mode mode_ = Mode::Up;
    double nextChange_ = 0;
    int64_t requests_ = 0;
    std::set<std::string> accounts_;
    std::string savedBlob_;
    int savever_ = 0;
};

}  // namespace tw

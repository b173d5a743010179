#pragma once
// A development stand-in for the game's servers, on loopback only. It checks
// every request's signature and time, answers as "body|&&|checksum", keeps
// accounts, game servers, saves with versions and passwords, rankings, mail,
// notices, gift cards, orders and error reports in memory, serves files for
// downloads, and can be told to fail the ways real servers fail.
//
// Control endpoints (tests and tools only), all under /__dev/:
//   POST fail?mode=M&count=N[&path=TEXT]   the next N requests whose path contains
//        TEXT fail as M: drop (connection closed mid-answer), close (connection
//        closed after reading the request, before any byte of an answer), late
//        (1.5 s), status (503), badsum, array (bare JSON array), singlequote,
//        empty, shape (no checksum piece), notjson (a correctly summed body that
//        is not JSON), deep (a correctly summed body of a thousand nested arrays)
//   POST reset                              forget all accounts, saves and switches
//   POST levelconfig?code=C                 answer the level configuration with code C
//   POST corruptsave?user=NAME              replace that account's save with bytes
//                                           that are not gzip
//   GET  requests                           every API request seen (method, path, params)
//   GET  saves                              the stored saves by account
//   GET  reports                            the error reports received

#include <memory>
#include <string>

namespace tw {

struct DevServerOptions {
    std::string key;         ///< signing key shared with the client
    int64_t timeOffset = 0;  ///< request time shift shared with the client
    std::string loginVersionText;
    int64_t allowedSkew = 300;  ///< seconds a request time may be off
    bool verbose = false;       ///< one stderr line per request (no values)
};

class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Binds 127.0.0.1:port (0 = any free port); gives the port or -1.
    int Bind(int port);
    /// Serves until Stop(); blocks.
    void Listen();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tw

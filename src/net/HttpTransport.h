#pragma once
// HTTP requests on libcurl's multi interface, advanced by Step() once per
// frame on the main thread; completion callbacks run inside Step(). Any number
// of requests may be in flight. Certificate and host-name checks are always on.
//
// A request goes over the wire at most once. Connections are kept alive and
// reused; when a reused connection ends before any byte of the answer, libcurl
// would send the request again on a fresh connection by itself, so a server
// could see one request twice. The transport refuses that second send and ends
// the request as a network error, leaving every resend to the caller's count.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tw {

struct HttpRequest {
    std::string method = "POST";  ///< "POST", "GET" or "HEAD"
    std::string url;
    /// POST form fields, sent as an x-www-form-urlencoded body (may be empty).
    std::vector<std::pair<std::string, std::string>> form;
    std::vector<std::string> headers;  ///< extra header lines, e.g. "Range: bytes=10-20"
    int64_t timeoutMs = 1000;          ///< whole-transfer time-out; 0 = none
    int64_t connectTimeoutMs = 0;      ///< 0 = libcurl's default
    long stallSeconds = 0;             ///< ends a transfer idle this long; 0 = never
};

struct HttpResult {
    bool networkError = false;  ///< no connection, time-out, broken transfer
    bool httpError = false;     ///< status 400 or above
    long status = 0;
    std::string error;                           ///< transport or status text for the log
    std::string body;                            ///< what is left after TakeBody
    std::map<std::string, std::string> headers;  ///< names in lower case
};

/// libcurl's global set-up, once per process; safe from any thread (the first
/// transport does it too).
void HttpGlobalInit();

/// How a request ends when a local server stands in for the network: with `result`,
/// at the Step() call `steps` calls after the one that follows its start (0: that one).
struct LocalAnswer {
    int steps = 0;
    HttpResult result;
};
/// Sees each request as it starts and says how it ends (fuzzing and the monkey use
/// one, so that a run over hostile, slow or missing servers replays exactly).
using LocalServer = std::function<LocalAnswer(const HttpRequest& request)>;

/// The path of a URL without scheme, host, query or fragment ("/game/s1/data.html").
std::string UrlPath(const std::string& url);
/// The URL without its query or fragment, for log lines.
std::string UrlWithoutQuery(const std::string& url);

class HttpTransport {
public:
    using Id = uint64_t;
    using Done = std::function<void(HttpResult& result)>;

    HttpTransport();
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    /// Starts a request and writes the trace line "http METHOD PATH". `done`
    /// runs exactly once from a later Step(), unless the request is cancelled.
    /// Gives 0 when the request could not even be set up (then `done` never runs).
    Id Start(HttpRequest request, Done done);
    /// Drops a request without calling its callback; safe inside callbacks.
    void Cancel(Id id);
    /// Advances every transfer and runs the callbacks of those that ended.
    void Step();
    /// Blocks up to `ms` for socket activity (tests and tools; the game never waits).
    void Wait(int ms);

    /// The certificate authorities (PEM) that HTTPS requests started from now on
    /// trust instead of the system's store; empty gives the system's store back. The
    /// phone hands over the bundle packed with the app, because its own store is
    /// not in a form the TLS library reads. Set it before any request starts.
    static void SetCertificateAuthorities(std::string pem);
    static const std::string& CertificateAuthorities();

    /// From now on every transport answers new requests from `server` instead of the
    /// network (empty: the network again). Requests already started stay where they are.
    static void SetLocalServer(LocalServer server);

    size_t InFlight() const { return live_.size(); }
    bool Running(Id id) const { return live_.count(id) != 0; }
    /// Takes the body bytes that arrived so far (streamed downloads).
    std::string TakeBody(Id id);
    /// The status line's code seen so far, 0 before the headers.
    long StatusSoFar(Id id) const;

private:
    struct Live;
    /// Ends the requests whose local answer is due.
    void StepLocal();
    void* multi_ = nullptr;
    Id next_ = 1;
    std::map<Id, std::unique_ptr<Live>> live_;
};

}  // namespace tw

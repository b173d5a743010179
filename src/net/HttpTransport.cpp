/*
 * Runs any number of HTTP requests side by side on one libcurl multi handle, without a thread of
 * its own. Start sets up a request, files its Live record under a new id and returns; the caller
 * then has to keep calling Step, which moves the transfers and hands each finished result to its
 * callback. When a local server is set, Start asks it for the answer at once and Step delivers it
 * after a countdown. A null easy handle marks such a request throughout.
 */
#include "net/HttpTransport.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "engine/Trace.h"
#include "net/Crypto.h"

// The pre-request callback that keeps each request to one send came with 7.80.
#if LIBCURL_VERSION_NUM < 0x075000
#error "libcurl 7.80 or later is needed"
#endif

namespace tw {

namespace {

// Pairs keep their order: a=1 and b="x y" give "a=1&b=x+y". The "=" makes the body non-empty after
// the first pair, even one with an empty name and value, so the separator test holds.
std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        if (!body.empty()) {
            body += '&';
        }
        body += UrlEscape(name);
        body += '=';
        body += UrlEscape(value);
    }
    return body;
}

// One slot for the whole process, so the local server applies to every transport.
LocalServer& LocalSlot() {
    static LocalServer server;
    return server;
}

}  // namespace

void HttpGlobalInit() {
    struct CurlGlobal {
        CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    };
    static CurlGlobal once;  // a second thread waits here until the first is through
}

// Affects only requests started afterwards; those already under way keep their route.
void HttpTransport::SetLocalServer(LocalServer server) {
    LocalSlot() = std::move(server);
}

// Used for log lines, so that query parameters stay out of them.
std::string UrlWithoutQuery(const std::string& url) {
    size_t cut = url.find_first_of("?#");
    return cut == std::string::npos ? url : url.substr(0, cut);
}

std::string UrlPath(const std::string& url) {
    std::string base = UrlWithoutQuery(url);
    size_t scheme = base.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t slash = base.find('/', hostStart);
    return slash == std::string::npos ? "/" : base.substr(slash);
}

// Everything one request needs until it ends. libcurl holds raw pointers to this object, its body
// text and its header list, so it lives behind a unique_ptr and keeps its address when the map
// changes.
struct HttpTransport::Live {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string method;
    std::string logUrl;
    std::string postBody;
    HttpResult result;
    Done done;
    int sends = 0;  ///< times libcurl was about to send the request
    /// Steps left before a local server's answer ends the request; -1: on the network.
    int localSteps = -1;
    bool refusedResend = false;  ///< a second send was refused (see OnPreRequest)

    // An easy handle that was added to the multi handle must be removed from it before this runs.
    // Local requests have neither pointer.
    ~Live() {
        if (headerList) {
            curl_slist_free_all(headerList);
        }
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }

    // Any return value other than the number of bytes offered would make libcurl fail the
    // transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* live = static_cast<Live*>(self);
        live->result.body.append(data, size * count);
        return size * count;
    }

    /// Runs each time libcurl is about to send the request on a connection, new or
    /// reused. Only the first send goes ahead: a later one is libcurl resending by
    /// itself after a reused connection died without an answer.
    static int OnPreRequest(void* self, char*, char*, int, int) {
        auto* live = static_cast<Live*>(self);
        // Sending a POST twice could make the server act on it twice. The flag lets Step tell this
        // refusal from other aborted transfers.
        if (++live->sends == 1) {
            return CURL_PREREQFUNC_OK;
        }
        live->refusedResend = true;
        return CURL_PREREQFUNC_ABORT;
    }

    // Receives one header line per call. "Content-Type: text/html" with its line ending is stored
    // as "content-type" with value "text/html". A repeated name keeps the last value, and the
    // blank line closing the headers has no colon and is ignored.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* live = static_cast<Live*>(self);
        std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            live->result.headers.clear();  // a new response (after a redirect or 100)
            return size * count;
        }
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::string value = line.substr(colon + 1);
            auto notSpace = [](unsigned char c) { return !std::isspace(c); };
            value.erase(value.begin(), std::find_if(value.begin(), value.end(), notSpace));
            value.erase(std::find_if(value.rbegin(), value.rend(), notSpace).base(), value.end());
            live->result.headers[name] = value;
        }
        return size * count;
    }
};

HttpTransport::HttpTransport() {
    HttpGlobalInit();
    multi_ = curl_multi_init();
}

namespace {
std::string& TrustedAuthorities() {
    static std::string pem;
    return pem;
}
}  // namespace

// Start copies this text into each new handle, so a change reaches only later requests.
void HttpTransport::SetCertificateAuthorities(std::string pem) {
    TrustedAuthorities() = std::move(pem);
}

const std::string& HttpTransport::CertificateAuthorities() {
    return TrustedAuthorities();
}

// Unfinished requests are dropped without running their callbacks. Handles are detached first,
// then freed with their records, and the multi handle goes last.
HttpTransport::~HttpTransport() {
    for (auto& [id, live] : live_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), live->easy);
    }
    live_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Returns 0 when the request cannot be set up, and done is then never called. On those paths the
// unique_ptr frees whatever was already made.
HttpTransport::Id HttpTransport::Start(HttpRequest request, Done done) {
    if (const LocalServer& local = LocalSlot()) {
        auto live = std::make_unique<Live>();
        live->method = request.method;
        live->logUrl = UrlWithoutQuery(request.url);
        live->done = std::move(done);
        // The answer is worked out inside Start, but the callback waits for a later Step, as it
        // does on the network.
        LocalAnswer answer = local(request);
        // A negative count is raised to 0, because a record at -1 is taken for a network request
        // and its answer would never be delivered.
        live->localSteps = std::max(answer.steps, 0);
        live->result = std::move(answer.result);
        Id id = next_++;
        spdlog::debug("http {} {} (local)", live->method, live->logUrl);
        Trace::Emit("http", live->method + " " + UrlPath(request.url));
        live_[id] = std::move(live);
        return id;
    }
    auto live = std::make_unique<Live>();
    live->easy = curl_easy_init();
    if (!live->easy || !multi_) {
        spdlog::warn("http {} {}: cannot set up the request", request.method,
                     UrlWithoutQuery(request.url));
        return 0;
    }
    CURL* easy = live->easy;
    live->method = request.method;
    live->logUrl = UrlWithoutQuery(request.url);
    live->done = std::move(done);
    // libcurl refuses a URL beyond its input limit; such a request cannot be set up.
    if (curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) != CURLE_OK) {
        spdlog::warn("http {} {}: cannot set up the request", request.method, live->logUrl);
        return 0;
    }
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Certificates and host names are always checked; nothing turns this off.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const std::string& authorities = CertificateAuthorities(); !authorities.empty()) {
        // CURL_BLOB_COPY gives the handle its own copy, so replacing the authorities later cannot
        // pull the text from under a running request.
        curl_blob blob{const_cast<char*>(authorities.data()), authorities.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    // libcurl may support other schemes, such as file; this refuses them.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Live::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, live.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Live::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, live.get());
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Live::OnPreRequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, live.get());
    // Zero or less leaves libcurl's default in place, here and for the connect timeout.
    if (request.timeoutMs > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    }
    if (request.connectTimeoutMs > 0) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(request.connectTimeoutMs));
    }
    // Ends a transfer that stays below 1 byte per second for this long, so a slow download that
    // keeps moving is not cut off.
    if (request.stallSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    }
    if (request.method == "POST") {
        live->postBody = EncodeForm(request.form);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(live->postBody.size()));
        // libcurl keeps this pointer without copying the text, which is why the body is stored in
        // the record and not in a local variable.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, live->postBody.c_str());
        // Servers that wait for "100 continue" would add a round trip per save.
        live->headerList = curl_slist_append(live->headerList, "Expect:");
    } else if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // Any method other than POST and HEAD goes out as GET, and the form is used only for POST.
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const std::string& header : request.headers) {
        live->headerList = curl_slist_append(live->headerList, header.c_str());
    }
    if (live->headerList) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, live->headerList);
    }
    Id id = next_++;
    // Carries the id instead of a pointer to the record, so Step can look it up and simply find
    // nothing if the request has been cancelled.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        spdlog::warn("http {} {}: cannot start the request", live->method, live->logUrl);
        return 0;
    }
    spdlog::debug("http {} {}", live->method, live->logUrl);
    Trace::Emit("http", live->method + " " + UrlPath(request.url));
    live_[id] = std::move(live);
    return id;
}

// Does not run the callback. An unknown or finished id is ignored, so a callback may cancel its
// own request or another one due in the same step.
void HttpTransport::Cancel(Id id) {
    auto it = live_.find(id);
    if (it == live_.end()) {
        return;
    }
    if (it->second->easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    }
    live_.erase(it);
}

void HttpTransport::Step() {
    if (live_.empty()) {
        return;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Finished ids are gathered before any is handled: removing a handle invalidates the message
    // libcurl returned for it, and callbacks may start or cancel requests.
    std::vector<std::pair<Id, CURLcode>> ended;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        ended.emplace_back(static_cast<Id>(reinterpret_cast<uintptr_t>(priv)), msg->data.result);
    }
    for (auto [id, code] : ended) {
        auto it = live_.find(id);
        if (it == live_.end()) {
            continue;  // cancelled by an earlier callback of this step
        }
        // Taking the record out of the map first keeps it alive until its callback returns,
        // whatever the callback does to the map.
        std::unique_ptr<Live> live = std::move(it->second);
        live_.erase(it);
        curl_multi_remove_handle(multi, live->easy);
        HttpResult& result = live->result;
        curl_easy_getinfo(live->easy, CURLINFO_RESPONSE_CODE, &result.status);
        // Tested before the code, since a refused send also ends with an error code and would get
        // libcurl's general text. A transfer that breaks off counts as a network error even if its
        // status was 400 or more.
        if (live->refusedResend) {
            result.networkError = true;
            result.error = "the connection closed before any answer (not sent again)";
        } else if (code != CURLE_OK) {
            result.networkError = true;
            result.error = curl_easy_strerror(code);
        } else if (result.status >= 400) {
            result.httpError = true;
            result.error = "HTTP status " + std::to_string(result.status);
        }
        if (live->done) {
            live->done(result);
        }
    }
    // Comes after the network callbacks, so a local request started by one of them is already
    // counted in this step.
    StepLocal();
}

void HttpTransport::StepLocal() {
    std::vector<Id> ended;
    for (auto& [id, live] : live_) {
        // Tests, then counts down: with 2 steps the passes see 2, 1 and 0, and the third ends it;
        // with 0 the first does. Network requests stay at -1 and are skipped.
        if (live->localSteps >= 0 && live->localSteps-- == 0) {
            ended.push_back(id);
        }
    }
    for (Id id : ended) {
        auto it = live_.find(id);
        if (it == live_.end()) {
            continue;  // cancelled by an earlier callback of this step
        }
        std::unique_ptr<Live> live = std::move(it->second);
        live_.erase(it);
        if (live->done) {
            // The local server's result is passed on as it came; no error flag is derived from its
            // status here.
            live->done(live->result);
        }
    }
}

// Sleeps until a socket is ready or ms milliseconds have passed. It delivers nothing itself; Step
// has to follow.
void HttpTransport::Wait(int ms) {
    const bool allLocal = std::all_of(live_.begin(), live_.end(),
                                      [](const auto& entry) { return !entry.second->easy; });
    if (allLocal) {
        return;  // nothing on a socket to wait for (none at all, or local answers only)
    }
    int fds = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, ms, &fds);
}

std::string HttpTransport::TakeBody(Id id) {
    auto it = live_.find(id);
    if (it == live_.end()) {
        return {};
    }
    if (!it->second->easy) {
        return {};  // a local answer arrives whole, at its end
    }
    // Empties the stored body, so each call gives only what arrived since the last one, and the
    // callback sees just the rest: after "abc" is taken and "de" arrives, the final body is "de".
    return std::exchange(it->second->result.body, {});
}

// Gives 0 for an unknown id and while no response status has been received.
long HttpTransport::StatusSoFar(Id id) const {
    auto it = live_.find(id);
    if (it == live_.end()) {
        return 0;
    }
    if (!it->second->easy) {
        return 0;  // a local answer arrives whole, at its end
    }
    long status = 0;
    curl_easy_getinfo(it->second->easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

}  // namespace tw

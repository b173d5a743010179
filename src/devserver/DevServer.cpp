/*
 * Runs a local HTTP server that answers for the account, game, order and API servers, with all
 * state held in memory. POSTs to the four public path prefixes pass through one entry, which
 * records the request, takes a planned failure if one matches, checks the signature and the time,
 * dispatches under a mutex and returns JSON with a checksum. A client registers or logs in, logs
 * in at a game server for a secret, loads to get the save password, and can save after that. The
 * unsigned /__dev/ endpoints plan failures, reset the state and show what arrived. Bind must
 * succeed before Listen, which blocks until the server is stopped.
 */
#include "devserver/DevServer.h"

#include <httplib.h>
#include <json/value.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "net/Crypto.h"
#include "net/Signing.h"

namespace tw {

namespace {

// Whole Unix seconds, the unit of the request times checked in Api and of the times Date hands
// out.
int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

/// Members of a JSON object rewritten with single quotes, as some servers answer.
std::string SingleQuoted(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    // Tells the quotes that delimit strings from apostrophes inside them, which need different
    // treatment.
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        // An escape is copied as a pair, so that an escaped double quote does not flip inString
        // and turn the rest of the text inside out.
        if (c == '\\' && inString && i + 1 < json.size()) {
            out += c;
            out += json[++i];
            continue;
        }
        if (c == '"') {
            inString = !inString;
            out += '\'';
        } else if (c == '\'' && inString) {
            // An apostrophe in the text would now end the string, so it gets a backslash:
            // {"a":"it's"} becomes {'a':'it\'s'}.
            out += "\\'";
        } else {
            out += c;
        }
    }
    return out;
}

// Each digit takes the low four bits of a fresh draw. The generator is shared by all handlers, so
// the caller must hold the mutex.
std::string RandomHex(std::mt19937_64& rng, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < digits; ++i) {
        out += kHex[rng() & 15];
    }
    return out;
}

// One registered player, keyed by name in Impl::accounts. Register creates it, the game-server
// login fills in secret, the first Load fills in savepwd, and Save needs both of them.
struct Account {
    std::string pwd, token, country = "US", continent = "NA", nickname;
    int uid = 0;
    std::string secret;   // issued at game-server login
    std::string savepwd;  // issued with the first load
    // Set by the first accepted save; until then Load answers -1 and sends no blob.
    bool hasSave = false;
    // Version of the last accepted save. Save demands a greater one, so the first save must carry
    // at least 1.
    int64_t savever = 0;
    // The save as the client sent it, still Base64 text, and returned by Load in the same form.
    std::string blob;
};

/// Ends the connection a request came on without a byte of answer: the library
/// gives a handler no handle on its socket, so the accepted socket is found by
/// its two ends (our listening port, the client's port) and shut both ways.
bool ShutConnection(int serverPort, int clientPort) {
    // Descriptors 0 to 2 are the standard streams. The scan stops at 4095, so a connection with a
    // higher number is reported as not found.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localLen = sizeof(local);
        socklen_t peerLen = sizeof(peer);
        // getsockname fails for files and other descriptors that are not sockets, which skips
        // them. A client in the same process is skipped too: its end of the connection has the two
        // ports the other way round.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != serverPort) {
            continue;
        }
        // The listening socket has our port as well but no peer, so getpeername fails and it is
        // passed over.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0 ||
            ntohs(peer.sin_port) != clientPort) {
            continue;
        }
        // Shut down, not closed: the library still owns the descriptor. Closing it here would free
        // the number for a new connection while the library goes on using it.
        return shutdown(fd, SHUT_RDWR) == 0;
    }
    return false;
}

// A planned failure: the next count requests whose path contains path are answered in the given
// mode. An empty path matches every request that reaches Api.
struct Failure {
    std::string mode, path;
    int count = 0;
};

// One row of a ranking board. Within a board the nickname identifies the row.
struct Ranked {
    std::string nickname, country, continent;
    int64_t ceng = 0;
};

}  // namespace

// The server's state and handlers. Handlers run in parallel on the library's worker threads and
// share everything here.
struct DevServer::Impl {
    DevServerOptions options;
    httplib::Server server;
    int port = 0;  // the bound port, once bound
    // Guards the state that requests change. options, port and testFile are set before requests
    // are served and are read without it. It is not recursive, so code called from Dispatch must
    // not lock it again.
    std::mutex mutex;
    std::mt19937_64 rng{std::random_device{}()};
    std::map<std::string, Account> accounts;
    // Not restarted by /__dev/reset, so accounts registered after a reset do not get the uid of an
    // earlier one.
    int nextUid = 1057;
    std::vector<Failure> failures;
    Json::Value requests = Json::Value(Json::arrayValue);
    Json::Value reports = Json::Value(Json::arrayValue);
    // The code LevelConfig answers with, set through /__dev/levelconfig to make that call report
    // something other than success.
    int levelConfigCode = 1;
    // Accepted orders by their identifying field; the presence of the key is what counts, not the
    // value.
    std::map<std::string, bool> orders;
    std::map<std::string, std::vector<Ranked>> rankings;  // by pmtype|scode|end
    std::string testFile;

    // A game server as listed to clients: code is the path segment in /game/<code>/, and ip is
    // what the client must send back as sip.
    struct Server {
        std::string id, code, ip;
    };
    std::vector<Server> servers{{"1", "s1", "127.0.0.1"}, {"2", "s2", "127.0.0.1"}};

    explicit Impl(DevServerOptions o) : options(std::move(o)) {
        // 200 KiB of a repeating, position-dependent pattern: a resumed download
        // that skips or repeats bytes gives a different file.
        testFile.resize(200 * 1024);
        for (size_t i = 0; i < testFile.size(); ++i) {
            // i * 31 alone would repeat every 256 bytes; the i / 251 term breaks that up. Byte 0
            // is 0, while byte 256 is (7936 + 1) & 0xFF = 1.
            testFile[i] = static_cast<char>((i * 31 + i / 251) & 0xFF);
        }
        // Answer at once (no Nagle delay between headers and body) and never let
        // idle keep-alive connections hold every worker while requests queue.
        server.set_tcp_nodelay(true);
        server.set_keep_alive_timeout(1);
        // As production servers do, keep a connection for many requests (the library
        // would close it after five), so clients reuse connections here as they do there.
        server.set_keep_alive_max_count(100);
        // A worker stays with its connection while that is kept alive, and a "late" answer sleeps
        // on it, so the pool is far larger than the load alone would need. The library takes
        // ownership of the pool.
        server.new_task_queue = [] { return new httplib::ThreadPool(64); };
        Routes();
    }

    // ---- wire format -------------------------------------------------------

    void Answer(httplib::Response& res, const std::string& body, const std::string& time,
                const std::string& mode) {
        // A normal answer is the body, the separator "|&&|" and the MD5 of body, request time and
        // key. Using the time the request sent ties the answer to that request. The modes below
        // each spoil one aspect and keep the others valid, so a client's checks can be exercised
        // one by one.
        std::string text;
        if (mode == "empty") {
            text.clear();
        } else if (mode == "shape") {
            text = body + "|&&||&&|";  // separators with nothing between or after them
        } else if (mode == "notjson") {
            const std::string broken = "{code:1,";
            // The checksum is right for the broken text, so a client gets past it and fails at
            // parsing the JSON.
            text = broken + "|&&|" + Md5Hex(broken + time + options.key);
        } else if (mode == "deep") {
            const std::string deep =
                "{'list':" + std::string(1000, '[') + std::string(1000, ']') + "}";
            // A thousand nested arrays under a valid checksum, so the nesting does reach the
            // client's JSON parser.
            text = deep + "|&&|" + Md5Hex(deep + time + options.key);
        } else if (mode == "badsum") {
            // The extra "x" goes into the hashed text alone: the body is intact and just the
            // checksum is wrong.
            text = body + "|&&|" + Md5Hex(body + time + options.key + "x");
        } else if (mode == "singlequote") {
            std::string quoted = SingleQuoted(body);
            // The sum covers the rewritten text, because that is what the client receives and
            // hashes.
            text = quoted + "|&&|" + Md5Hex(quoted + time + options.key);
        } else {
            // Also reached by modes that Api has already acted on, such as "late" and "array";
            // their frame is an ordinary one.
            text = body + "|&&|" + Md5Hex(body + time + options.key);
        }
        res.status = 200;
        res.set_content(text, "text/plain; charset=utf-8");
    }

    /// Values of all signed parameters in key order, then the key. The endpoint's
    /// own "act", the game server's "sip" and "sign" itself are not signed.
    bool SignatureOk(const httplib::Request& req) const {
        // Values are joined without names or separators. With act=save4, a=1, b=2 and time=9 the
        // hashed text is "129" followed by the key. Adding a parameter to a request therefore
        // changes its signature, unless it is one of the three exempt names.
        std::string text;
        for (const auto& [name, value] : req.params) {
            if (name != "sign" && name != "sip" && name != "act") {
                text += value;
            }
        }
        return req.has_param("sign") && Md5Hex(text + options.key) == req.get_param_value("sign");
    }

    // Looks for the first planned failure, in the order they were added, whose path is part of the
    // request path, and uses up one of its counts. Empty when none applies. The caller holds the
    // mutex.
    std::string TakeFailure(const std::string& path) {
        for (auto it = failures.begin(); it != failures.end(); ++it) {
            if (path.find(it->path) != std::string::npos) {
                // Copied first, because erasing the entry below invalidates the iterator.
                std::string mode = it->mode;
                // Checked after the decrement, so an entry planned with a count of 0 still fires
                // once.
                if (--it->count <= 0) {
                    failures.erase(it);
                }
                return mode;
            }
        }
        return {};
    }

    // Keeps the request for /__dev/requests. It runs before the signature check, so refused
    // requests are listed too. If a parameter is repeated, the last value stays. The caller holds
    // the mutex.
    void Record(const httplib::Request& req) {
        Json::Value entry(Json::objectValue);
        entry["method"] = req.method;
        entry["path"] = req.path;
        Json::Value params(Json::objectValue);
        for (const auto& [name, value] : req.params) {
            params[name] = value;
        }
        entry["params"] = params;
        entry["target"] = req.target;
        requests.append(entry);
    }

    // ---- request entry -----------------------------------------------------

    void Api(const httplib::Request& req, httplib::Response& res) {
        // The mutex is taken twice for short stretches and released in between, so the sleep and
        // the connection tricks do not hold up other requests. The failure is taken before the
        // signature check, so a badly signed request uses one up as well.
        std::string mode;
        {
            std::lock_guard<std::mutex> lock(mutex);
            Record(req);
            mode = TakeFailure(req.path);
        }
        if (options.verbose) {
            std::fprintf(stderr, "devserver: %s %s%s%s\n", req.method.c_str(), req.path.c_str(),
                         mode.empty() ? "" : " fail=", mode.c_str());
        }
        if (mode == "drop") {
            // Promise a body and close the connection before sending it.
            res.set_content_provider(64, "text/plain",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (mode == "close") {
            if (!ShutConnection(port, req.remote_port)) {
                std::fprintf(stderr, "devserver: cannot find the connection of %s to close\n",
                             req.path.c_str());
            }
            return;  // whatever the library writes now goes nowhere
        }
        // A plain HTTP error without the checksum frame, sent before anything is dispatched, so
        // the state stays as it was.
        if (mode == "status") {
            res.status = 503;
            res.set_content("busy", "text/plain");
            return;
        }
        // After the wait the request is handled as usual, so a save or an order takes effect even
        // if the client has given up. The wait counts towards the time check below.
        if (mode == "late") {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        if (!SignatureOk(req)) {
            std::fprintf(stderr, "devserver: bad signature on %s\n", req.path.c_str());
            res.status = 403;
            res.set_content("bad signature", "text/plain");
            return;
        }
        std::string time = req.get_param_value("time");
        auto t = JsonIntOf(time);
        // timeOffset is how far the client's clock is expected to run ahead. With an offset of 100
        // and Now() at 1000, a request time of 1105 is 5 seconds out. A missing or non-numeric
        // time is refused too.
        if (!t || std::llabs(*t - options.timeOffset - Now()) > options.allowedSkew) {
            std::fprintf(stderr, "devserver: request time out of range on %s\n", req.path.c_str());
            res.status = 403;
            res.set_content("bad time", "text/plain");
            return;
        }
        Json::Value answer;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The whole dispatch runs under the lock, so the handlers can use accounts, rankings
            // and rng freely.
            answer = Dispatch(req);
        }
        std::string body;
        // Sends the bare list as the top-level value, or an empty array if the answer has none;
        // the code member is lost.
        if (mode == "array") {
            body = WriteCompactJson(answer.isMember("list") ? answer["list"]
                                                            : Json::Value(Json::arrayValue));
        } else {
            body = WriteCompactJson(answer);
        }
        Answer(res, body, time, mode);
    }

    // Digits only, with no sign or spaces. The limit of 18 digits keeps std::stoll from
    // overflowing, since the largest int64_t has 19. "42" gives 42; "" and "-5" give none.
    static std::optional<int64_t> JsonIntOf(const std::string& text) {
        if (text.empty() || text.size() > 18) {
            return std::nullopt;
        }
        for (char c : text) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
        }
        return std::stoll(text);
    }

    // Starts an answer with its result code. Refusals made in Dispatch travel this way too, with
    // HTTP status 200.
    static Json::Value Code(int code) {
        Json::Value v(Json::objectValue);
        v["code"] = code;
        return v;
    }

    // Tests presence only: a parameter sent with an empty value counts as there.
    static bool Has(const httplib::Request& req, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (!req.has_param(name)) {
                return false;
            }
        }
        return true;
    }

    // Picks the handler by path and then by act. An act not known to zsly.php or ddl_card.php
    // falls through to the -404 at the end, while the other pages have a default of their own. The
    // caller must hold the mutex.
    Json::Value Dispatch(const httplib::Request& req) {
        const std::string& path = req.path;
        const std::string act = req.get_param_value("act");
        if (path == "/online/api/date.php") {
            return Date();
        }
        if (path == "/online/api/zsly.php") {
            if (act == "levelconfig") {
                return LevelConfig();
            }
            if (act == "verlist") {
                return VersionList(req);
            }
            if (act == "log") {
                // Kept as the raw text of the parameter, for /__dev/reports.
                reports.append(req.get_param_value("log"));
                return Code(1);
            }
        }
        if (path == "/online/api/ddl_card.php" && act == "use3") {
            return Card(req);
        }
        if (path == "/online/api/mail.php") {
            return act == "gonggao" ? Notices(req) : Mail(req);
        }
        if (path == "/online/api/gh.php") {
            Json::Value v = Code(1);
            v["list"] = Json::Value(Json::arrayValue);
            return v;
        }
        if (path == "/main/user.html") {
            return act == "reg" ? Register(req) : Login(req);
        }
        if (path == "/main/servers.html") {
            return ServerList();
        }
        if (path == "/order/order.html") {
            // Other acts are acknowledged without recording anything.
            return act == "add" ? AddOrder(req) : Code(1);
        }
        // /game/<scode>/<page>
        if (path.rfind("/game/", 0) == 0) {
            // "/game/" is six characters long. In "/game/s1/data.html" the slash is found at 8,
            // which gives scode "s1" and page "data.html".
            size_t slash = path.find('/', 6);
            if (slash != std::string::npos) {
                std::string scode = path.substr(6, slash - 6);
                std::string page = path.substr(slash + 1);
                return Game(req, scode, page, act);
            }
        }
        Json::Value v = Code(-404);
        v["msg"] = "unknown endpoint";
        return v;
    }

    // ---- account server ----------------------------------------------------

    Json::Value Login(const httplib::Request& req) {
        // Parameters are checked before the account: -5 for a missing field or a wrong lver or
        // gamecode, -1 for an unknown name, -3 for a wrong password.
        if (!Has(req, {"mname", "pass", "macode", "apkname", "sdk", "sub", "ver", "lver",
                       "gamecode", "token", "openid"}) ||
            req.get_param_value("lver") != Md5Hex(options.loginVersionText) ||
            req.get_param_value("gamecode") != "gridfable") {
            return Code(-5);
        }
        auto it = accounts.find(req.get_param_value("mname"));
        if (it == accounts.end()) {
            return Code(-1);
        }
        if (it->second.pwd != req.get_param_value("pass")) {
            return Code(-3);
        }
        // Every login replaces the token of the one before.
        it->second.token = RandomHex(rng, 24);
        Json::Value v = Code(1);
        v["t"] = it->second.token;
        // sid and scode must name an entry of servers, or Game refuses the calls the client makes
        // next.
        v["sid"] = "2";
        v["scode"] = "s2";
        v["country"] = it->second.country;
        v["continent"] = it->second.continent;
        v["qq"] = "support@localhost";
        return v;
    }

    Json::Value Register(const httplib::Request& req) {
        // Has accepts empty values, so name and password are tested for content separately. A
        // missing or empty one gives -1, a name already taken gives -2.
        if (!Has(req, {"mname", "pass", "macode", "apkname", "sdk", "sub", "ver", "gamecode",
                       "token", "openid"}) ||
            req.get_param_value("mname").empty() || req.get_param_value("pass").empty()) {
            return Code(-1);
        }
        const std::string name = req.get_param_value("mname");
        if (accounts.count(name)) {
            return Code(-2);
        }
        // The insertion comes after all checks, so a refused registration leaves no account
        // behind. Country and continent keep the defaults of Account.
        Account& a = accounts[name];
        a.pwd = req.get_param_value("pass");
        a.uid = nextUid++;
        a.token = RandomHex(rng, 24);
        Json::Value v = Code(1);
        v["t"] = a.token;
        v["country"] = a.country;
        v["continent"] = a.continent;
        return v;
    }

    Json::Value ServerList() {
        Json::Value v = Code(1);
        Json::Value list(Json::arrayValue);
        for (const auto& s : servers) {
            Json::Value e(Json::objectValue);
            e["id"] = s.id;
            e["code"] = s.code;
            e["ip"] = s.ip;
            e["name"] = "Server " + s.id;
            list.append(e);
        }
        v["list"] = list;
        return v;
    }

    // ---- game servers ------------------------------------------------------

    Json::Value Game(const httplib::Request& req, const std::string& scode, const std::string& page,
                     const std::string& act) {
        // The server code comes from the path and the address from sip; both must belong to the
        // same entry.
        auto server = std::find_if(servers.begin(), servers.end(),
                                   [&](const Server& s) { return s.code == scode; });
        if (server == servers.end() || req.get_param_value("sip") != server->ip) {
            return Code(-4);
        }
        if (page == "server.html" && act == "login") {
            auto it = accounts.find(req.get_param_value("mname"));
            if (it == accounts.end() || req.get_param_value("openid") != "adid") {
                return Code(-4);
            }
            // A new secret at each game-server login makes the previous one invalid, so an earlier
            // session's saves and loads are refused from here on.
            it->second.secret = RandomHex(rng, 16);
            Json::Value v = Code(1);
            v["uid"] = std::to_string(it->second.uid);
            // Left out until a nickname has been set, so its absence tells the client that there
            // is none.
            if (!it->second.nickname.empty()) {
                v["nickname"] = it->second.nickname;
            }
            v["secret"] = it->second.secret;
            return v;
        }
        if (page == "data.html" && act == "save4") {
            return Save(req);
        }
        if (page == "data.html" && act == "load3") {
            return Load(req);
        }
        if (page == "nickname.html") {
            return Nickname(req);
        }
        if (page == "zl.html") {
            return Rankings(req, act);
        }
        return Code(-404);
    }

    // Finds the account whose current secret the request carries. An empty stored secret is
    // refused explicitly, because a missing parameter also reads as empty and would match. The
    // pointer leads into accounts, so it is good only while the caller holds the mutex.
    Account* SignedIn(const httplib::Request& req) {
        auto it = accounts.find(req.get_param_value("mname"));
        if (it == accounts.end() || it->second.secret.empty() ||
            it->second.secret != req.get_param_value("secret")) {
            return nullptr;
        }
        return &it->second;
    }

    Json::Value Save(const httplib::Request& req) {
        Account* a = SignedIn(req);
        // savepwd is handed out by Load, so a load must come before the first save. The test for
        // empty stops a request without the password from matching an account that has none yet.
        if (!a || req.get_param_value("gamedata_pwd") != a->savepwd || a->savepwd.empty()) {
            Json::Value v = Code(-2);
            v["ver"] = "1";  // signed in elsewhere since
            return v;
        }
        auto ver = JsonIntOf(req.get_param_value("gamedata_savever"));
        // The version must rise with each save. With version 7 stored, 7 is refused and "7" sent
        // back, while 8 is accepted.
        if (!ver || *ver <= a->savever) {
            Json::Value v = Code(-2);
            v["ver"] = std::to_string(a->savever);
            return v;
        }
        const std::string blob = req.get_param_value("gamedata_data");
        // Decoded and unpacked just to check it, before any field is changed, so a refused upload
        // leaves the previous save in place.
        auto bytes = Base64Decode(blob);
        if (!bytes || !GzipDecompress(*bytes)) {
            return Code(-6);
        }
        a->blob = blob;
        a->savever = *ver;
        a->hasSave = true;
        return Code(1);
    }

    Json::Value Load(const httplib::Request& req) {
        Account* a = SignedIn(req);
        if (!a) {
            return Code(-2);
        }
        // Issued once and kept for later loads. Another login changes the secret, not this.
        if (a->savepwd.empty()) {
            a->savepwd = RandomHex(rng, 12);
        }
        // The password goes out even without a save, because the client needs it to make its first
        // one.
        if (!a->hasSave) {
            Json::Value v = Code(-1);
            v["gamedata_pwd"] = a->savepwd;
            return v;
        }
        Json::Value v = Code(1);
        // A number here, whereas Save reports versions as strings.
        v["gamedata_savever"] = static_cast<Json::Int64>(a->savever);
        v["gamedata_pwd"] = a->savepwd;
        v["gamedata_data"] = a->blob;
        return v;
    }

    Json::Value Nickname(const httplib::Request& req) {
        auto it = accounts.find(req.get_param_value("uname"));
        if (it == accounts.end()) {
            return Code(-2);
        }
        const std::string nickname = req.get_param_value("nickname");
        for (const auto& [name, a] : accounts) {
            // The player's own account is skipped, so sending the same nickname again succeeds.
            if (name != it->first && a.nickname == nickname) {
                return Code(-1);
            }
        }
        it->second.nickname = nickname;
        return Code(1);
    }

    Json::Value Rankings(const httplib::Request& req, const std::string& act) {
        // A board is chosen by pmtype and scode together.
        const std::string board =
            req.get_param_value("pmtype") + "|" + req.get_param_value("scode");
        if (act == "uploadpm") {
            auto ceng = JsonIntOf(req.get_param_value("ceng"));
            if (!ceng || req.get_param_value("end").empty()) {
                return Code(-1);
            }
            auto& list = rankings[board];
            Ranked entry{req.get_param_value("nickname"), req.get_param_value("country"),
                         req.get_param_value("continent"), *ceng};
            // One row per nickname and board. A repeated upload keeps the better result: 40
            // followed by 35 stays 40. Country and continent stay as first uploaded.
            auto same = std::find_if(list.begin(), list.end(),
                                     [&](const Ranked& r) { return r.nickname == entry.nickname; });
            if (same == list.end()) {
                list.push_back(entry);
            } else {
                same->ceng = std::max(same->ceng, entry.ceng);
            }
            return Code(1);
        }
        if (act == "getpm" || act == "getpmhist") {
            const std::string country = req.get_param_value("country");
            const std::string continent = req.get_param_value("continent");
            // Sorted as a copy, so the stored board keeps its upload order. Asking for an unknown
            // board creates an empty one.
            std::vector<Ranked> list = rankings[board];
            // Highest first; the stable sort leaves equal results in the order they were first
            // uploaded.
            std::stable_sort(list.begin(), list.end(),
                             [](const Ranked& a, const Ranked& b) { return a.ceng > b.ceng; });
            Json::Value v = Code(1);
            Json::Value out(Json::arrayValue);
            int64_t sum = 0;
            for (const auto& r : list) {
                // An empty filter lets every row through; if both are given, a row must match
                // both.
                if ((!country.empty() && r.country != country) ||
                    (!continent.empty() && r.continent != continent)) {
                    continue;
                }
                Json::Value e(Json::objectValue);
                e["nickname"] = r.nickname;
                e["ceng"] = static_cast<Json::Int64>(r.ceng);
                out.append(e);
                // Adds up the rows that passed the filters, not the whole board.
                sum += r.ceng;
            }
            v["list"] = out;
            if (req.get_param_value("needsum") == "1") {
                v["sum"] = static_cast<Json::Int64>(sum);
            }
            return v;
        }
        Json::Value v = Code(1);
        v["list"] = Json::Value(Json::arrayValue);
        return v;
    }

    // ---- API server --------------------------------------------------------

    Json::Value Date() {
        int64_t now = Now();
        // The next midnight in UTC. For now = 90000 the day number is 1 and the result is 172800;
        // exactly at midnight it is the following one.
        int64_t dayEnd = (now / 86400 + 1) * 86400;
        // 1970-01-01 was a Thursday; weeks end on Monday 00:00 UTC.
        int64_t days = now / 86400;
        // Day 0 is a Thursday: (0 + 3) % 7 = 3, so 7 - 3 = 4 days remain, and day 4 is a Monday.
        int64_t toMonday = (7 - ((days + 3) % 7)) % 7;
        // On a Monday toMonday is 0 and a full week is added, so the end of the week lies in the
        // future: day 4 gives day 11.
        int64_t weekEnd = (days + (toMonday == 0 ? 7 : toMonday)) * 86400;
        Json::Value v = Code(1);
        v["systime"] = static_cast<Json::Int64>(now);
        v["dend"] = static_cast<Json::Int64>(dayEnd);
        v["wend"] = static_cast<Json::Int64>(weekEnd);
        return v;
    }

    Json::Value LevelConfig() {
        // The list is sent whatever the code is, so a client has to look at the code before using
        // it.
        Json::Value v = Code(levelConfigCode);
        v["ver"] = "3";
        Json::Value list(Json::arrayValue);
        // The server's order: positions 1 to 70, mostly the level of the same
        // number, with level 90 (reached only through a server order) last.
        for (int id = 1; id <= 70; ++id) {
            Json::Value e(Json::objectValue);
            e["id"] = id;
            e["lvid"] = id == 70 ? 90 : id;
            // A second order that differs from lvid at positions 2 and 3, which are swapped.
            e["lvid2"] = id == 70 ? 90 : id == 2 ? 3 : id == 3 ? 2 : id;
            list.append(e);
        }
        v["list"] = list;
        return v;
    }

    Json::Value VersionList(const httplib::Request& req) {
        Json::Value v = Code(1);
        Json::Value list(Json::arrayValue);
        Json::Value e(Json::objectValue);
        e["ver"] = "1.0.1";
        e["pname"] = req.get_param_value("pname");
        // A relative address, served by the /static/ route from testFile.
        e["url"] = "static/testfile.bin";
        list.append(e);
        v["list"] = list;
        return v;
    }

    Json::Value Card(const httplib::Request& req) {
        const std::string code = req.get_param_value("code");
        if (code == "TWBANNED") {
            return Code(-2);
        }
        // Both codes answer success, but TWWRONGCID returns "0" in place of the cid the client
        // sent, so the client can detect the mismatch only by comparing them.
        if (code == "TWGIFT" || code == "TWWRONGCID") {
            Json::Value v = Code(1);
            v["cid"] = code == "TWGIFT" ? req.get_param_value("cid") : "0";
            v["reward"] = 100;
            return v;
        }
        return Code(-4);
    }

    Json::Value Mail(const httplib::Request& req) {
        // A missing or malformed lasttime counts as 0 and gets the mail; from 1 on the list is
        // empty.
        auto last = JsonIntOf(req.get_param_value("lasttime")).value_or(0);
        Json::Value v = Code(1);
        Json::Value list(Json::arrayValue);
        if (last < 1) {
            Json::Value m(Json::objectValue);
            m["id"] = 1;
            m["title"] = "Welcome";
            m["content"] = "Thanks for playing.";
            m["to"] = req.get_param_value("userid");
            list.append(m);
        }
        v["list"] = list;
        return v;
    }

    Json::Value Notices(const httplib::Request& req) {
        // The same rule as in Mail: the notice is sent until lasttime reaches 1.
        auto last = JsonIntOf(req.get_param_value("lasttime")).value_or(0);
        Json::Value v = Code(1);
        Json::Value list(Json::arrayValue);
        if (last < 1) {
            Json::Value m(Json::objectValue);
            m["id"] = 1;
            m["title"] = "Notice";
            m["content"] = "The development server is running.";
            list.append(m);
        }
        v["list"] = list;
        return v;
    }

    Json::Value AddOrder(const httplib::Request& req) {
        const std::string ext = req.get_param_value("ext");
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            // Splits at each "||" and keeps empty pieces, so the positions of later fields do not
            // shift: "a||||b" gives "a", "" and "b".
            size_t at = ext.find("||", start);
            fields.push_back(
                ext.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) {
                break;
            }
            start = at + 2;
        }
        // Nine fields means exactly eight separators.
        if (fields.size() != 9) {
            return Code(-6);
        }
        // The seventh field identifies the order. Sending it again gives -1 and records nothing,
        // so a repeated upload can be told from a new one.
        if (orders.count(fields[6])) {
            return Code(-1);
        }
        orders[fields[6]] = true;
        return Code(1);
    }

    // ---- routes ------------------------------------------------------------

    void Routes() {
        // Capturing this is sound because Impl owns the server that holds the handler.
        auto api = [this](const httplib::Request& req, httplib::Response& res) { Api(req, res); };
        server.Post(R"(/(online|main|order|game)/.*)", api);

        server.Get(R"(/static/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            if (name == "ping") {
                res.set_content("ok", "text/plain");
            } else if (name == "testfile.bin") {
                // The whole file is given to the library, which cuts out the part a Range header
                // asks for. It does not change after construction, so no lock is needed.
                res.set_content(testFile, "application/octet-stream");
            } else {
                res.status = 404;
                res.set_content("not found", "text/plain");
            }
        });

        server.Post("/__dev/fail", [this](const httplib::Request& req, httplib::Response& res) {
            // The count stays 1 if the parameter is missing or not a number. The entry goes behind
            // those already planned, and an earlier one that matches the same path is used up
            // first.
            Failure f{req.get_param_value("mode"), req.get_param_value("path"), 1};
            if (auto n = JsonIntOf(req.get_param_value("count"))) {
                f.count = static_cast<int>(*n);
            }
            std::lock_guard<std::mutex> lock(mutex);
            failures.push_back(f);
            res.set_content("ok", "text/plain");
        });
        server.Post("/__dev/reset", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            // Accounts take their secrets and saves with them, so clients must register again.
            // Failures not yet used are dropped as well.
            accounts.clear();
            failures.clear();
            requests = Json::Value(Json::arrayValue);
            reports = Json::Value(Json::arrayValue);
            rankings.clear();
            orders.clear();
            levelConfigCode = 1;
            res.set_content("ok", "text/plain");
        });
        server.Post("/__dev/levelconfig",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        std::lock_guard<std::mutex> lock(mutex);
                        std::string code = req.get_param_value("code");
                        // An empty code restores success. atoi accepts negative codes and turns
                        // text that is not a number into 0.
                        levelConfigCode = code.empty() ? 1 : std::atoi(code.c_str());
                        res.set_content("ok", "text/plain");
                    });
        server.Post("/__dev/corruptsave",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        std::lock_guard<std::mutex> lock(mutex);
                        auto it = accounts.find(req.get_param_value("user"));
                        // Without a save there is nothing to spoil, hence the 404. Otherwise just
                        // the blob changes; the version and password stay, so Load still answers
                        // success and the damage shows when the client unpacks the data.
                        if (it == accounts.end() || !it->second.hasSave) {
                            res.status = 404;
                            return;
                        }
                        // Valid Base64 whose bytes are not a gzip member.
                        it->second.blob = "bm90IGd6aXAgZGF0YQ==";
                        res.set_content("ok", "text/plain");
                    });
        server.Get("/__dev/requests", [this](const httplib::Request&, httplib::Response& res) {
            // Reading does not clear the list; that takes a reset.
            std::lock_guard<std::mutex> lock(mutex);
            res.set_content(WriteCompactJson(requests), "application/json");
        });
        server.Get("/__dev/reports", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            res.set_content(WriteCompactJson(reports), "application/json");
        });
        server.Get("/__dev/saves", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            Json::Value out(Json::objectValue);
            for (const auto& [name, a] : accounts) {
                Json::Value e(Json::objectValue);
                e["savever"] = static_cast<Json::Int64>(a.savever);
                e["savepwd"] = a.savepwd;
                e["blob"] = a.blob;
                e["hasSave"] = a.hasSave;
                out[name] = e;
            }
            res.set_content(WriteCompactJson(out), "application/json");
        });
    }
};

// Impl's constructor registers the routes, but no port is opened until Bind.
DevServer::DevServer(DevServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

// Stop does not wait for Listen to return, so the thread running it must have left Listen before
// the object is gone.
DevServer::~DevServer() {
    Stop();
}

namespace {
/// The library listens with a queue of 5 connections, so a burst of parallel
/// requests loses connection attempts (each costs the client a second). Find
/// the listening socket on `port` and give it a longer queue.
void WidenAcceptQueue(int port) {
    for (int fd = 3; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof(listening);
        // SO_ACCEPTCONN singles out listening sockets; accepted connections share the same local
        // port and must be left alone.
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) {
            continue;
        }
        sockaddr_in addr{};
        socklen_t len = sizeof(addr);
        // Calling listen again on a socket that already listens just changes the length of its
        // queue. The system may cap the 256 at its own limit.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
            addr.sin_family == AF_INET && ntohs(addr.sin_port) == port) {
            ::listen(fd, 256);
        }
    }
}
}  // namespace

// Binds to the loopback address, so other machines cannot connect. Port 0 lets the system choose
// one. Returns the bound port, or -1 on failure.
int DevServer::Bind(int port) {
    // Address reuse only: the library's default also shares the port with any
    // other server bound to it, so a second server would split the requests
    // with the first instead of reporting the port as taken.
    impl_->server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    int bound = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                          : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound > 0) {
        // Needed before the first request, because ShutConnection finds connections by this port.
        impl_->port = bound;
        // The library starts listening as part of binding, so the socket can already be found
        // here.
        WidenAcceptQueue(bound);
    }
    return bound;
}

// Blocks the calling thread while requests are served. Call it after Bind has returned a port.
void DevServer::Listen() {
    impl_->server.listen_after_bind();
}

void DevServer::Stop() {
    // Does nothing unless the server is running, so calling it twice, or from the destructor after
    // an earlier stop, is harmless.
    if (impl_ && impl_->server.is_running()) {
        impl_->server.stop();
    }
}

}  // namespace tw

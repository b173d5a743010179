// The monkey's stand-in for the game's servers (see MonkeyServer.h).

#include "app/MonkeyServer.h"

#include <json/value.h>

#include "data/LevelOrder.h"
#include "net/Crypto.h"
#include "net/Network.h"
#include "net/Signing.h"

namespace tw {

namespace {

/// The value of a query parameter of a URL ("" when it has none).
std::string QueryValue(const std::string& url, const std::string& name) {
    const size_t query = url.find('?');
    if (query == std::string::npos) {
        return {};
    }
    // Walks the pairs between '&' signs and returns the first match, so "x?act=login&time=5" gives
    // "login" for act. Pairs without '=' are skipped, and a value that cannot be unescaped reads
    // as "".
    size_t at = query + 1;
    while (at < url.size()) {
        size_t end = url.find('&', at);
        if (end == std::string::npos) {
            // The last pair has no '&' after it; ending at the URL's size puts the next start past
            // the end, which stops the loop.
            end = url.size();
        }
        const std::string pair = url.substr(at, end - at);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos && pair.substr(0, eq) == name) {
            return UrlUnescape(pair.substr(eq + 1)).value_or("");
        }
        at = end + 1;
    }
    return {};
}

// The first field of that name wins; a missing field and an empty one both give "".
std::string FormValue(const HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.form) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// Reads the leading digits and stops at the first other character: "12a" gives 12, while "" and
// "-5" give 0.
int64_t ToNumber(const std::string& text) {
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

// Installs a handler that holds this object's address, so the object must stay in place while it
// is registered. The server has its own generator, so its draws do not disturb the monkey's.
MonkeyServer::MonkeyServer(uint64_t seed) : rng_(seed ^ 0x5e7e7u) {
    HttpTransport::SetLocalServer([this](const HttpRequest& request) { return Answer(request); });
}

// Takes the handler out again, since it would otherwise call into a destroyed object.
MonkeyServer::~MonkeyServer() {
    HttpTransport::SetLocalServer({});
}

const char* MonkeyServer::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Up:
            return "up";
        case Mode::Down:
            return "down";
        case Mode::Slow:
            return "slow";
        case Mode::Broken:
            return "broken";
    }
    return "?";
}

// Does nothing until the current mood has run out. The first call at time 0 or later already
// rolls, because nextChange_ starts at 0.
void MonkeyServer::Update(double gameSeconds) {
    if (gameSeconds < nextChange_) {
        return;
    }
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
    // The limits are cumulative: 45 in 100 up, 20 down, 17 slow and 18 broken. The same mode can
    // come up twice running.
    mode_ = roll < 45 ? Mode::Up : roll < 65 ? Mode::Down : roll < 82 ? Mode::Slow : Mode::Broken;
    nextChange_ = gameSeconds + std::uniform_real_distribution<double>(2, 12)(rng_);
}

// Runs in a fixed order: the mode sets the delay, Body does the server's work, then damage and
// signing follow. Requests that fail for lack of a connection or by time-out return before Body,
// so they register no account and store no save. A broken answer comes after Body, so the change
// was made although the game may not learn of it.
LocalAnswer MonkeyServer::Answer(const HttpRequest& request) {
    ++requests_;
    const std::string act = QueryValue(request.url, "act");
    LocalAnswer answer;
    auto pick = [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    // Frames the request's time-out allows (the transport counts steps, one a frame).
    const int timeoutSteps =
        request.timeoutMs > 0 ? static_cast<int>(request.timeoutMs * 60 / 1000) : 1 << 20;
    switch (mode_) {
        case Mode::Down:
            answer.steps = pick(0, 2);
            answer.result.networkError = true;
            answer.result.error = "Could not connect to server";
            return answer;
        case Mode::Slow:
            answer.steps = pick(10, 120);
            // With a time-out of 1000 ms the limit is 60 steps, so a draw of 90 becomes a time-out
            // at step 60. A request without a time-out gets a limit far above 120 and is answered.
            if (answer.steps > timeoutSteps) {
                answer.steps = timeoutSteps;
                answer.result.networkError = true;
                answer.result.error = "Timeout was reached";
                return answer;
            }
            break;
        case Mode::Up:
        case Mode::Broken:
            answer.steps = pick(0, 3);
            break;
    }
    std::string body = Body(request, act);
    // An empty body means that no route matched, so a real answer from Body must not be empty.
    if (body.empty()) {
        answer.result.httpError = true;
        answer.result.status = 404;
        answer.result.error = "HTTP status 404";
        return answer;
    }
    const bool connectivity = act.empty() && request.method != "POST";
    // Even a broken server leaves about 30 in 100 bodies whole here; of the rest, one in ten
    // becomes a 503 and the others are garbled.
    if (mode_ == Mode::Broken && pick(0, 99) < 70) {
        if (pick(0, 9) == 0) {
            answer.result.httpError = true;
            answer.result.status = 503;
            answer.result.error = "HTTP status 503";
            return answer;
        }
        // The garbled body goes on to be signed, so it can arrive with a matching checksum and
        // reach the code that parses it.
        body = Broken(body);
    }
    answer.result.status = 200;
    if (connectivity) {
        return answer;  // the connectivity check only looks at the status
    }
    const Config& config = Network::Instance().config();
    // The answer is signed with the time the request carried; a missing time counts as 0.
    const int64_t time = ToNumber(QueryValue(request.url, "time"));
    // This roll is separate from the one above, so an answer can have both a garbled body and a
    // spoiled signature.
    if (mode_ == Mode::Broken && pick(0, 3) == 0) {
        // What a meddling network leaves of a signed answer.
        switch (pick(0, 3)) {
            case 0:
                // A checksum of the body alone, made without the time and the key that MakeAnswer
                // is given.
                answer.result.body = body + "|&&|" + Network::md5(body);
                break;
            case 1:
                answer.result.body = body;
                break;
            case 2:
                answer.result.body = "|&&|" + body + "|&&|";
                break;
            default:
                // Properly made, but for a time one later than the request's.
                answer.result.body = MakeAnswer(body, time + 1, config.Key);
                break;
        }
        return answer;
    }
    answer.result.body = MakeAnswer(body, time, config.Key);
    return answer;
}

// Routes by the end of the path and the act, so host and leading folders do not matter. The checks
// run from top to bottom, and the general ones at the end catch what the specific ones leave.
std::string MonkeyServer::Body(const HttpRequest& request, const std::string& act) {
    const std::string path = UrlPath(request.url);
    auto ends = [&path](const std::string& tail) {
        return path.size() >= tail.size() &&
               path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    const std::string user = QueryValue(request.url, "mname");
    if (ends("/user.html") && act == "login") {
        // An account must be registered with this object first; the set starts empty and lasts as
        // long as the object.
        if (!accounts_.count(user)) {
            return "{'code':-1}";
        }
        return "{'code':1,'t':'token-" + user +
               "','sid':'1','scode':'s1','country':'DE','continent':'EU','qq':'help'}";
    }
    if (ends("/user.html") && act == "reg") {
        if (accounts_.count(user)) {
            return "{'code':-2}";
        }
        accounts_.insert(user);
        return "{'code':1,'t':'token-" + user + "','country':'DE','continent':'EU'}";
    }
    if (ends("/servers.html")) {
        return "{'list':[{'code':'s1','ip':'10.0.0.1','id':'1'},{'code':'s2','ip':'10.0.0.2','id':'"
               "2'}]}";
    }
    if (ends("/server.html") && act == "login") {
        return "{'code':1,'uid':'1057','nickname':'monkey','secret':'secret-1057'}";
    }
    if (ends("/data.html") && act == "load3") {
        // With nothing saved the code is -1, but the password is still sent.
        if (savedBlob_.empty()) {
            return "{'code':-1,'gamedata_pwd':'save-pwd'}";
        }
        return "{'code':1,'gamedata_savever':" + std::to_string(savever_) +
               ",'gamedata_pwd':'save-pwd','gamedata_data':'" + savedBlob_ + "'}";
    }
    if (ends("/data.html") && act == "save4") {
        // There is one save for all accounts, and each upload replaces it without comparing
        // versions. An empty upload reads as no save at the next load.
        savedBlob_ = FormValue(request, "gamedata_data");
        savever_ = static_cast<int>(ToNumber(QueryValue(request.url, "gamedata_savever")));
        return "{'code':1}";
    }
    if (ends("/date.php")) {
        // Takes the configured offset back out of the request's time, so the date follows the
        // game's clock and not the machine's.
        const int64_t now =
            ToNumber(QueryValue(request.url, "time")) - Network::Instance().config().timeOffset;
        // The next midnight in UTC, strictly later than now: 100000 is in day 1 and gives 172800.
        const int64_t dayEnd = (now / 86400 + 1) * 86400;
        // Day 0 was a Thursday, and adding 4 makes the weeks turn at the start of Sunday. For
        // 100000, (1 + 4) / 7 is 0, so the end is 7 - 4 = 3 days, or 259200.
        const int64_t weekEnd = ((now / 86400 + 4) / 7 + 1) * 7 * 86400 - 4 * 86400;
        return "{'systime':" + std::to_string(now) + ",'dend':" + std::to_string(dayEnd) +
               ",'wend':" + std::to_string(weekEnd) + "}";
    }
    if (act == "levelconfig") {
        const int roll = std::uniform_int_distribution<int>(0, 9)(rng_);
        if (roll < 3) {
            return "{'code':0}";  // no order of its own: the game uses the built-in one
        }
        // Now and then an order of its own with odd entries, from a server that works.
        return LevelConfigBody(mode_ == Mode::Broken || roll >= 7);
    }
    if (act == "log" || act == "verlist" || act == "check" || act == "gonggao" || act == "use3" ||
        act == "add") {
        return "{'code':1,'list':[]}";
    }
    if (act.empty() && request.method != "POST") {
        return "ok";  // the connectivity check
    }
    // No route matched; Answer turns this into a 404.
    return {};
}

// Starts from the built-in orders, so the plain list matches what the game has itself. The odd
// variant adds faults to that list instead of replacing it.
std::string MonkeyServer::LevelConfigBody(bool odd) {
    LevelOrder::Order male;
    LevelOrder::Order female;
    LevelOrder::AddBuiltIn(male, 1, false);
    LevelOrder::AddBuiltIn(female, 2, false);
    Json::Value list(Json::arrayValue);
    for (const auto& [position, level] : male) {
        Json::Value item;
        item["id"] = position;
        item["lvid"] = level;
        // The count check comes first because operator[] would insert a missing position; such a
        // position takes the first order's level.
        item["lvid2"] = female.count(position) ? female[position] : level;
        list.append(item);
    }
    if (odd) {
        // Orders a faulty server might send: a gap, a repeat, numbers that are no
        // whole positions, a level the game has no screen for, members as text.
        auto pick = [this](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng_);
        };
        // Adds one to four faulty entries behind the sound ones, so a repeated position appears
        // later in the list than the original.
        for (int i = pick(1, 4); i > 0; --i) {
            Json::Value item;
            switch (pick(0, 6)) {
                case 0:
                    item["id"] = pick(1, 80);
                    item["lvid"] = 90;
                    item["lvid2"] = 90;
                    break;
                case 1:
                    item["id"] = -pick(0, 3);
                    item["lvid"] = 1;
                    item["lvid2"] = 1;
                    break;
                case 2:
                    item["id"] = pick(1, 80) + 0.5;
                    item["lvid"] = 6;
                    item["lvid2"] = 6;
                    break;
                case 3:
                    item["id"] = pick(71, 200);
                    item["lvid"] = 999;
                    item["lvid2"] = 0;
                    break;
                case 4:
                    // Text in place of numbers, and lvid2 left out.
                    item["id"] = "3";
                    item["lvid"] = "5";
                    break;
                case 5:
                    item["id"] = 1e300;
                    item["lvid"] = -1e300;
                    item["lvid2"] = 1e-300;
                    break;
                default:
                    item = Json::Value("not an item");
                    break;
            }
            list.append(item);
        }
        // Keeps every second entry, so 1, 2, 3, 4, 5 becomes 1, 3, 5. The odd entries are already
        // in the list and may be dropped too.
        if (pick(0, 3) == 0 && list.size() > 3) {
            Json::Value cut(Json::arrayValue);
            for (Json::ArrayIndex i = 0; i < list.size(); i += 2) cut.append(list[i]);
            list = cut;
        }
    }
    Json::Value answer;
    answer["code"] = 1;
    answer["ver"] = odd ? "odd" : "3";
    answer["list"] = list;
    return WriteCompactJson(answer);
}

// Eight kinds of damage, equally likely. Only the one that cuts the text in half uses the real
// body; the others replace it.
std::string MonkeyServer::Broken(const std::string& body) {
    auto pick = [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    switch (pick(0, 7)) {
        case 0:
            return "<html>502 Bad Gateway</html>";
        case 1:
            return "[1,2,3]";
        case 2:
            return body.substr(0, body.size() / 2);
        case 3:
            // Multiples of 7 from -63 to 63, 0 included.
            return "{'code':" + std::to_string(pick(-9, 9) * 7) + "}";
        case 4:
            return "{'code':'1','list':'none','uid':[],'secret':{},'systime':'soon',"
                   "'gamedata_data':'%%%','gamedata_savever':'x','t':1}";
        case 5:
            // Brackets nested 2000 deep, to try the parser's depth handling.
            return std::string(2000, '[') + std::string(2000, ']');
        case 6:
            return "{'code':1,'systime':-1,'dend':1e300,'wend':-1e300,'list':[{'code':1}]}";
        default:
            return "{}";
    }
}

}  // namespace tw

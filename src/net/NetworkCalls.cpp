// Account, server list, game-server login, cloud save and load, server time,
// level configuration, version list and pay orders.
//
// Answers that failed the check (the transport succeeded without an object)
// and codes a call does not know end in (false, error object Unknown), so a
// caller always hears back exactly once.

#include <spdlog/spdlog.h>

#include "net/Network.h"
#include "net/SaveBlob.h"

namespace tw {

namespace {

// The object test comes first because jsoncpp refuses member access on arrays and strings. A
// missing or non-integer code gives nullopt, which equals no number, so callers can compare the
// result with 1 or -1 directly.
std::optional<int64_t> CodeOf(const Json::Value& answer) {
    return answer.isObject() ? JsonInt(answer["code"]) : std::nullopt;
}

/// Sends (false, Unknown) for an answer that is missing or has an unknown code.
void Unanswered(const Network::Callback& callback, const char* call, const Json::Value& answer) {
    // A null answer was already logged by Http_to_JObject, so a line is written here only for an
    // object whose code the call does not handle.
    if (answer.isObject()) {
        spdlog::warn("{}: unexpected answer code {}", call, JsonText(answer["code"]));
    }
    if (callback) {
        callback(false, Network::error_msg(ErrorCode::Unknown));
    }
}

/// An integer member of an answer object; false when missing or not a whole number.
bool ReadInt(const Json::Value& answer, const char* name, int64_t& out) {
    if (!answer.isObject()) {
        return false;
    }
    // Takes 86400 and "86400" alike, as JsonInt reads decimal text too. On failure the caller's
    // variable keeps its old value.
    auto value = JsonInt(answer[name]);
    if (!value) {
        return false;
    }
    out = *value;
    return true;
}

// Invoking an empty std::function would throw, so callers may pass no callback. Returning void
// lets the answer lambdas leave with "return Call(...)".
void Call(const Network::Callback& callback, bool ok, const Json::Value& result) {
    if (callback) {
        callback(ok, result);
    }
}

}  // namespace

void Network::Login(const std::string& uname, const std::string& pwd, Callback callback) {
    if (pwd.empty()) {
        spdlog::warn("密码不能为空");
        return;
    }
    // Read once and used both in the signed form and in the answer check; a second reading could
    // fall into the next second and no longer match what was sent.
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"mname", uname},
              {"pass", pwd},
              {"macode", uname},
              {"apkname", config_.appId},
              {"sdk", "2"},
              {"sub", "123"},
              {"ver", config_.appVersion},
              {"lver", md5(config_.loginVersionText)},
              {"gamecode", "gridfable"},
              {"token", ""},
              {"openid", uname}};
    // The whole form travels in the URL and the body stays empty. The lambda copies the name and
    // password because the answer comes in a later frame, when the caller's strings may be gone.
    Post(config_.loginurl + Form_to_Http(form), time, 5, {},
         [this, uname, pwd, callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, answer);
             }
             if (!answer.isObject()) {
                 return Unanswered(callback, "Login", answer);
             }
             // With code -1 the token and userdata stay as they were, yet the answer still goes
             // out with ok true, so the caller has to read the code itself.
             if (CodeOf(answer) != -1) {
                 token = JsonText(answer["t"]);
                 userdata.sid = JsonText(answer["sid"]);
                 userdata.scode = JsonText(answer["scode"]);
                 userdata.country = JsonText(answer["country"]);
                 userdata.continent = JsonText(answer["continent"]);
                 userdata.username = uname;
                 userdata.pwd = pwd;
                 // Without "qq" the earlier contact text is kept, while the members above are
                 // overwritten, with empty text when the answer lacks them.
                 if (answer.isMember("qq")) {
                     userdata.kf = JsonText(answer["qq"]);
                 }
             }
             Call(callback, true, answer);
         });
}

// Works like Login, but the server and its id are not taken from the answer: a new account starts
// on fixed values. Codes -1 and -2 are logged, change no state and still reach the caller with ok
// true.
void Network::Register(const std::string& uname, const std::string& pwd, Callback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"mname", uname},
              {"pass", pwd},
              {"macode", uname},
              {"apkname", config_.appId},
              {"sdk", "2"},
              {"sub", "123"},
              {"ver", config_.appVersion},
              {"gamecode", "gridfable"},
              {"token", ""},
              {"openid", uname}};
    Post(config_.regurl + Form_to_Http(form), time, 5, {},
         [this, uname, pwd, callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, answer);
             }
             if (!answer.isObject()) {
                 return Unanswered(callback, "Register", answer);
             }
             auto code = CodeOf(answer);
             if (code == -2) {
                 spdlog::warn("帐号已存在");
             } else if (code == -1) {
                 spdlog::warn("数据错误，注册失败");
             } else {
                 token = JsonText(answer["t"]);
                 userdata.username = uname;
                 userdata.pwd = pwd;
                 userdata.country = JsonText(answer["country"]);
                 userdata.continent = JsonText(answer["continent"]);
                 // "s1" is also the text Login_Server looks for in the server URL, so a server
                 // login with an empty argument right after registering leaves that URL as
                 // configured.
                 userdata.sid = "1";
                 userdata.scode = "s1";
             }
             Call(callback, true, answer);
         });
}

void Network::GetServerList(Callback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"macode", userdata.username},
              {"apkname", config_.appId},
              {"sdk", "2"},
              {"sub", "123"},
              {"ver", config_.appVersion},
              {"gamecode", "gridfable"},
              {"pid", std::to_string(config_.platform)},
              {"pkgver", config_.appVersion}};
    Post(config_.serlisturl + Form_to_Http(form), time, 5, {},
         [this, callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, answer);
             }
             if (!answer.isObject()) {
                 return Unanswered(callback, "GetServerList", answer);
             }
             // Any object answer turns server_list into an array, if need be an empty one.
             // Login_Server relies on this: null there means that no list has arrived yet. A
             // failed request leaves the previous list in place.
             if (answer["list"].isArray()) {
                 server_list = answer["list"];
             } else {
                 spdlog::warn("GetServerList: the answer has no server list");
                 server_list = Json::Value(Json::arrayValue);
             }
             Call(callback, true, answer);
         });
}

// Picks the game server, then logs in to it. GetServerList must have answered before. The URL
// parts set here are used by the later calls that go through GameUrl, such as SaveData, LoadData
// and SetNickname.
void Network::Login_Server(const std::string& scodeArg, Callback callback) {
    std::string scode = scodeArg.empty() ? userdata.scode : scodeArg;
    // Starts from the configured URL rather than the current one, so the "s1" to replace is still
    // there after an earlier switch. With scode "s3", "game/s1/" becomes "game/s3/".
    cur_serverurl = config_.serverUrl;
    if (size_t at = cur_serverurl.find("s1"); at != std::string::npos) {
        cur_serverurl.replace(at, 2, scode);
    }
    // An empty array passes this test and the request is still sent; only a list that never
    // arrived stops the call.
    if (server_list.isNull()) {
        return Call(callback, false, error_msg(ErrorCode::Empty));
    }
    if (server_list.isArray()) {
        // The first entry with a matching code wins. Without a match, serip, paramsip and sid keep
        // their earlier values.
        for (const Json::Value& server : server_list) {
            if (server.isObject() && JsonText(server["code"]) == scode) {
                userdata.serip = JsonText(server["ip"]);
                // Must be set before the Post below, since GameUrl puts it between the path and
                // the signed form.
                userdata.paramsip = "&sip=" + userdata.serip;
                userdata.sid = JsonText(server["id"]);
                break;
            }
        }
    }
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"mname", userdata.username},
              {"apkname", config_.appId},
              {"openid", "adid"}};
    Post(GameUrl(ServerConfig::serloginurl) + Form_to_Http(form), time, 5, {},
         [this, scode, callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, answer);
             }
             // 0 has no case of its own, so a null answer or one without a usable code falls to
             // the default branch and ends as Unknown.
             switch (CodeOf(answer).value_or(0)) {
                 case 1:
                     // Stored only once the server has accepted the login, so a refused one leaves
                     // the previous scode for the next call with an empty argument.
                     userdata.scode = scode;
                     // The server's number is prefixed with the scode: "s3" and 1042 give
                     // "s31042". GetServerTime sends this combined form.
                     userdata.uid = scode + JsonText(answer["uid"]);
                     if (answer.isMember("nickname")) {
                         userdata.nickname = JsonText(answer["nickname"]);
                     }
                     // SaveData and LoadData send this secret, so both need a successful server
                     // login first.
                     userdata.secret = JsonText(answer["secret"]);
                     return Call(callback, true, answer);
                 // Server codes and ErrorCode use the same small numbers for different things,
                 // hence the translation: -1 from the server becomes Busy, which is -5, while -1
                 // in ErrorCode means NoNetwork.
                 case -1:
                     return Call(callback, false, error_msg(ErrorCode::Busy));
                 case -2:
                     return Call(callback, false, error_msg(ErrorCode::Fail));
                 case -3:
                     return Call(callback, false, error_msg(ErrorCode::Ban));
                 case -4:
                     return Call(callback, false, error_msg(ErrorCode::NotExist));
                 default:
                     return Unanswered(callback, "Login_Server", answer);
             }
         });
}

void Network::SaveData(const Json::Value& playerdata, Callback callback) {
    // Counts calls, not attempts: the form is built once, so a save that goes from 7 to 8 carries
    // 8 on its retries too. A failed save does not take the number back.
    userdata.savever += 1;
    std::string blob = EncodeSaveBlob(playerdata);
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"secret", userdata.secret},
              {"mname", userdata.username},
              {"gamedata_data", blob},
              {"gamedata_skill", ""},
              {"gamedata_mer", ""},
              {"gamedata_bag", ""},
              {"gamedata_bag2", ""},
              {"gamedata_savever", std::to_string(userdata.savever)},
              {"gamedata_pid", std::to_string(config_.platform)},
              {"gamedata_pwd", userdata.savepwd}};
    // The blob is part of the form given to the signing and is named in its filter; the body
    // carries the same string, so the two must not be encoded separately.
    Form body{{"gamedata_data", blob}};
    Post(GameUrl(ServerConfig::savedataurl) + Form_to_Http(form, {"gamedata_data"}), time, 5,
         std::move(body), [callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, answer);
             }
             auto code = CodeOf(answer);
             if (code == 1) {
                 return Call(callback, true, answer);
             }
             if (code == -2) {
                 // JsonText makes a numeric 1 and the text "1" equal, and a missing "ver" empty.
                 // Any other version leaves this block and is reported as Unknown.
                 std::string ver = JsonText(answer["ver"]);
                 if (ver.empty() || ver == "1") {
                     return Call(callback, false, error_msg(ErrorCode::Resubmit));
                 }
             }
             Unanswered(callback, "SaveData", answer);
         });
}

void Network::LoadData(LoadCallback callback) {
    // Does for LoadCallback what Call does for the plain callback, whose signature has no place
    // for the record.
    auto reply = [callback](bool ok, const Json::Value& result, const Json::Value* record) {
        if (callback) {
            callback(ok, result, record);
        }
    };
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"secret", userdata.secret},
              {"mname", userdata.username},
              {"pwd", userdata.savepwd}};
    Post(GameUrl(ServerConfig::loaddataurl) + Form_to_Http(form), time, 5, {},
         [this, reply](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return reply(false, answer, nullptr);
             }
             auto code = CodeOf(answer);
             if (code == 1) {
                 // The next save continues from the server's number: after loading 7, SaveData
                 // sends 8. If the member is missing, the local count stays.
                 if (auto ver = JsonInt(answer["gamedata_savever"])) {
                     userdata.savever = static_cast<int32_t>(*ver);
                 }
                 // Sent back as "gamedata_pwd" by SaveData and as "pwd" by the next LoadData. It
                 // and savever are already updated if decoding the record fails below.
                 userdata.savepwd = JsonText(answer["gamedata_pwd"]);
                 Json::Value record;
                 std::string why;
                 if (!DecodeSaveBlob(JsonText(answer["gamedata_data"]), record, why)) {
                     spdlog::error("LoadData: {}", why);
                     return reply(false, error_msg(ErrorCode::Unknown), nullptr);
                 }
                 // The record lives in this lambda, so the pointer is valid only while the
                 // callback runs; a caller that needs it longer must copy it.
                 return reply(true, answer, &record);
             }
             // A success without a record: the caller gets true with a null answer and a null
             // pointer, and so has to test the pointer before use. savever is left alone.
             if (code == -1) {
                 userdata.savepwd = JsonText(answer["gamedata_pwd"]);
                 return reply(true, Json::Value(), nullptr);
             }
             if (code == -2) {
                 return reply(false, error_msg(ErrorCode::NoNetwork), nullptr);
             }
             // Writes the same kind of line as Unanswered, which cannot be used here because it
             // takes the plain callback type.
             if (answer.isObject()) {
                 spdlog::warn("LoadData: unexpected answer code {}", JsonText(answer["code"]));
             }
             reply(false, error_msg(ErrorCode::Unknown), nullptr);
         });
}

void Network::SetNickname(const std::string& nickname, Callback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)}, {"nickname", nickname}, {"uname", userdata.username}};
    Post(GameUrl(ServerConfig::setnickname) + Form_to_Http(form), time, 5, {},
         [this, nickname, callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, answer);
             }
             // The meaning of a code belongs to the call: -1 is Exists here but Busy in
             // Login_Server. The local nickname changes only with code 1.
             switch (CodeOf(answer).value_or(0)) {
                 case 1:
                     userdata.nickname = nickname;
                     return Call(callback, true, answer);
                 case -1:
                     return Call(callback, false, error_msg(ErrorCode::Exists));
                 case -2:
                     return Call(callback, false, error_msg(ErrorCode::NotExist));
                 default:
                     return Unanswered(callback, "SetNickname", answer);
             }
         });
}

void Network::GetServerTime(Callback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)}, {"sid", userdata.sid}, {"uid", userdata.uid}};
    Post(config_.getdate + Form_to_Http(form), time, 5, {},
         [this, callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, error_msg(ErrorCode::NoNetwork));
             }
             int64_t systime = 0, dend = 0, wend = 0;
             // Read into locals first, so an answer that lacks one of the three values changes no
             // field of the client.
             if (!ReadInt(answer, "systime", systime) || !ReadInt(answer, "dend", dend) ||
                 !ReadInt(answer, "wend", wend)) {
                 if (answer.isObject()) {
                     spdlog::warn("GetServerTime: the answer lacks systime, dend or wend");
                 }
                 return Call(callback, false, error_msg(ErrorCode::Unknown));
             }
             cursertime = systime;
             // The answer is const, so the two reset flags go into a copy, which is what the
             // caller receives.
             Json::Value result = answer;
             // A reset means that the end of day differs from the one seen last. The first answer
             // counts as a reset when dend is not 0, the starting value; a repeat of the same dend
             // does not.
             bool dayReset = dend != day_end;
             if (dayReset) {
                 day_end = dend;
                 // One day has 86400 seconds: a dend of 172800 gives 86400 as the previous end.
                 day_end_last = dend - 86400;
             }
             result["isDayReset"] = dayReset;
             bool weekReset = wend != week_end;
             if (weekReset) {
                 week_end = wend;
                 // Seven days of 86400 seconds: a wend of 1209600 gives 604800 as the previous
                 // end.
                 week_end_last = wend - 604800;
             }
             result["isWeekReset"] = weekReset;
             Call(callback, true, result);
         });
}

void Network::GetLevelConfig(Callback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)}};
    // Needs no login, as the form holds just the time. Three retries make four attempts, and any
    // object is passed on without looking at its code.
    Post(config_.getlevelconfig + Form_to_Http(form), time, 3, {},
         [callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, error_msg(ErrorCode::NoNetwork));
             }
             if (!answer.isObject()) {
                 return Unanswered(callback, "GetLevelConfig", answer);
             }
             Call(callback, true, answer);
         });
}

// The state tells the caller what arrived: 1 for a list with entries, 0 for an empty or missing
// list, and -1 for a failed request or an answer that did not pass the check.
void Network::CheckVersion(int level, VersionCallback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"pid", std::to_string(config_.platform)},
              {"sdk", "2"},
              {"ver", config_.appVersion},
              {"pname", config_.appId},
              {"pkgver", config_.appVersion},
              {"level", std::to_string(level)}};
    Post(config_.getversion + Form_to_Http(form), time, 5, {},
         [this, callback](bool ok, const Json::Value& answer) {
             // Without a callback the answer is dropped, and verlist is not updated either.
             if (!callback) {
                 return;
             }
             if (!ok || !answer.isObject()) {
                 return callback(false, -1);
             }
             if (answer["list"].isArray()) {
                 verlist = answer["list"];
                 return callback(true, verlist.empty() ? 0 : 1);
             }
             // An object without a list still counts as answered; verlist keeps what an earlier
             // call stored.
             callback(true, 0);
         });
}

// Fields are recognised by position, so an empty one still gets its separators: setup 5, an empty
// channel and version "1.0.0" give "5||||1.0.0". No field may contain "||" itself, as nothing
// escapes it.
std::string Network::Order::ToString() const {
    return sdk + "||" + scode + "||" + username + "||" + std::to_string(setup) + "||" + channel +
           "||" + version + "||" + order + "||" + openid + "||" + libaoid;
}

void Network::NewPayOrder(const Order& order, Callback callback) {
    int64_t time = RequestTime();
    // The joined record travels as the single member "ext", so its separators pass through the
    // signing as ordinary text. Retries repeat the same record and time.
    Form form{{"time", std::to_string(time)}, {"ext", order.ToString()}};
    Post(config_.addorder + Form_to_Http(form), time, 5, {},
         [callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, error_msg(ErrorCode::NoNetwork));
             }
             auto code = CodeOf(answer);
             // -1 becomes Resubmit here, whereas SaveData uses that error for its code -2. A null
             // answer matches neither test and ends as Unknown.
             if (code == -1) {
                 return Call(callback, false, error_msg(ErrorCode::Resubmit));
             }
             if (code == 1) {
                 return Call(callback, true, answer);
             }
             Unanswered(callback, "NewPayOrder", answer);
         });
}

}  // namespace tw

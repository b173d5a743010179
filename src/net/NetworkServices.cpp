// Rankings, gift cards, mail, notices, error-report upload and the store page.

#include <spdlog/spdlog.h>

#include "net/Network.h"
#include "net/OrvFW.h"

namespace tw {

namespace {

// The object test comes first because JsonCpp does not allow a string index on an array, number or
// text. An empty result is unequal to every code, so callers can compare it with 1 or -1 without
// unwrapping it.
std::optional<int64_t> CodeOf(const Json::Value& answer) {
    return answer.isObject() ? JsonInt(answer["code"]) : std::nullopt;
}

// Callers may pass no callback, and invoking an empty std::function throws, so the handlers here
// report their result through this check.
void Call(const Network::Callback& callback, bool ok, const Json::Value& result) {
    if (callback) {
        callback(ok, result);
    }
}

/// The ranking answers: 1 is success, -1 (and, for uploads, no object) is Fail.
Network::Callback RankingAnswer(Network::Callback callback, bool missingIsFail) {
    // Both values are captured by copy because the returned handler outlives this call and runs
    // only when the answer arrives.
    return [callback, missingIsFail](bool ok, const Json::Value& answer) {
        if (!ok) {
            return Call(callback, false, Network::error_msg(ErrorCode::NoNetwork));
        }
        auto code = CodeOf(answer);
        if (code == 1) {
            return Call(callback, true, answer);
        }
        // With no JSON object in the answer, an upload ends as Fail and a query as Unknown. An
        // object whose code is neither 1 nor -1, say 0, ends as Unknown for both.
        if (code == -1 || (!answer.isObject() && missingIsFail)) {
            return Call(callback, false, Network::error_msg(ErrorCode::Fail));
        }
        Call(callback, false, Network::error_msg(ErrorCode::Unknown));
    };
}

}  // namespace

// The two shorter forms fill the unused ext fields with empty text and end in the full overload,
// so a change to the request belongs there alone.
void Network::UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, Callback callback) {
    UploadPM(pmtype, ceng, endtime, "", "", std::move(callback));
}

void Network::UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, const std::string& ext1,
                       Callback callback) {
    UploadPM(pmtype, ceng, endtime, ext1, "", std::move(callback));
}

void Network::UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, const std::string& ext1,
                       const std::string& ext2, Callback callback) {
    // Read once, so that the form's time field and the time handed to Post are the same value.
    int64_t time = RequestTime();
    // The ranking type travels as its enum number, so reordering or renumbering PMType changes
    // which ranking a request names. Country and continent come from the player's own data here.
    Form form{{"time", std::to_string(time)},
              {"ceng", std::to_string(ceng)},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int32_t>(pmtype))},
              {"scode", userdata.scode},
              {"country", userdata.country},
              {"continent", userdata.continent},
              {"ext1", ext1},
              {"ext2", ext2},
              {"end", std::to_string(endtime)}};
    Post(GameUrl(ServerConfig::uploadpm) + Form_to_Http(form), time, 5, {},
         RankingAnswer(std::move(callback), true));
}

// Unlike UploadPM, this takes country and continent from the caller, so a ranking can be asked for
// a region other than the player's own.
void Network::GetPM(PMType pmtype, const std::string& country, const std::string& continent,
                    Callback callback, bool needsum) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int32_t>(pmtype))},
              {"scode", userdata.scode},
              {"country", country},
              {"continent", continent},
              {"needsum", needsum ? "1" : "0"}};
    // The false makes an answer without an object end as Unknown: a failed read is not reported as
    // a refusal by the server.
    Post(GameUrl(ServerConfig::getpm) + Form_to_Http(form), time, 5, {},
         RankingAnswer(std::move(callback), false));
}

// The endtime goes out as the field "end", the same name UploadPM uses, and the answer is judged
// by the same rules as GetPM.
void Network::GetPMHist(PMType pmtype, int64_t endtime, const std::string& country,
                        const std::string& continent, Callback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int32_t>(pmtype))},
              {"scode", userdata.scode},
              {"end", std::to_string(endtime)},
              {"country", country},
              {"continent", continent}};
    Post(GameUrl(ServerConfig::getpmhist) + Form_to_Http(form), time, 5, {},
         RankingAnswer(std::move(callback), false));
}

// Redeems a gift card code. Success needs both code 1 and the request's own cid echoed back; every
// other outcome reaches the callback as false with an error message.
void Network::LibaoCard(const std::string& card_code, Callback callback) {
    int64_t time = RequestTime();
    // Each redemption remembers its own cid, so two in flight cannot mix up.
    const std::string cid = std::to_string(GetCurTime());
    Form form{{"time", std::to_string(time)},
              {"scode", userdata.scode},
              {"userid", userdata.uid},
              {"mac", userdata.username},
              {"code", card_code},
              {"pid", std::to_string(config_.platform)},
              {"cid", cid}};
    Post(config_.card_use + Form_to_Http(form), time, 5, {},
         [callback, cid](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, error_msg(ErrorCode::NoNetwork));
             }
             // An answer without a usable code counts as 0, which has no case and so ends as
             // Unknown. Reaching case 1 therefore also proves that the answer is an object and can
             // be indexed by "cid".
             switch (CodeOf(answer).value_or(0)) {
                 case -2:
                     return Call(callback, false, error_msg(ErrorCode::Ban));
                 case -4:
                     return Call(callback, false, error_msg(ErrorCode::NotExist));
                 case 1:
                     // Code 1 alone is not enough. If this request sent cid "500" and the answer
                     // carries "499", it belongs to another redemption and is reported as Fail.
                     if (JsonText(answer["cid"]) == cid) {
                         return Call(callback, true, answer);
                     }
                     return Call(callback, false, error_msg(ErrorCode::Fail));
                 default:
                     return Call(callback, false, error_msg(ErrorCode::Unknown));
             }
         });
}

// Asks for mail after lastid, which travels under the name "lasttime". No code is examined here:
// an object such as {"code":-1} still reaches the callback with ok true, so the caller must read
// the code itself.
void Network::GetMail(int64_t lastid, Callback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"scode", userdata.scode},
              {"userid", userdata.uid},
              {"amount", "0"},
              {"lasttime", std::to_string(lastid)},
              {"pid", std::to_string(config_.platform)},
              {"sdk", "2"},
              {"nickname", userdata.nickname},
              {"v", "0"}};
    Post(config_.mail + Form_to_Http(form), time, 5, {},
         [callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, error_msg(ErrorCode::NoNetwork));
             }
             if (!answer.isObject()) {
                 return Call(callback, false, error_msg(ErrorCode::Unknown));
             }
             Call(callback, true, answer);
         });
}

// Notices are not tied to a player: scode and userid are both the fixed word "all", so no player
// data is needed. As with GetMail, any JSON object counts as success and its code is left to the
// caller.
void Network::GetNotice(int64_t lastid, Callback callback) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"scode", "all"},
              {"userid", "all"},
              {"lasttime", std::to_string(lastid)},
              {"pid", std::to_string(config_.platform)}};
    Post(config_.gonggao + Form_to_Http(form), time, 5, {},
         [callback](bool ok, const Json::Value& answer) {
             if (!ok) {
                 return Call(callback, false, error_msg(ErrorCode::NoNetwork));
             }
             if (!answer.isObject()) {
                 return Call(callback, false, error_msg(ErrorCode::Unknown));
             }
             Call(callback, true, answer);
         });
}

// Sends one finished report, as built by ErrorReporter. The text travels in the URL, so its length
// must be limited before it gets here.
void Network::Log(const std::string& log) {
    int64_t time = RequestTime();
    Form form{{"time", std::to_string(time)},
              {"pid", std::to_string(config_.platform)},
              {"sdk", "2"},
              {"ver", config_.appVersion},
              {"pname", config_.appId},
              {"pkgver", config_.appVersion},
              {"log", log}};
    // No callback is given, so the outcome of the upload is not reported to anyone.
    Post(config_.log + Form_to_Http(form), time, 5, {}, nullptr);
}

// Goes straight to the transport instead of through Post, so the request carries no form. Only
// status 200 counts as connected; a 204, for example, gives false.
void Network::CheckInternetConnection(std::function<void(bool)> callback) {
    HttpRequest request;
    request.method = "GET";
    request.url = config_.connectivityUrl;
    request.timeoutMs = 2000;
    auto done = [callback](HttpResult& r) {
        if (callback) {
            callback(!r.networkError && r.status == 200);
        }
    };
    // A result of 0 is treated as a request that did not start. The failure is then delivered by a
    // task, so the callback runs from OrvFW::Step and not inside this call, before the caller has
    // finished its own work.
    if (transport_.Start(std::move(request), done) == 0 && callback) {
        fw_->AddTask([callback] {
            callback(false);
            // Ends the task after its single run; true would repeat the callback every frame.
            return false;
        });
    }
}

// The second argument is the Android package name of the Google Play app, which is asked to show
// this app's own page.
void Network::JumpToAppStore() {
    RateToOther(config_.appId, "com.android.vending");
}

// Opening the page is left to the openStorePage hook; while none is set, the call does nothing.
void Network::RateToOther(const std::string& appPkg, const std::string& marketPkg) {
    if (openStorePage) {
        openStorePage(StorePageUrl(appPkg), marketPkg);
    }
}

}  // namespace tw

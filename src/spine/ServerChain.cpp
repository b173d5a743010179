/*
 * Takes a player from the stored name and password to a loaded game through a chain of
 * asynchronous server calls, each step starting the next from its answer handler. One completion
 * callback is handed down that chain, and the step that ends it makes the call. The time, upload
 * and level order requests stand beside the chain and can be made on their own. Handlers keep a
 * raw this, so the object must outlive its pending requests.
 */
#include "spine/ServerChain.h"

#include <spdlog/spdlog.h>

#include "data/DataManager.h"
#include "data/LevelOrder.h"
#include "data/RecordJson.h"
#include "data/Tool.h"
#include "net/Network.h"

namespace tw {

namespace {
// Callers may pass no callback, and invoking an empty std::function throws, so the chain's endings
// go through this check.
void Done(const std::function<void(bool)>& callback, bool ok) {
    if (callback) {
        callback(ok);
    }
}
}  // namespace

ServerChain::ServerChain(DataManager& data, Network& network, Analytics analytics)
    : data_(data), network_(network), analytics_(std::move(analytics)) {}

void ServerChain::Login(std::function<void(bool)> callback) {
    // Copies, because the registration below needs the same pair after this function has returned.
    const std::string user = data_.playerData.UserName;
    const std::string pass = data_.playerData.Password;
    if (pass.empty()) {
        network_.Login(user, pass, nullptr);  // logs the refusal; sends nothing
        return Done(callback, false);
    }
    network_.Login(user, pass, [this, user, pass, callback](bool ok, const Json::Value& answer) {
        if (!ok) {
            return Done(callback, false);
        }
        // JsonInt yields an optional: an answer without a usable code equals neither -1 nor 1 and
        // ends in the failure at the bottom.
        auto code = JsonInt(answer["code"]);
        if (code == -1) {
            // Code -1 leads to registration with the same name and password. A registration
            // answered with code 1 goes straight on to LoginServer, with no second Login.
            network_.Register(user, pass, [this, callback](bool ok2, const Json::Value& reg) {
                if (ok2 && JsonInt(reg["code"]) == 1) {
                    return LoginServer(callback);
                }
                Done(callback, false);
            });
            return;
        }
        if (code == 1) {
            return LoginServer(callback);
        }
        Done(callback, false);
    });
}

void ServerChain::LoginServer(std::function<void(bool)> callback) {
    network_.GetServerList([this, callback](bool ok, const Json::Value&) {
        // The list is read from the Network object, not from the answer, and only has to be a
        // non-empty array: its entries are not searched for "s2".
        if (!ok || !network_.server_list.isArray() || network_.server_list.empty()) {
            return Done(callback, false);
        }
        network_.Login_Server("s2", [this, callback](bool ok2, const Json::Value&) {
            if (!ok2) {
                return Done(callback, false);
            }
            LoadData(callback);
        });
    });
}

void ServerChain::LoadData(std::function<void(bool)> callback) {
    network_.LoadData(
        [this, callback](bool ok, const Json::Value& answer, const Json::Value* record) {
            if (!ok) {
                return Done(callback, false);
            }
            // A saved record on the server leaves the local one in force.
            bool saved = answer.isObject() && record != nullptr;
            if (!saved) {
                // Only starts the server time request. The callback below reports true without
                // waiting for it, so a failure there doesn't change the result.
                FirstStart();
            }
            Done(callback, true);
        });
}

void ServerChain::FirstStart() {
    network_.GetServerTime([this](bool ok, const Json::Value& answer) {
        if (!ok) {
            return;
        }
        int64_t systime = JsonInt(answer["systime"]).value_or(0);
        // An answer without systime stores 0 here and still runs the steps below.
        data_.playerData.setUpTime = systime;
        Report("LoginTime", Tool::ConvertLongToDateTime(systime));
        if (data_.playerData.isFirstLogin) {
            Report("Newbie-1-OpenGame", "1");
            data_.playerData.isFirstLogin = false;
        }
        // The first-start bookkeeping is written here too: a quit before the next HUD
        // refresh would report the first start again in the next run.
        data_.SavePlayerData();
        // Comes after the changes above, so the uploaded record already holds setUpTime and the
        // cleared first-login flag.
        SaveData();
    });
}

// The time itself is dropped; a successful answer serves only as the condition for the upload.
void ServerChain::GetSeverTime() {
    network_.GetServerTime([this](bool ok, const Json::Value&) {
        if (ok) {
            SaveData();
        }
    });
}

void ServerChain::GetSeverTimeNow(std::function<void(int64_t)> callBack) {
    network_.GetServerTime([callBack](bool ok, const Json::Value& answer) {
        if (callBack) {
            callBack(ok ? JsonInt(answer["systime"]).value_or(0) : 0);
        }
    });
}

void ServerChain::SaveData() {
    // The JSON is built before the request starts, so later changes to the record need another
    // upload.
    network_.SaveData(PlayerDataToJson(data_.playerData), [](bool ok, const Json::Value& r) {
        if (!ok) {
            spdlog::debug("SaveData: not saved ({})", JsonText(r["errorcode"]));
        }
    });
}

void ServerChain::GetWeekEnd(std::function<void(int64_t)> callback) {
    network_.GetServerTime([callback](bool ok, const Json::Value& answer) {
        if (!ok || !callback) {
            return;
        }
        int64_t wend = JsonInt(answer["wend"]).value_or(0);
        int64_t systime = JsonInt(answer["systime"]).value_or(0);
        // With wend 1000 and systime 400 the callback gets 600. A field missing from the answer
        // counts as 0.
        callback(wend - systime);
    });
}

void ServerChain::GetLevelConfig(std::function<void(bool)> callback) {
    // With a usable local file the callback runs before this function returns; otherwise it runs
    // once the request is answered.
    if (LevelOrder::LoadLocalLevelConfig()) {
        return Done(callback, true);
    }
    FetchLevelConfig([callback](bool ok) {
        if (!ok) {
            LevelOrder::SavaLocalLevelConfig();
        }
        Done(callback, true);
    });
}

void ServerChain::FetchLevelConfig(std::function<void(bool ok)> done) {
    network_.GetLevelConfig([done](bool ok, const Json::Value& answer) {
        // An empty optional also differs from 1, so an answer without a code counts as a refusal
        // and leaves the order alone.
        if (!ok || JsonInt(answer["code"]) != 1) {
            return Done(done, false);
        }
        LevelOrder::ApplyServerLevelConfig(answer);
        Done(done, true);
    });
}

}  // namespace tw

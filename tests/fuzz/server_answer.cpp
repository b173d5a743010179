// The server client's answer check and its reading of answers. Whatever the
// servers send (nothing, an error status, a body with or without a right
// checksum, any JSON or none), every call hears back exactly once, a failure
// comes as an error object with a code, and a level order taken from an answer
// holds only numbers and is stored so that it loads back as it was.
//
// Input: byte 0 picks the record's gender and attribution (for the level order),
// byte 1 how many calls the client makes; then one byte per call picks it. Each
// request the client sends then takes its answer from the rest: a byte for the
// kind (no connection, an error status, a raw body, or a body with its right
// checksum), a byte for how many frames it takes, two for the body's length,
// and the body. Past the end of the input every request finds no connection.

#include <algorithm>
#include <cmath>

#include "FuzzSupport.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "engine/Trace.h"
#include "net/Config.h"
#include "net/HttpTransport.h"
#include "net/Network.h"
#include "net/OrvFW.h"
#include "net/Signing.h"

using namespace tw;

namespace {

/// The request time a URL carries ("...&time=1767225600&..."), or 0.
int64_t TimeOf(const std::string& url) {
    const size_t at = url.find("&time=");
    if (at == std::string::npos) {
        return 0;
    }
    int64_t time = 0;
    for (size_t i = at + 6; i < url.size() && url[i] >= '0' && url[i] <= '9'; ++i) {
        time = time * 10 + (url[i] - '0');
    }
    return time;
}

void CheckErrorObject(const Json::Value& result) {
    fuzz::Check(result.isObject() && result["errorcode"].isInt(),
                "a failed call does not hand over an error object with a code");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    DataPath::SetDataFolder(fuzz::TempFolder().string());
    Trace::SetSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const uint8_t who = in.U8();
    const int calls = in.U8() % 6 + 1;
    std::vector<uint8_t> picks;
    for (int i = 0; i < calls; ++i) picks.push_back(in.U8());

    const Config config = Config::Development();
    HttpTransport::SetLocalServer([&in, &config](const HttpRequest& request) {
        LocalAnswer answer;
        const uint8_t kind = in.AtEnd() ? 0 : in.U8() % 8;
        answer.steps = in.U8() % 4;
        const size_t length = in.U16() % 4096;
        std::string body = in.Take(length);
        if (kind == 0) {
            answer.result.networkError = true;
            answer.result.error = "no connection";
        } else if (kind == 1) {
            answer.result.httpError = true;
            answer.result.status = 503;
        } else {
            answer.result.status = 200;
            answer.result.body =
                kind < 4 ? body : MakeAnswer(body, TimeOf(request.url), config.Key);
        }
        return answer;
    });

    fuzz::ClearFolder(fuzz::TempFolder());
    DataManager::ResetInstance();
    DataManager& manager = DataManager::Instance();
    manager.playerData.Gender = who % 3;
    manager.playerData.isOrganic = (who / 3) % 2 == 0;
    manager.AdoptRecord(manager.playerData);

    Network network(config);
    network.fw().SetReportErrors(false);
    std::vector<int> heard(picks.size(), 0);
    auto once = [&heard](size_t i) {
        return [&heard, i](bool ok, const Json::Value& result) {
            ++heard[i];
            if (!ok) {
                CheckErrorObject(result);
            }
        };
    };
    for (size_t i = 0; i < picks.size(); ++i) {
        switch (picks[i] % 16) {
            case 0:
                network.Login("player", "player", once(i));
                break;
            case 1:
                network.Register("player", "player", once(i));
                break;
            case 2:
                network.GetServerList(once(i));
                break;
            case 3:
                network.Login_Server(picks[i] & 0x10 ? "s2" : "", once(i));
                break;
            case 4:
                network.SaveData(Json::Value(Json::objectValue), once(i));
                break;
            case 5:
                network.LoadData(
                    [&heard, i](bool ok, const Json::Value& result, const Json::Value* record) {
                        ++heard[i];
                        if (!ok) {
                            CheckErrorObject(result);
                            fuzz::Check(record == nullptr, "a failed load hands over a record");
                        }
                    });
                break;
            case 6:
                network.SetNickname("nick", once(i));
                break;
            case 7:
                network.GetServerTime(once(i));
                break;
            case 8:
                network.GetLevelConfig([&heard, i](bool ok, const Json::Value& answer) {
                    ++heard[i];
                    if (!ok) {
                        return CheckErrorObject(answer);
                    }
                    // What the controller does with an answer it takes.
                    if (!answer.isObject() || JsonInt(answer["code"]) != 1) {
                        return;
                    }
                    LevelOrder::ApplyServerLevelConfig(answer);
                    const LevelOrderMap order = DataManager::Instance().levelConfigs;
                    for (const auto& [position, level] : order) {
                        fuzz::Check(std::isfinite(position) && std::isfinite(level),
                                    "a level order from the server holds something not a number");
                    }
                    DataManager::Instance().levelConfigs.clear();
                    const bool loaded = DataManager::Instance().LoadLevelConfigs();
                    fuzz::Check(loaded == !order.empty(), "a stored server order does not load");
                    fuzz::Check(
                        DataManager::Instance().levelConfigs == (loaded ? order : LevelOrderMap{}),
                        "a stored server order loads as another order");
                });
                break;
            case 9:
                network.CheckVersion(3, [&heard, i](bool, int) { ++heard[i]; });
                break;
            case 10:
                network.NewPayOrder(Network::Order{}, once(i));
                break;
            case 11:
                network.GetMail(picks[i] >> 4, once(i));
                break;
            case 12:
                network.GetNotice(0, once(i));
                break;
            case 13:
                network.LibaoCard("CARD-1", once(i));
                break;
            case 14:
                network.GetPM(PMType::Pass, "", "", once(i), picks[i] & 0x10);
                break;
            default:
                network.CheckInternetConnection([&heard, i](bool) { ++heard[i]; });
                break;
        }
    }
    // Calls that cannot even go out answer from a later frame as well.
    auto allHeard = [&heard] {
        return std::all_of(heard.begin(), heard.end(), [](int n) { return n > 0; });
    };
    for (int frame = 0; frame < 600 && (network.transport().InFlight() > 0 || !allHeard());
         ++frame) {
        network.fw().Step(1.0 / 60);
    }
    fuzz::Check(network.transport().InFlight() == 0, "requests still run after ten seconds");
    for (size_t i = 0; i < heard.size(); ++i) {
        fuzz::Check(heard[i] == 1, "a call did not hear back exactly once");
    }
    HttpTransport::SetLocalServer({});
    DataManager::ResetInstance();
    return 0;
}

// The game's start on whatever record and level-order files it finds. The
// launch sequence and the title screen's start button run on what loads: the
// game then holds the record the file holds (or a fresh one when there is none
// it can read, and asks for the gender), the title screen's start leads on from
// it, some screen in front has a way on that a touch can reach, and the record
// file loads again afterwards.
//
// Input: byte 0 says which files there are and how the harness writes them: bit 0
// a record file, bit 1 written as given (else framed here with a right length and
// checksum, bytes 1-2 its version); bit 2 a level-order file, bit 3 as given (else
// framed here, the next two bytes its version). Then two bytes for the length of
// the record's bytes, those bytes, and the rest for the level order.

#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "app/GameMode.h"
#include "app/MonkeyChecks.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/PlayerData.h"
#include "data/RecordFile.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Trace.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Sprites.h"
#include "net/HttpTransport.h"
#include "screens/UIHome.h"
#include "sdk/DesktopSdk.h"
#include "sdk/SdkBackends.h"

using namespace tw;

namespace {

Engine* gEngine = nullptr;

void StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        if (auto standIn = OrvenaSDK::DesktopStandIn()) {
            standIn->WaitIdle();
        }
        gEngine->Step(1.0f / 60.0f);
    }
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    gEngine = new Engine();
    sdl::InstallAssetProviders();
    RegisterRuntimeComponents();
    Platform::SetDataFolder(fuzz::TempFolder().string());
    Platform::SetLocaleTag("en-US");
    Trace::SetSink([](std::string_view) {});
    Trace::SetFrameSource([] { return gEngine->Frame(); });
    // No servers: every request finds no connection.
    HttpTransport::SetLocalServer([](const HttpRequest&) {
        LocalAnswer answer;
        answer.result.networkError = true;
        return answer;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const uint8_t files = in.U8();
    const uint16_t recordVersion = (files & 3) == 1 ? in.U16() : 0;
    const uint16_t orderVersion = (files & 12) == 4 ? in.U16() : 0;
    std::string record = in.Take(in.U16());
    std::string order = in.Rest();
    if ((files & 3) == 1) {
        record = RecordFile::Frame(RecordType::PlayerData, recordVersion, record);
    }
    if ((files & 12) == 4) {
        order = RecordFile::Frame(RecordType::LevelOrder, orderVersion, order);
    }

    StopGame();
    fuzz::ClearFolder(fuzz::TempFolder());
    DataPath::SetDataFolder(fuzz::TempFolder().string());
    if (files & 1) {
        std::ofstream(DataPath::PlayerDataFilePath(), std::ios::binary) << record;
    }
    if (files & 4) {
        std::ofstream(DataPath::LevelConfigFilePath(), std::ios::binary) << order;
    }
    std::string why;
    const auto stored = (files & 1) ? DecodePlayerDataBytes(record, &why) : std::nullopt;

    AppOptions options;
    options.headless = true;
    options.server = "http://servers.fuzz.invalid/";
    std::string error;
    fuzz::Check(StartGame(options, &error), "the game does not start");
    StepFrames(2);

    MonkeyChecks checks(*gEngine);
    const MonkeyScreen* rule = nullptr;
    Element* front = checks.FrontScreen(&rule);
    fuzz::Check(DataManager::Instance().RecordSettled(), "the launch settled on no record");
    if (stored) {
        fuzz::Check(DataManager::Instance().playerData == *stored,
                    "the game holds another record than the file");
    } else {
        fuzz::Check(DataManager::Instance().playerData.Gender.Get() == 0,
                    "without a readable record the game does not start fresh");
    }
    if (front && front->Name() == "UIHome") {
        std::vector<UIHome*> homes;
        front->GetComponentsInChildren<UIHome>(homes, false);
        if (!homes.empty()) {
            homes.front()->StartGame();
        }
        StepFrames(2);
        front = checks.FrontScreen(&rule);
        fuzz::Check(!front || front->Name() != "UIHome",
                    "the title screen's start leads nowhere from this record");
    }
    // Open animations end within a few seconds; then a touch can lead on.
    bool wayOn = false;
    for (int second = 0; second < 4 && !wayOn; ++second) {
        StepFrames(60);
        front = checks.FrontScreen(&rule);
        for (const std::string& control : rule ? rule->forward : std::vector<std::string>{}) {
            wayOn = wayOn || checks.Usable(front, control);
        }
    }
    fuzz::Check(wayOn, "after the start no screen in front has a way on");
    const std::string after = FileBytes(DataPath::PlayerDataFilePath());
    if (!after.empty()) {
        fuzz::Check(DecodePlayerDataBytes(after, &why).has_value(),
                    "the record file does not load after the start");
    }
    StopGame();
    return 0;
}

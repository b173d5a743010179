#pragma once
// A whole game per test: a temporary data folder, test layouts in front of the
// game's assets (screens without the logic of other areas), a recording SDK
// back end, and the game context built on the test's engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/Tool.h"
#include "engine/Files.h"
#include "engine/Layout.h"
#include "net/HttpTransport.h"
#include "net/Network.h"
#include "sdk/OrvenaApp.h"
#include "spine/GameContext.h"
#include "spine/UIManager.h"
#include "spine_fixture.h"

namespace tw::test {

/// Records what the game asks of the SDK.
class RecordingSdk : public OrvenaSDK::SdkBackend {
public:
    std::vector<std::string> events;  // "NAME VALUE"
    std::vector<std::vector<int64_t>> vibrations;
    int appReviews = 0;
    int guestLogins = 0;
    std::shared_ptr<OrvenaSDK::OnLoginListener> guestLogin;
    std::shared_ptr<OrvenaSDK::SDKCallbackListener> attribution;

    void Init(std::string_view, const std::string&,
              std::shared_ptr<OrvenaSDK::SDKCallbackListener> l) override {
        attribution = std::move(l);
    }
    void Event(const std::string&, const std::string& name, const std::string& value) override {
        events.push_back(name + " " + value);
    }
    void ShowRewardVideoAd(std::shared_ptr<OrvenaSDK::OnRewardListener>) override {}
    bool RewardAdIsReady() override { return false; }
    void ShowInterstitialAd(std::shared_ptr<OrvenaSDK::OnIntersListener>) override {}
    bool InterstitialIsReady() override { return false; }
    void CreateBanner(int32_t, int32_t, bool, int32_t, int32_t) override {}
    void ClearBanner() override {}
    void showMediationDebugger() override {}
    void Pay(const std::string&, std::shared_ptr<OrvenaSDK::OnPayListener>) override {}
    void AppReview() override { ++appReviews; }
    void Vibrator(const std::vector<int64_t>& p) override { vibrations.push_back(p); }
    void Login(bool, std::shared_ptr<OrvenaSDK::OnLoginListener>) override {}
    void GuestLogin(std::shared_ptr<OrvenaSDK::OnLoginListener> l) override {
        ++guestLogins;
        guestLogin = std::move(l);
    }
    bool CheckLogin() override { return false; }
    void Logout() override {}
    void ShowOfferwall(int32_t, std::shared_ptr<OrvenaSDK::OnOfferwallListener>) override {}
    void GetOfferwall(int32_t, std::shared_ptr<OrvenaSDK::OnGetOfferwallListener>) override {}
    void Cashout(const std::string&, int32_t, int32_t, int32_t, double,
                 std::shared_ptr<OrvenaSDK::CashoutCallbackListener>) override {}
    void GetGoldCashOut(std::shared_ptr<OrvenaSDK::GetGoldCashOutListener>) override {}
    void PostCashOut(const std::string&, const std::string&, const std::string&, int32_t,
                     double) override {}
};

class GameTest : public SpineTest {
protected:
    GameTest() {
        char tmpl[] = "/tmp/tw-spine-XXXXXX";
        root_ = mkdtemp(tmpl);
        std::filesystem::create_directories(root_ / "data");
        savedRoots_ = Files::AssetRoots();
        Files::AddAssetRootFront((root_ / "assets").string());
        Platform::SetDataFolder((root_ / "data").string());
        sdk = std::make_shared<RecordingSdk>();
        OrvenaSDK::OrvenaApp::SetBackend(sdk);
        GameContext::SetClock([this] { return clockNow; });
        // No server answers here: every call fails the way it does without network.
        Network::UseServer("http://127.0.0.1:9/");
        // A first scene without the title screen (it lives in another area).
        Layout("Prefabs/MainScene", R"({ "format": 1, "root": { "name": "MainScene",
            "size": [1080, 1920], "children": [
              { "name": "Canvas", "size": [1080, 1920],
                "components": [ { "type": "UIManager", "popUI": "PopCanvas" } ] },
              { "name": "PopCanvas", "size": [1080, 1920] },
              { "name": "AudioManager", "components": [ { "type": "AudioManager",
                  "audioList": ["BGM", "CorrectOperation", "OperationFailed"] } ],
                "children": [ { "name": "Music", "components": [ { "type": "AudioSource" } ] },
                              { "name": "Effect", "components": [ { "type": "AudioSource" } ] } ] }
            ] } })");
        PlainScreen("Prefabs/UI/UIGender", "UIGender");
        PlainScreen("Prefabs/UI/UIMain", "UIMain");
        PlainScreen("Prefabs/UI/UILevelPass", "UILevelPass");
        PlainScreen("Prefabs/Level/UILevel1", "UILevel1");
    }
    ~GameTest() override {
        game.reset();
        OrvenaSDK::OrvenaApp::SetBackend(nullptr);
        GameContext::SetClock({});
        Network::UseServer("");
        Network::SetInstance(nullptr);  // no client may outlive the test
        Files::SetAssetRoots(savedRoots_);
        Layouts::ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    /// Writes a layout into the test's asset folder.
    void Layout(const std::string& path, const std::string& json) {
        auto file = root_ / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
        Layouts::ClearCache();
    }
    /// A screen layout whose root carries only the base screen.
    void PlainScreen(const std::string& path, const std::string& name) {
        Layout(path, R"({ "format": 1, "root": { "name": ")" + name +
                         R"(", "size": [1080, 1920], "components": [ { "type": "UIBase" } ] } })");
    }

    /// Builds the game and runs its first frame (the launch sequence).
    void Launch(const std::string& locale = "en-US") {
        Platform::SetLocaleTag(locale);
        game = std::make_unique<GameContext>(engine);
        std::string error;
        ASSERT_TRUE(game->Build(&error)) << error;
        Frames(1);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
    }
    /// Ends this game (a quit) so that Launch starts the next one on the same files.
    void Quit() {
        game.reset();
        Frames(1);
        ui = nullptr;
    }

    /// Runs frames until no server request is in flight (at most 10 s of game time).
    void SettleNetwork() {
        HttpTransport& transport = Network::Instance().transport();
        for (int i = 0; i < 600 && transport.InFlight() > 0; ++i) {
            transport.Wait(5);
            Frames(1);
        }
        ASSERT_EQ(transport.InFlight(), 0u) << "server requests still running";
    }

    /// Writes a record of this gender and a level order of these level numbers. A test of
    /// the spine or the screens needs some level, not its rules: a level of the order that
    /// has a screen in the game plays as a plain test screen (unless the test wrote its own
    /// layout, or plays the shipped levels: `plainLevels` false); one without a screen in
    /// the game stays without, and is skipped like a gap.
    void Stored(int gender, const std::vector<double>& levels, bool organic = false,
                double unlocked = 1) {
        for (double level : levels) {
            const std::string name = "UILevel" + Tool::PlainNumber(level);
            const std::string path = "Prefabs/Level/" + name;
            if (plainLevels && !std::filesystem::exists(root_ / "assets" / (path + ".json")) &&
                Files::AssetExists(path + ".json")) {
                PlainScreen(path, name);
            }
        }
        DataPath::SetDataFolder((root_ / "data").string());
        DataManager& data = DataManager::Instance();
        data.AdoptRecord(PlayerData{});
        data.playerData.Gender = gender;
        data.playerData.isOrganic = organic;
        data.playerData.UnlockHightestLevel = unlocked;
        data.levelConfigs.clear();
        for (size_t i = 0; i < levels.size(); ++i) {
            data.levelConfigs[static_cast<double>(i + 1)] = levels[i];
        }
        ASSERT_TRUE(data.SavePlayerData());
        if (!levels.empty()) {
            ASSERT_TRUE(data.SaveLevelConfigs());
        }
        DataManager::ResetInstance();
    }

    std::filesystem::path DataFile(const std::string& name) const { return root_ / "data" / name; }
    PlayerData& record() { return DataManager::Instance().playerData; }
    LevelOrderMap& order() { return DataManager::Instance().levelConfigs; }

    /// Stored plays the order's levels as plain test screens.
    bool plainLevels = true;
    std::filesystem::path root_;
    std::vector<std::string> savedRoots_;
    std::shared_ptr<RecordingSdk> sdk;
    int64_t clockNow = 1767225600;
    std::unique_ptr<GameContext> game;
    UIManager* ui = nullptr;
};

}  // namespace tw::test

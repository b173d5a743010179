#pragma once
// A whole game with the real layouts and component types of the screens around
// the levels, and an SDK back end that holds what it is asked to show: the
// rewarded advertisement's listener (to answer with a reward later), the
// banner's state and readiness switches.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Controls.h"
#include "screens/ScreenTypes.h"
#include "screens/UIHome.h"
#include "sdk/OrvenaListeners.h"
#include "spine/UIBase.h"
#include "spine/UIName.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {

class HoldingSdk : public RecordingSdk {
public:
    bool rewardReady = true;
    bool interstitialReady = true;
    int banners = 0;
    int bannerClears = 0;
    int rewardedShown = 0;
    std::shared_ptr<OrvenaSDK::OnRewardListener> rewarded;

    void ShowRewardVideoAd(std::shared_ptr<OrvenaSDK::OnRewardListener> l) override {
        ++rewardedShown;
        rewarded = std::move(l);
    }
    bool RewardAdIsReady() override { return rewardReady; }
    bool InterstitialIsReady() override { return interstitialReady; }
    void CreateBanner(int32_t, int32_t, bool, int32_t, int32_t) override { ++banners; }
    void ClearBanner() override { ++bannerClears; }
    /// The advertisement ends with its reward, as the SDK reports it.
    void Reward() {
        if (auto l = std::exchange(rewarded, nullptr)) {
            l->onReward(0.01);
        }
    }
};

class ScreensTest : public GameTest {
protected:
    ScreensTest() {
        RegisterScreenComponents();
        for (const char* plain : {"Prefabs/UI/UIMain", "Prefabs/UI/UILevelPass"}) {
            std::filesystem::remove(root_ / "assets" / (std::string(plain) + ".json"));
        }
        Layouts::ClearCache();
        holding = std::make_shared<HoldingSdk>();
        sdk = holding;
        OrvenaSDK::OrvenaApp::SetBackend(holding);
    }

    template <class T>
    T* Screen(std::string_view name) {
        return dynamic_cast<T*>(ui->GetUI(std::string(name)));
    }
    /// Clicks a button of a screen by its path under the screen's root.
    void Click(std::string_view screen, const std::string& path) {
        UIBase* s = ui->GetUI(std::string(screen));
        ASSERT_NE(s, nullptr) << screen;
        auto* button = s->element()->FindComponent<Button>(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->IsInteractable()) << path << " is switched off";
        button->onClick.Invoke();
    }
    /// Starts the game from the title screen of a stored record.
    void Start() {
        ui->OpenUI(std::string(UIName::UIHome), true);
        Frames(1);
        auto* home = dynamic_cast<UIHome*>(ui->GetUI(std::string(UIName::UIHome)));
        ASSERT_NE(home, nullptr);
        home->StartGame();
        Frames(2);
    }

    std::shared_ptr<HoldingSdk> holding;
};

}  // namespace tw::test

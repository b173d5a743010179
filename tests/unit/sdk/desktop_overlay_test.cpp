/*
 * Drives the desktop SDK's sheets and banner the way a player would: a request goes out through
 * SdkFlows or OrvenaApp, frames pass, and the elements under the overlay are read or tapped.
 * Requests reach the DesktopSdk installed as backend, and the attached overlay shows its state as
 * elements and texts. Taps go back in through the engine's pointer input. Each test lets frames
 * run between a request and its checks, because the overlay and the game's callbacks catch up in
 * the frame loop.
 */
#include <gtest/gtest.h>

#include "data/EventManager.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "sdk/DesktopSdkOverlay.h"
#include "spine/SdkFlows.h"

using namespace OrvenaSDK;

namespace {

class DesktopOverlayTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The extra child is created after the overlay is attached. Without it the overlay would be
    // the last child anyway, and the drawing order check would prove nothing.
    void SetUp() override {
        tw::EventManager::ResetInstance();
        DesktopSdk::Options o;
        o.adSeconds = 3;
        sdk = std::make_shared<DesktopSdk>(o);
        OrvenaApp::SetBackend(sdk);
        overlay = DesktopSdkOverlay::Attach(engine.Root(), sdk);
        engine.Root()->CreateChild("SomeScreenOpenedLater");
    }
    void TearDown() override {
        OrvenaApp::SetBackend(nullptr);
        ResetListenerInstances();
        tw::EventManager::ResetInstance();
    }
    // The order within a frame matters: the SDK's clock moves first, then the engine steps, and
    // last the bus runs what was posted to the main thread.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            sdk->Update(kFrame);  // what the runtime does once per frame
            engine.Step(kFrame);
            tw::EventManager::MainThreadCall();
        }
    }
    // Presses and releases at the element's own position, with a frame after each so that the
    // engine sees two separate events. A tap therefore also moves the SDK's clock by two frames. A
    // failed assertion leaves this helper, not the calling test.
    void Tap(const std::string& path) {
        tw::Element* e = overlay->Find(path);
        ASSERT_NE(e, nullptr) << path;
        ASSERT_TRUE(e->ActiveInHierarchy()) << path;
        const tw::Vec3 p = e->Position();
        const tw::Vec2 screen = engine.input().mapping().WorldToScreen({p.x, p.y});
        engine.input().QueuePointer({tw::PointerAction::Down, 0, screen});
        Frames(1);
        engine.input().QueuePointer({tw::PointerAction::Up, 0, screen});
        Frames(1);
    }
    // A missing element gives a text naming its path, so the comparison fails readably instead of
    // crashing. An element that exists must carry a Text component.
    std::string TextAt(const std::string& path) {
        tw::Element* e = overlay->Find(path);
        return e != nullptr ? e->GetComponent<tw::Text>()->GetText() : "<missing " + path + ">";
    }
    bool Showing(const std::string& path) {
        tw::Element* e = overlay->Find(path);
        return e != nullptr && e->ActiveInHierarchy();
    }

    tw::Engine engine;
    std::shared_ptr<DesktopSdk> sdk;
    tw::Element* overlay = nullptr;
};

}  // namespace

TEST_F(DesktopOverlayTest, AdvertisementCountsDownAndItsCloseButtonEndsItEarly) {
    int granted = 0;
    SdkFlows::ShowRewarded("TipsAdClick", "1", "TipAdSuccess", "1", [&] { ++granted; });
    Frames(1);
    EXPECT_TRUE(Showing("Sheet"));
    EXPECT_EQ(TextAt("Sheet/txtTitle"), "Advertisement");
    EXPECT_EQ(TextAt("Sheet/txtBody"), "Reward in 3");
    // Drawn in front of what the game opened after it.
    EXPECT_EQ(overlay->SiblingIndex() + 1, static_cast<int>(engine.Root()->ChildCount()));
    // 61 frames have now passed, so 3 - 61/60 leaves about 1.98 seconds, shown rounded up as 2.
    Frames(60);
    EXPECT_EQ(TextAt("Sheet/txtBody"), "Reward in 2");
    Tap("Sheet/btnClose");
    // Three more seconds, the full length of the advertisement: a countdown still running after
    // the close would have granted by now.
    Frames(180);
    EXPECT_FALSE(Showing("Sheet"));
    EXPECT_EQ(granted, 0);
}

TEST_F(DesktopOverlayTest, AdvertisementWatchedToTheEndGrantsAndCloses) {
    int granted = 0;
    SdkFlows::ShowRewarded("TipsAdClick", "1", "TipAdSuccess", "1", [&] { ++granted; });
    // The advertisement lasts 180 frames; the five extra leave room for rounding in the summed
    // steps and for the posted reward.
    Frames(185);
    EXPECT_EQ(TextAt("Sheet/txtBody"), "Reward granted");
    EXPECT_EQ(granted, 1);
    Tap("Sheet/btnClose");
    EXPECT_FALSE(Showing("Sheet"));
    EXPECT_EQ(granted, 1);
}

TEST_F(DesktopOverlayTest, PurchaseSheetShowsProductAndPriceAndConfirmPays) {
    sdk->SetPriceLookup([](const std::string&) { return "$1.99"; });
    std::vector<std::string> credited;
    SdkFlows::Purchase("com.tinkerwit.and.gold1", [&] { credited.push_back("gold1"); });
    Frames(1);
    EXPECT_EQ(TextAt("Sheet/txtTitle"), "Purchase");
    EXPECT_EQ(TextAt("Sheet/txtBody"), "com.tinkerwit.and.gold1\n$1.99");
    EXPECT_EQ(TextAt("Sheet/btnClose/txtLabel"), "Cancel");
    Tap("Sheet/btnConfirm");
    Frames(1);
    EXPECT_EQ(credited, std::vector<std::string>{"gold1"});
    EXPECT_FALSE(Showing("Sheet"));

    SdkFlows::Purchase("com.tinkerwit.and.gold2", [&] { credited.push_back("gold2"); });
    Frames(1);
    Tap("Sheet/btnClose");
    Frames(1);
    EXPECT_EQ(credited, std::vector<std::string>{"gold1"});
}

TEST_F(DesktopOverlayTest, BannerStripIsVisibleUntilCleared) {
    Frames(1);
    EXPECT_FALSE(Showing("Banner"));
    OrvenaApp::CreateBanner(320, 50, true, 20, 0);
    Frames(1);
    EXPECT_TRUE(Showing("Banner"));
    EXPECT_LT(overlay->Find("Banner")->Position().y, -800);
    OrvenaApp::ClearBanner();
    Frames(1);
    EXPECT_FALSE(Showing("Banner"));
}

TEST_F(DesktopOverlayTest, AccountLoginSheetHasNoCloseButton) {
    std::vector<std::string> uids;
    auto l =
        OnLoginListener::Create([&](int32_t, std::string uid) { uids.push_back(uid); }, nullptr);
    OrvenaApp::Login(false, l);
    Frames(1);
    EXPECT_EQ(TextAt("Sheet/txtTitle"), "Log in");
    // Showing is false for an absent element as well as for a hidden one, so either way of leaving
    // the button out passes.
    EXPECT_FALSE(Showing("Sheet/btnClose"));
    Tap("Sheet/btnConfirm");
    EXPECT_EQ(uids, std::vector<std::string>{"desktop-player"});
}

TEST_F(DesktopOverlayTest, ReviewSheetCloses) {
    OrvenaApp::AppReview();
    Frames(1);
    EXPECT_EQ(TextAt("Sheet/txtTitle"), "Rate this game");
    Tap("Sheet/btnClose");
    EXPECT_FALSE(Showing("Sheet"));
}

// The rewarded-advertisement flow against the desktop stand-in SDK: the music
// stopped for an advertisement comes back when it closes, rewarded or not; a
// reward is granted once; an advertisement that is not ready is still asked for
// and grants nothing.

#include <memory>

#include "data/DataManager.h"
#include "sdk/DesktopSdk.h"
#include "sdk/OrvenaListeners.h"
#include "spine/SdkFlows.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

class RewardedFlow : public GameTest {
protected:
    RewardedFlow() {
        OrvenaSDK::DesktopSdk::Options options;
        options.attributionSeconds = 1000;  // no attribution answer during these tests
        standIn = std::make_shared<OrvenaSDK::DesktopSdk>(options);
        OrvenaSDK::OrvenaApp::SetBackend(standIn);
    }
    ~RewardedFlow() override { OrvenaSDK::OrvenaApp::SetBackend(nullptr); }

    /// Frames as the runner plays them: the stand-in advances with the game.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            standIn->Update(kFrame);
            standIn->WaitIdle();
            Frames(1);
        }
    }
    bool MusicPlaying() const {
        Element* music = engine.Root()->Find("MainScene/AudioManager/Music");
        return music && music->ActiveSelf();
    }
    void Show() {
        OrvenaSDK::SdkFlows::ShowRewarded("Click", "v", "Success", "v", [this] { ++rewards; });
    }

    std::shared_ptr<OrvenaSDK::DesktopSdk> standIn;
    int rewards = 0;
};

TEST_F(RewardedFlow, MusicComesBackWhenTheAdvertisementClosesWithoutItsReward) {
    Stored(1, {1, 2, 3});
    Launch();
    ASSERT_TRUE(MusicPlaying());
    Show();
    Play(2);
    EXPECT_FALSE(MusicPlaying()) << "the music stops while the advertisement shows";
    Play(60);
    EXPECT_FALSE(MusicPlaying()) << "nothing brings it back before the advertisement closes";

    ASSERT_TRUE(standIn->CloseOverlay());
    Play(2);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardedFlow, ComingBackToTheGameEndsAnAdvertisementTheSdkStillHolds) {
    // A phone's SDK may keep its listener long after the advertisement's screen closed
    // (until its garbage collector runs); returning to the game ends it all the same.
    Stored(1, {1, 2, 3});
    Launch();
    Show();
    Play(2);
    std::shared_ptr<OrvenaSDK::OnRewardListener> heldByTheSdk =
        OrvenaSDK::OnRewardListener::instance.Get();
    ASSERT_TRUE(standIn->CloseOverlay());
    Play(2);
    EXPECT_FALSE(MusicPlaying()) << "still held, so not seen as closed yet";
    ui->OnApplicationFocus(true);
    Play(1);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardedFlow, ARewardIsGrantedOnceHoweverOftenTheSdkReportsIt) {
    Stored(1, {1, 2, 3});
    Launch();
    Show();
    Play(2);
    std::shared_ptr<OrvenaSDK::OnRewardListener> listener =
        OrvenaSDK::OnRewardListener::instance.Get();
    ASSERT_TRUE(standIn->FinishRewardAd());
    Play(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(MusicPlaying());

    listener->onReward(0.5);  // a late second report of the same showing
    Play(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(CountTraced("analytics Success v"), 1);
}

TEST_F(RewardedFlow, AnAdvertisementWatchedToItsEndRewardsBeforeItIsClosed) {
    Stored(1, {1, 2, 3});
    Launch();
    Show();
    Play(6 * 60);  // the stand-in's advertisement lasts five seconds
    EXPECT_EQ(rewards, 1);
    ASSERT_TRUE(standIn->CloseOverlay());
    Play(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(RewardedFlow, AnAdvertisementThatIsNotReadyIsStillAskedForAndGrantsNothing) {
    Stored(1, {1, 2, 3});
    Launch();
    standIn->SetRewardReady(false);
    trace.clear();
    Show();
    Play(10);
    EXPECT_TRUE(Traced("toast \"The ad is not ready yet.\" 1"));
    EXPECT_TRUE(Traced("sdk ShowRewardVideoAd"));
    EXPECT_TRUE(MusicPlaying()) << "the music was never stopped";
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardedFlow, MusicThePlayerSwitchedOffStaysOffAfterTheAdvertisement) {
    Stored(1, {1, 2, 3});
    Launch();
    Show();
    Play(2);
    record().musicVolum = 0.0f;  // switched off in the settings meanwhile
    ASSERT_TRUE(standIn->CloseOverlay());
    Play(2);
    EXPECT_FALSE(MusicPlaying());
}

}  // namespace
}  // namespace tw::test

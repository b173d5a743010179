#include <gtest/gtest.h>

#include <cstdlib>

#include <atomic>
#include <thread>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "engine/Platform.h"
#include "engine/Trace.h"
#include "sdk/DesktopSdk.h"
#include "sdk/SdkBackends.h"
#include "spine/SdkFlows.h"

using namespace OrvenaSDK;

namespace {

// The step by which Frames() advances the SDK's clock; the tests do not sleep.
constexpr float kFrame = 1.0f / 60.0f;

// Installs a fresh DesktopSdk as the backend and records what leaves it: trace lines, the music
// hooks in call order, and the ids of tips shown to the player.
class DesktopSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::EventManager::ResetInstance();
        tw::DataManager::ResetInstance();
        tw::Trace::SetSink([this](std::string_view line) { trace.emplace_back(line); });
        // A constant frame number makes every trace line start with "0 ", which TraceOf() relies
        // on and which lets whole lines be compared.
        tw::Trace::SetFrameSource([] { return int64_t{0}; });
        DesktopSdk::Options o;
        // The tests' timings are built on these two values: an advertisement ends after 5 seconds,
        // and the attribution answer comes after half a second.
        o.adSeconds = 5;
        o.attributionSeconds = 0.5f;
        sdk = std::make_shared<DesktopSdk>(o);
        OrvenaApp::SetBackend(sdk);
        // The hooks go in by position: stop the music, play the music, show a tip.
        SdkFlows::SetHooks({[this] { music.push_back("stop"); },
                            [this] { music.push_back("play"); },
                            [this](double id, float) { tips.push_back(id); }});
    }
    // The sink and the hooks capture the fixture, so they are replaced before it is destroyed. The
    // backend is cleared first, which leaves no way for the game's calls to reach the SDK while it
    // is released.
    void TearDown() override {
        OrvenaApp::SetBackend(nullptr);
        sdk.reset();
        SdkFlows::SetHooks({});
        ResetListenerInstances();
        tw::Trace::SetSink(nullptr);
        tw::EventManager::ResetInstance();
    }
    // Advances the SDK, then pumps the queue, once per step. The small slack absorbs rounding in
    // the float sum: 0.2 seconds is 12 steps, and without it a sum just under 0.2 would add a
    // thirteenth.
    void Frames(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) {
            sdk->Update(kFrame);
            tw::EventManager::MainThreadCall();
        }
    }
    // Pumps the queue without moving the SDK's clock. Several rounds are made because an action
    // run in one call may post another for a later one.
    void Drain() {
        for (int i = 0; i < 10; ++i) {
            tw::EventManager::MainThreadCall();
        }
    }
    // Splits the line at single spaces, so "sdk pay ok" becomes three words, and two spaces in a
    // row would give an empty word. Returns whether the SDK accepted the command.
    bool Script(const std::string& line, std::string* error = nullptr) {
        std::vector<std::string> words;
        size_t at = 0;
        while (at < line.size()) {
            size_t end = line.find(' ', at);
            // The last word has no space after it: it ends at the end of the line, and the next
            // start then lies past the end and stops the loop.
            end = end == std::string::npos ? line.size() : end;
            words.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        // The command gets a string to write its error into even when the caller does not ask for
        // one.
        std::string ignored;
        return sdk->ScriptCommand(words, error != nullptr ? error : &ignored);
    }
    // Returns the text of the lines of one kind, in order: for "sdk", the line "0 sdk Pay gold0"
    // gives "Pay gold0". The space that ends the prefix keeps a longer kind with the same
    // beginning from matching.
    std::vector<std::string> TraceOf(const std::string& kind) const {
        std::vector<std::string> out;
        const std::string prefix = "0 " + kind + " ";
        for (const auto& l : trace) {
            if (l.rfind(prefix, 0) == 0) {
                out.push_back(l.substr(prefix.size()));
            }
        }
        return out;
    }

    std::shared_ptr<DesktopSdk> sdk;
    std::vector<std::string> trace;
    std::vector<std::string> music;
    std::vector<double> tips;
};

}  // namespace

TEST_F(DesktopSdkTest, RewardedAdWatchedToTheEndGrantsOnce) {
    int granted = 0;
    SdkFlows::ShowRewarded("Tokens-level05", "F-0", "MianAdGetBrainCoinSuccess05", "F-0",
                           [&] { ++granted; });
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::RewardAd);
    // 4.9 of the 5 seconds have gone, so nothing is granted; the 0.2 after it cross the end.
    Frames(4.9f);
    EXPECT_EQ(granted, 0);
    EXPECT_GT(sdk->Overlay().secondsLeft, 0);
    Frames(0.2f);
    Drain();
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(sdk->Overlay().rewarded);
    EXPECT_TRUE(Script("sdk close"));  // the close button after the end
    Drain();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::None);
    // One stop and one play: the music comes back once, not at the reward and again at the close.
    EXPECT_EQ(music, (std::vector<std::string>{"stop", "play"}));
    EXPECT_EQ(TraceOf("analytics"),
              (std::vector<std::string>{"Tokens-level05 F-0", "MianAdGetBrainCoinSuccess05 F-0"}));
}

TEST_F(DesktopSdkTest, RewardedAdClosedEarlyGrantsNothing) {
    int granted = 0;
    SdkFlows::ShowRewarded("TipsAdClick", "3", "TipAdSuccess", "3", [&] { ++granted; });
    Frames(2);
    EXPECT_TRUE(Script("sdk close"));
    // Runs well past the moment the advertisement would have ended, so a countdown that survived
    // the close would show up as a grant.
    Frames(6);
    Drain();
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(TraceOf("analytics"), std::vector<std::string>{"TipsAdClick 3"});
}

TEST_F(DesktopSdkTest, ScriptRewardEndsTheAdWithItsReward) {
    int granted = 0;
    SdkFlows::ShowRewarded("SkipAdClick", "F-0", "SkipAdSuccess", "F-0", [&] { ++granted; });
    EXPECT_TRUE(Script("sdk reward"));
    Drain();
    EXPECT_EQ(granted, 1);
    // The scripted reward also takes the advertisement off the screen, so a second one has nothing
    // to answer and is refused.
    std::string error;
    EXPECT_FALSE(Script("sdk reward", &error));
    EXPECT_NE(error.find("no advertisement is showing"), std::string::npos) << error;
}

TEST_F(DesktopSdkTest, NotReadyRewardedAdShowsNothingAndNeverRewards) {
    int granted = 0;
    ASSERT_TRUE(Script("sdk reward-ready 0"));
    SdkFlows::ShowRewarded("PassAdClick", "F-0", "PassAdSuccess", "F-0", [&] { ++granted; });
    // The player gets a tip instead of the advertisement, and the music is left alone because
    // nothing covers the game.
    EXPECT_EQ(tips, std::vector<double>{253});
    EXPECT_TRUE(music.empty());
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::None);
    // The request alone does not count as showing: with no overlay there is nothing to reward.
    EXPECT_FALSE(Script("sdk reward"));
    Frames(6);
    Drain();
    EXPECT_EQ(granted, 0);
    // The show request was still made, as the game always makes it.
    EXPECT_EQ(TraceOf("sdk"), (std::vector<std::string>{"CustomEvent PassAdClick F-0",
                                                        "RewardAdIsReady", "ShowRewardVideoAd"}));
    ASSERT_TRUE(Script("sdk reward-ready 1"));
    EXPECT_TRUE(OrvenaApp::RewardAdIsReady());
}

TEST_F(DesktopSdkTest, InterstitialShowsWithoutRewardAndReportsClosed) {
    // For a VIP the flow returns false before it asks the SDK for anything.
    EXPECT_FALSE(SdkFlows::ShowInterstitial(true, "Interstitial-level04", "F-0"));  // VIP
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::None);
    EXPECT_TRUE(SdkFlows::ShowInterstitial(false, "Interstitial-level04", "F-0"));
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::InterstitialAd);
    std::string error;
    // An advertisement is showing here, but of the kind that carries no reward, so the command is
    // refused and the overlay stays for the close below.
    EXPECT_FALSE(Script("sdk reward", &error));
    EXPECT_TRUE(Script("sdk close"));
    Drain();
    EXPECT_EQ(music, (std::vector<std::string>{"stop", "play"}));
    ASSERT_TRUE(Script("sdk interstitial-ready 0"));
    EXPECT_FALSE(SdkFlows::ShowInterstitial(false, "Interstitial-level04", "F-0"));
    // Three calls, one event: the VIP call and the one that was not ready are not reported.
    EXPECT_EQ(TraceOf("analytics"), std::vector<std::string>{"Interstitial-level04 F-0"});
}

TEST_F(DesktopSdkTest, TwoPurchasesInARowEachCreditOnlyTheirOwnProduct) {
    sdk->SetPriceLookup([](const std::string& id) { return id == "gold0" ? "$0.99" : "$4.99"; });
    std::vector<std::string> credited;
    SdkFlows::Purchase("gold0", [&] { credited.push_back("gold0"); });
    // Asked for while the first sheet is still up, so it waits. QueuedOverlays() counts the
    // waiting sheets without the one on show, hence 1.
    SdkFlows::Purchase("gold3", [&] { credited.push_back("gold3"); });
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::Purchase);
    EXPECT_EQ(sdk->Overlay().productId, "gold0");
    EXPECT_EQ(sdk->Overlay().price, "$0.99");
    EXPECT_EQ(sdk->QueuedOverlays(), 1u);
    // Answers the sheet on show; the next one then moves up, with its own product.
    EXPECT_TRUE(Script("sdk pay ok"));
    Drain();
    EXPECT_EQ(credited, std::vector<std::string>{"gold0"});
    EXPECT_EQ(sdk->Overlay().productId, "gold3");
    EXPECT_TRUE(Script("sdk pay ok"));
    Drain();
    EXPECT_EQ(credited, (std::vector<std::string>{"gold0", "gold3"}));
    // Both orders reached the SDK when they were asked for, not when their sheets appeared.
    EXPECT_EQ(TraceOf("sdk"), (std::vector<std::string>{"Pay gold0", "Pay gold3"}));
}

TEST_F(DesktopSdkTest, AnOrderEndsOnceAtItsFirstAnswerOfAnyKind) {
    std::vector<std::string> credited;
    int ended = 0;
    SdkFlows::Purchase(
        "gold1", [&] { credited.push_back("gold1"); }, [&] { ++ended; });
    // Names another product than the one on the sheet. The answer closes the sheet and ends the
    // order, and the credit is withheld because the product does not match.
    EXPECT_TRUE(Script("sdk pay ok gold2"));
    Drain();
    EXPECT_TRUE(credited.empty()) << "a confirmation of another product credits nothing";
    EXPECT_EQ(ended, 1) << "but the order is over: its button buys again";

    SdkFlows::Purchase(
        "gold1", [&] { credited.push_back("gold1"); }, [&] { ++ended; });
    EXPECT_TRUE(Script("sdk pay ok"));
    Drain();
    EXPECT_EQ(credited, std::vector<std::string>{"gold1"});
    EXPECT_EQ(ended, 2);

    SdkFlows::Purchase(
        "gold1", [&] { credited.push_back("gold1"); }, [&] { ++ended; });
    EXPECT_TRUE(Script("sdk pay fail"));
    Drain();
    // Still the one credit from the second order: the cancelled one ended without adding to it.
    EXPECT_EQ(credited.size(), 1u);
    EXPECT_EQ(ended, 3) << "a cancelled sheet ends its order too";
}

TEST_F(DesktopSdkTest, CancelledPurchaseCreditsNothing) {
    std::vector<std::string> credited;
    SdkFlows::Purchase("gold1", [&] { credited.push_back("gold1"); });
    EXPECT_TRUE(Script("sdk pay fail"));
    Drain();
    EXPECT_TRUE(credited.empty());
    std::string error;
    // The failed answer closed the sheet, so a confirmation that comes after it has no purchase to
    // confirm.
    EXPECT_FALSE(Script("sdk pay ok", &error));
    EXPECT_NE(error.find("no purchase is showing"), std::string::npos) << error;
}

TEST_F(DesktopSdkTest, MalformedOrderIsRefusedWithAnError) {
    std::vector<std::string> seen;
    // Goes straight to the SDK with a text that is not JSON, past the flow that normally builds
    // the order. The refusal comes through the listener's error callback, and no sheet opens.
    sdk->Pay("{not json",
             OnPayListener::Create(
                 [&](std::string, std::string) { seen.push_back("payed"); },
                 [&](int32_t c, std::string) { seen.push_back("error " + std::to_string(c)); }));
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::None);
    // Read without pumping the queue: this listener records directly instead of posting, and it
    // has been called by the time Pay() returns.
    EXPECT_EQ(seen, std::vector<std::string>{"error -3"});
}

TEST_F(DesktopSdkTest, BannerIsShownAndCleared) {
    OrvenaApp::CreateBanner(320, 50, true, 20, 0);
    EXPECT_TRUE(sdk->BannerVisible());
    OrvenaApp::ClearBanner();
    EXPECT_FALSE(sdk->BannerVisible());
    EXPECT_EQ(TraceOf("sdk"),
              (std::vector<std::string>{"CreateBanner 320 50 true 20 0", "ClearBanner"}));
}

TEST_F(DesktopSdkTest, LoginSheetsAnswerThroughTheQueue) {
    tw::Platform::Reset();
    // A folder of this test's own: preferences are written to disk.
    std::string folder = ::testing::TempDir() + "tw-sdk-prefs-XXXXXX";
    // mkdtemp replaces the X's in place, so the string holds the real folder name afterwards and
    // has to be writable.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    tw::Platform::SetDataFolder(folder);
    tw::Platform::SetPreference("guest", "1");
    std::vector<std::string> uids;
    // A guest login shows no sheet: it answers a moment later, as the same guest
    // every time on this install.
    SdkFlows::StartLogin([&](std::string uid) { uids.push_back(uid); });
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::None);
    // A tenth of a second is too early; together with the 0.3 below it is 0.4, by which time the
    // guest is logged in.
    sdk->Update(0.1f);
    Drain();
    EXPECT_TRUE(uids.empty());
    sdk->Update(0.3f);
    Drain();
    ASSERT_EQ(uids.size(), 1u);
    EXPECT_FALSE(uids[0].empty());
    // The id is kept as a preference, which is how the second login below comes back as the same
    // guest.
    EXPECT_EQ(uids[0], tw::Platform::GetPreference("desktop_guest_uid"));
    EXPECT_TRUE(OrvenaApp::CheckLogin());
    SdkFlows::StartLogin([&](std::string uid) { uids.push_back(uid); });
    sdk->Update(0.5f);
    Drain();
    ASSERT_EQ(uids.size(), 2u);
    EXPECT_EQ(uids[1], uids[0]);
    // Puts a fixed value in place of the generated id, so the final comparison can be written out
    // in full.
    uids = {"guest-7"};

    tw::Platform::SetPreference("guest", "0");
    SdkFlows::StartLogin([&](std::string uid) { uids.push_back(uid); });
    std::string error;
    // The refused close leaves the sheet up, and the login that follows is answered on that same
    // sheet.
    EXPECT_FALSE(Script("sdk close", &error));
    EXPECT_EQ(error, "this login sheet cannot be closed");
    EXPECT_TRUE(Script("sdk login acc-1"));
    Drain();
    EXPECT_EQ(uids, (std::vector<std::string>{"guest-7", "acc-1"}));
    // Platform settings outlive the test and TearDown() does not touch them, so the folder and the
    // preferences are dropped here.
    tw::Platform::Reset();
}

// The request takes no listener, so closing the sheet completes it and the queue need not be
// pumped.
TEST_F(DesktopSdkTest, ReviewSheetShowsAndCloses) {
    OrvenaApp::AppReview();
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::Review);
    EXPECT_TRUE(Script("sdk close"));
    EXPECT_EQ(sdk->Overlay().kind, DesktopOverlay::None);
}

TEST_F(DesktopSdkTest, AttributionArrivesAMomentAfterStartUpOrganicByDefault) {
    int organicEvents = 0;
    tw::EventManager::AddEvent<>("IsOrganic", this, "t",
                                 std::function<void()>([&] { ++organicEvents; }));
    // Starts from the opposite value, so finding true at the end shows that the answer was
    // applied.
    tw::DataManager::Instance().playerData.isOrganic = false;
    SdkFlows::StartSdk([](std::string adid, bool organic, std::string net, std::string) {
        SdkFlows::PostAttribution(adid, organic, net);
    });
    // 0.4 seconds is short of the half second set in SetUp(); with the 0.2 that follow, 0.6 is
    // past it.
    Frames(0.4f);
    EXPECT_EQ(organicEvents, 0);
    Frames(0.2f);
    Drain();
    EXPECT_EQ(organicEvents, 1);
    const tw::PlayerData& pd = tw::DataManager::Instance().playerData;
    EXPECT_TRUE(pd.isOrganic.Get());
    EXPECT_EQ(pd.adid.Get(), "desktop-adid");
    EXPECT_EQ(pd.chanel.Get(), "Organic");
    // Two more seconds would bring a second event if the timer started again.
    Frames(2);
    EXPECT_EQ(organicEvents, 1);  // once
    EXPECT_EQ(TraceOf("sdk").front(), "InitByIS");
}

TEST_F(DesktopSdkTest, ScriptAttributionReplacesThePendingAnswer) {
    std::vector<std::string> answers;
    SdkFlows::StartSdk([&](std::string adid, bool organic, std::string net, std::string) {
        answers.push_back(adid + " " + (organic ? "1" : "0") + " " + net);
    });
    // Comes before the half second is up. The two seconds after it pass the original due time, and
    // the list must still hold the scripted answer alone.
    ASSERT_TRUE(Script("sdk attribution ad-9 0 campaign-x"));
    Frames(2);
    EXPECT_EQ(answers, std::vector<std::string>{"ad-9 0 campaign-x"});
}

// Callbacks must therefore not touch game state directly; SdkFlows posts its work to the queue,
// while these listeners record the thread they are called on.
TEST_F(DesktopSdkTest, AnswersNeverRunOnTheMainThread) {
    std::vector<std::thread::id> threads;
    OrvenaApp::ShowRewardVideoAd(
        OnRewardListener::Create([&](double) { threads.push_back(std::this_thread::get_id()); }));
    OrvenaApp::Pay(
        Order{"gold2", "1", "", "", ""},
        OnPayListener::Create(
            [&](std::string, std::string) { threads.push_back(std::this_thread::get_id()); },
            nullptr));
    // The advertisement was asked for first, and its reward takes it off the screen before the
    // purchase is answered.
    ASSERT_TRUE(Script("sdk reward"));
    ASSERT_TRUE(Script("sdk pay ok"));
    // Both entries are there as soon as the script lines return, without a pump in between.
    ASSERT_EQ(threads.size(), 2u);
    for (auto id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST_F(DesktopSdkTest, AnalyticsSentOnTheAnswerThreadReachTheTraceInOrder) {
    // The listener sends an event and then posts a marker from the answer thread. Both go through
    // the same queue, so the marker must come out last, after the event's two trace lines.
    OrvenaApp::ShowRewardVideoAd(OnRewardListener::Create([](double) {
        OrvenaApp::CustomEvent("TipAdSuccess", "12");
        tw::EventManager::Dispatch([] { tw::Trace::Emit("marker", "reward"); });
    }));
    ASSERT_TRUE(Script("sdk reward"));
    EXPECT_TRUE(TraceOf("analytics").empty());  // posted, not yet run
    Drain();
    EXPECT_EQ(trace, (std::vector<std::string>{"0 sdk ShowRewardVideoAd",
                                               "0 sdk CustomEvent TipAdSuccess 12",
                                               "0 analytics TipAdSuccess 12", "0 marker reward"}));
}

TEST_F(DesktopSdkTest, VibrationGoesToThePlatform) {
    std::vector<long> got;
    tw::Platform::SetVibrationHandler([&](const std::vector<long>& p) { got = p; });
    // The pattern must arrive unchanged at the platform's handler; the trace shows it joined by
    // commas.
    OrvenaApp::Vibrator({100, 20, 100, 30});
    EXPECT_EQ(got, (std::vector<long>{100, 20, 100, 30}));
    EXPECT_EQ(TraceOf("sdk"), std::vector<std::string>{"Vibrator 100,20,100,30"});
    // The handler refers to a local of this test, so it has to be removed before the test returns.
    tw::Platform::Reset();
}

TEST_F(DesktopSdkTest, StartUpTraceHidesTheKeys) {
    OrvenaApp::InitByIS(OrvenaConfigIS("secret-token", "", "", "key", ""),
                        SDKCallbackListener::Create(nullptr));
    for (const auto& l : trace) {
        EXPECT_EQ(l.find("secret"), std::string::npos) << l;
        // Searched as plain text in every line, so even a label containing the word would fail.
        EXPECT_EQ(l.find("key"), std::string::npos) << l;
    }
}

TEST_F(DesktopSdkTest, BadScriptLinesSayWhy) {
    // Errors are compared word for word. Nothing is showing and the SDK has not been started, so a
    // well-formed line gets as far as the check of the state, while a malformed one stops at its
    // arguments: "sdk attribution a x n" fails on the x, and with 1 in its place the missing start
    // is reported.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"sdk", "sdk needs a command"},
        {"sdk dance", "unknown sdk command \"dance\""},
        {"sdk reward-ready", "usage: sdk reward-ready 0|1"},
        {"sdk reward-ready maybe", "sdk reward-ready takes 0 or 1"},
        {"sdk interstitial-ready 2", "sdk interstitial-ready takes 0 or 1"},
        {"sdk pay", "usage: sdk pay ok|fail"},
        {"sdk pay yes", "usage: sdk pay ok|fail"},
        {"sdk pay fail gold1", "usage: sdk pay ok PRODUCT (only a confirmation names a product)"},
        {"sdk pay ok gold1 gold2", "usage: sdk pay ok|fail"},
        {"sdk pay ok gold1", "no purchase is showing (none is)"},
        {"sdk close", "nothing is showing"},
        {"sdk reward 1", "usage: sdk reward"},
        {"sdk attribution a b", "usage: sdk attribution ADID ORGANIC NETWORK"},
        {"sdk attribution a x n", "sdk attribution ORGANIC takes 1, 0, true or false"},
        {"sdk attribution a 1 n", "the SDK has not been started"},
        {"sdk login", "usage: sdk login UID"},
        {"sdk login u", "no login is showing (none is)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script(c.line, &error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

TEST(DesktopSdkOptions, AttributionArgumentParses) {
    // Exactly three fields parted by commas. Id and network may be empty, as in ",1,", but the
    // middle one must read as a yes or no; two or four fields are refused.
    struct Case {
        const char* text;
        bool ok;
        const char* adid;
        bool organic;
        const char* network;
    } cases[] = {
        {"ad1,0,Facebook", true, "ad1", false, "Facebook"},
        {"ad2,true,Organic", true, "ad2", true, "Organic"},
        {",1,", true, "", true, ""},
        {"ad3,maybe,x", false, "", true, ""},
        {"ad4,1", false, "", true, ""},
        {"a,1,b,c", false, "", true, ""},
    };
    for (const auto& c : cases) {
        DesktopSdk::Options o;
        std::string error;
        EXPECT_EQ(DesktopSdk::ParseAttribution(c.text, &o, &error), c.ok) << c.text;
        // After a refusal just the error text is checked; the other columns of those rows are
        // fillers.
        if (c.ok) {
            EXPECT_EQ(o.adid, c.adid);
            EXPECT_EQ(o.organic, c.organic);
            EXPECT_EQ(o.network, c.network);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// The same durations that the fixture sets by hand, read here from the settings.
TEST(DesktopSdkOptions, ShippedSettingsMakeAdsReady) {
    DesktopSdk::Options o = DesktopSdk::OptionsFromSettings();
    EXPECT_TRUE(o.rewardReady);
    EXPECT_TRUE(o.interstitialReady);
    EXPECT_FLOAT_EQ(o.adSeconds, 5);
    EXPECT_FLOAT_EQ(o.attributionSeconds, 0.5f);
}

TEST(DesktopSdkOptions, BackendChoiceIsChecked) {
    std::string error;
    // The three fields are the backend's name, the class path and the attribution text. Each of
    // the first three calls has a fault in a different one.
    EXPECT_FALSE(InstallSdkBackend({"carrier-pigeon", "", ""}, &error));
    EXPECT_NE(error.find("desktop or jni"), std::string::npos);
    EXPECT_FALSE(InstallSdkBackend({"jni", "", ""}, &error));
    EXPECT_EQ(error, "--sdk jni needs --classpath DIR");
    // A valid backend with a two-field attribution: the whole choice is refused, and the check
    // after it shows that nothing stayed installed.
    EXPECT_FALSE(InstallSdkBackend({"desktop", "", "x,y"}, &error));
    EXPECT_EQ(OrvenaApp::Backend(), nullptr);
    ASSERT_TRUE(InstallSdkBackend({"desktop", "", "ad,0,net"}, &error));
    EXPECT_NE(DesktopStandIn(), nullptr);
    EXPECT_EQ(OrvenaApp::Backend(), DesktopStandIn());
    UninstallSdkBackend();
    EXPECT_EQ(OrvenaApp::Backend(), nullptr);
}

// Listener callbacks send analytics from SDK threads while the stand-in answers on its own
// thread and the main thread pumps the bus and reads the overlays.
TEST(DesktopSdkThreads, AnswersAndAnalyticsFromOtherThreadsMeetOnlyInTheQueues) {
    // There is no fixture here, so the test sets up the shared state itself and puts it back at
    // the end.
    tw::EventManager::ResetInstance();
    std::vector<std::string> lines;
    tw::Trace::SetSink([&lines](std::string_view l) { lines.emplace_back(l); });
    auto sdk = std::make_shared<DesktopSdk>(DesktopSdk::Options{});
    OrvenaApp::SetBackend(sdk);

    constexpr int kEvents = 2000;
    constexpr int kPurchases = 200;
    // Holds the sending thread back until the purchases are about to start, so that the two loops
    // overlap.
    std::atomic<bool> go{false};
    std::thread sdkThread([&] {
        while (!go.load()) {
            std::this_thread::yield();
        }
        for (int i = 0; i < kEvents; ++i) {
            OrvenaApp::CustomEvent("Enter-level07", std::to_string(i));
        }
    });
    // A plain int is enough, because the credit runs from the queue on this thread and not on the
    // thread that answers.
    int credited = 0;
    go = true;
    for (int i = 0; i < kPurchases; ++i) {
        SdkFlows::Purchase("gold" + std::to_string(i % 5), [&credited] { ++credited; });
        (void)sdk->Overlay();
        (void)sdk->BannerVisible();
        std::string error;
        // Each purchase is answered before the next is made, so there is one sheet to answer in
        // every round.
        ASSERT_TRUE(sdk->AnswerPurchase(true, &error)) << error;
        tw::EventManager::MainThreadCall();
    }
    // The order matters: after the join no more events are sent, and after WaitIdle() no answer is
    // still on its way. Only then do empty queues mean that all the work has been done.
    sdkThread.join();
    ASSERT_TRUE(sdk->WaitIdle());
    while (tw::EventManager::PendingActions() > 0 || tw::EventManager::PendingEvents() > 0) {
        tw::EventManager::MainThreadCall();
    }
    EXPECT_EQ(credited, kPurchases);
    int analytics = 0;
    for (const auto& l : lines) {
        // Each event also leaves an "sdk CustomEvent" line; matching on the analytics kind counts
        // it once.
        analytics += l.find(" analytics Enter-level07 ") != std::string::npos;
    }
    EXPECT_EQ(analytics, kEvents);

    OrvenaApp::SetBackend(nullptr);
    sdk.reset();
    ResetListenerInstances();
    // The sink writes into a local vector, so it must be gone before the test returns.
    tw::Trace::SetSink(nullptr);
    tw::EventManager::ResetInstance();
}

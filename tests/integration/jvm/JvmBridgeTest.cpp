// The JNI back end against a real JVM and a Java double of the SDK class.
#include <gtest/gtest.h>

#include <cstdlib>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <type_traits>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/EventManager.h"
#include "engine/Platform.h"
#include "sdk/OrvenaApp.h"
#include "sdk/SdkBackends.h"
#include "sdk/jni/JniBackend.h"
#include "spine/SdkFlows.h"

using namespace OrvenaSDK;

namespace {

// Set once by JvmEnvironment::SetUp before the first test and then shared, since a process can
// hold only one JVM. The class reference in control is a global one, so it stays valid from test
// to test.
JavaVM* vm = nullptr;
jclass control = nullptr;
std::shared_ptr<JniBackend> backend;

// GetEnv finds the environment of a thread that is already attached and does not attach one; on
// another thread env stays null. The helpers built on it therefore belong to the test thread, not
// to callbacks.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// Calls a static method of the double's control class; a Java exception fails the test.
void Control(const char* name, const char* sig, ...) {
    // The arguments travel as C varargs with nothing to check them against sig, so the two must
    // agree by hand: (D)V needs a double such as 0.25, not an integer.
    JNIEnv* env = Env();
    jmethodID m = env->GetStaticMethodID(control, name, sig);
    ASSERT_NE(m, nullptr) << name << sig;
    va_list args;
    va_start(args, sig);
    env->CallStaticVoidMethodV(control, m, args);
    va_end(args);
    // A pending exception has to be cleared before further JNI calls, or one failure would spoil
    // those after it. FAIL then leaves this helper only; the calling test goes on with the failure
    // recorded.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        FAIL() << "DoubleControl." << name << " threw";
    }
}

// Hands out a local reference, which stays in the thread's table until it is deleted or its frame
// ends. NewStringUTF reads modified UTF-8, which suits plain ASCII literals; other text goes
// through JavaUnits.
jstring Str(const char* s) {
    return Env()->NewStringUTF(s);
}

// Java strings made from and read as raw UTF-16 code units, so that the checks of
// text crossing the bridge do not go through the bridge's own conversions.
jstring JavaUnits(const std::u16string& units) {
    return Env()->NewString(reinterpret_cast<const jchar*>(units.data()),
                            static_cast<jsize>(units.size()));
}

/// The UTF-16 units of the string argument `index` of the double's newest `method`
/// call; nullopt when there is none.
std::optional<std::u16string> LastString(const char* method, int index) {
    JNIEnv* env = Env();
    jmethodID m =
        env->GetStaticMethodID(control, "lastString", "(Ljava/lang/String;I)Ljava/lang/String;");
    jstring name = Str(method);
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(control, m, name, index));
    env->DeleteLocalRef(name);
    // An exception and a null result both end as nullopt, and the exception is cleared so that the
    // caller can go on using JNI.
    if (env->ExceptionCheck() || s == nullptr) {
        env->ExceptionClear();
        return std::nullopt;
    }
    // The length is in UTF-16 units, not characters, and GetStringRegion copies that many without
    // looking for a terminator, so surrogate pairs and an embedded NUL come through whole.
    std::u16string units(static_cast<size_t>(env->GetStringLength(s)), u'\0');
    env->GetStringRegion(s, 0, static_cast<jsize>(units.size()),
                         reinterpret_cast<jchar*>(units.data()));
    env->DeleteLocalRef(s);
    return units;
}

/// Code units or bytes in hex, so that a failure shows which one differs.
template <typename Text>
std::string Hex(const Text& text) {
    std::string out;
    char buf[8];
    for (auto c : text) {
        // Going through the unsigned type first keeps a signed char from being sign-extended: the
        // byte F0 would otherwise print as FFFFFFF0 and be cut off by the eight-byte buffer. Bytes
        // take two digits, UTF-16 units four.
        std::snprintf(buf, sizeof(buf), sizeof(c) == 1 ? "%02X " : "%04X ",
                      static_cast<unsigned>(static_cast<std::make_unsigned_t<decltype(c)>>(c)));
        out += buf;
    }
    return out;
}

// Fetches the double's record as one text and splits it into a line per call. The tests count on a
// take emptying the record, so a second take shows only what came in between. With no calls
// getline yields nothing and the vector is empty.
std::vector<std::string> TakeCalls() {
    JNIEnv* env = Env();
    jmethodID m = env->GetStaticMethodID(control, "takeCalls", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(control, m));
    if (env->ExceptionCheck() || s == nullptr) {
        env->ExceptionClear();
        ADD_FAILURE() << "takeCalls failed";
        return {};
    }
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string text(chars);
    env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The count goes on while recording is off, which the ten-thousand-round test relies on.
long long CallCount() {
    JNIEnv* env = Env();
    jmethodID m = env->GetStaticMethodID(control, "callCount", "()J");
    const long long n = env->CallStaticLongMethod(control, m);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        ADD_FAILURE() << "callCount failed";
    }
    return n;
}

// Linux reports a line such as "VmRSS:   51200 kB"; the cut at 6 drops the label, and stol skips
// the blanks and stops before the unit. Where no such line can be read, the result is -1.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Starts the JVM once, before the first test, and fills the shared globals. The VM has to come
// first, because Env, FindClass and JniBackend::Create work through it.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        // A fixed, pre-touched heap, so that resident memory shows native growth only.
        vm = DesktopJvm(TW_JVM_TEST_CLASSES, &error,
                        {"-Xms64m", "-Xmx64m", "-XX:+AlwaysPreTouch", "-XX:+UseSerialGC"});
        ASSERT_NE(vm, nullptr) << error;
        JNIEnv* env = Env();
        jclass local = env->FindClass("com/orvena/sdk/DoubleControl");
        ASSERT_NE(local, nullptr);
        // FindClass returns a local reference, which must not be kept beyond the native frame that
        // got it; a global one may be stored and used by later tests.
        control = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        backend = JniBackend::Create(vm);
        ASSERT_TRUE(backend->HasSdkClass());
    }
};
// Runs during static initialisation, so the environment is registered by the time the tests start.
// GoogleTest owns the object and deletes it.
const auto* const jvmEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Gives each test an installed back end, fresh managers and an empty call record. Answers reach
// the callbacks on a thread of the double, so a test that looks at results works in three steps:
// make the request, let the double answer, drain the queue.
class JvmBridge : public ::testing::Test {
protected:
    void SetUp() override {
        OrvenaApp::SetBackend(backend);
        tw::EventManager::ResetInstance();
        tw::DataManager::ResetInstance();
        // The flags are, in order: rewarded ad ready, interstitial ready, player logged in.
        Control("setReady", "(ZZZ)V", JNI_TRUE, JNI_TRUE, JNI_FALSE);
        Control("setRecording", "(Z)V", JNI_TRUE);
        TakeCalls();
        mainThread = std::this_thread::get_id();
    }
    // Callbacks in the tests capture locals by reference, so the hooks and listener instances have
    // to go once the test body has ended.
    void TearDown() override {
        OrvenaApp::SetBackend(nullptr);
        SdkFlows::SetHooks({});
        ResetListenerInstances();
    }

    // What a game callback does on the SDK thread: note the thread, post the work.
    void Post(std::string what) {
        // The lock is for callbackThreads, which is filled on the SDK's thread. mainThreadResults
        // does without: the queued lambda holds its own copy of the text and appends it later,
        // from DrainMainThread.
        std::lock_guard lock(mutex);
        callbackThreads.push_back(std::this_thread::get_id());
        tw::EventManager::Dispatch([this, what] { mainThreadResults.push_back(what); });
    }
    // Runs the queued work on the calling thread. Four passes instead of one leave room for work
    // that queues more work.
    void DrainMainThread() {
        for (int i = 0; i < 4; ++i) {
            tw::EventManager::MainThreadCall();
        }
    }

    std::thread::id mainThread;
    std::mutex mutex;
    std::vector<std::thread::id> callbackThreads;
    std::vector<std::string> mainThreadResults;
};

}  // namespace

// Makes a run of requests and compares the double's record with a full transcript, so a wrong Java
// name, argument order or type shows as a differing line. The listeners have null callbacks but
// still exist as objects, so the record names their Java type.
TEST_F(JvmBridge, EveryOperationReachesTheDoubleWithItsJavaSignature) {
    OrvenaApp::InitByIS(OrvenaConfigIS("a", "b", "c", "d", "e"),
                        SDKCallbackListener::Create(nullptr));
    OrvenaApp::InitByMAX(OrvenaConfigMAX("1", "2", "3", "4", "5", "6", "7", "8"),
                         SDKCallbackListener::Create(nullptr));
    OrvenaApp::Init(OrvenaConfig("1", "2", "3", "4", "5", "6", "7", "8", "9"),
                    SDKCallbackListener::Create(nullptr));
    // LevelEvent and CustomEvent meet in the one Java method Event, told apart by its first
    // argument, LEVEL or CUSTOM.
    OrvenaApp::LevelEvent("L3", EventValue::FAIL);
    OrvenaApp::CustomEvent("Enter-level05", "F-0");
    OrvenaApp::ShowRewardVideoAd(OnRewardListener::Create(nullptr));
    EXPECT_TRUE(OrvenaApp::RewardAdIsReady());
    OrvenaApp::ShowInterstitialAd(OnIntersListener::Create(nullptr));
    EXPECT_TRUE(OrvenaApp::InterstitialIsReady());
    OrvenaApp::CreateBanner(320, 50, true, 20, 0);
    OrvenaApp::ClearBanner();
    OrvenaApp::showMediationDebugger();
    // The quotes in the user name check the JSON escaping: Ann "A" has to arrive as Ann \"A\"
    // inside the order's text.
    OrvenaApp::Pay(Order{"com.tinkerwit.and.gold2", "123", "", "Ann \"A\"", ""},
                   OnPayListener::Create(nullptr, nullptr));
    OrvenaApp::AppReview();
    OrvenaApp::Vibrator({100, 20, 100, 30});
    OrvenaApp::Login(false, OnLoginListener::Create(nullptr, nullptr));
    OrvenaApp::GuestLogin(OnLoginListener::Create(nullptr, nullptr));
    EXPECT_FALSE(OrvenaApp::CheckLogin());
    OrvenaApp::Logout();
    // The enum crosses as a plain int: the record shows 1 for Tapjoy here, 0 for Ironsource in the
    // next call and 1 for Paypal in PostCashOut.
    OrvenaApp::ShowOfferwall(OfferWallType::Tapjoy, OnOfferwallListener::Create(nullptr));
    OrvenaApp::GetOfferwall(OfferWallType::Ironsource, OnGetOfferwallListener::Create(nullptr));
    OrvenaApp::Cashout(CashOutData{"US", "us", 1.5, 100, 2, 3}, 10, 2, 3, 1.5,
                       CashoutCallbackListener::Create(nullptr));
    OrvenaApp::GetGoldCashOut(GetGoldCashOutListener::Create(nullptr));
    OrvenaApp::PostCashOut("acc", "Name", "e@x.org", CashoutType::Paypal, 2.5);

    // The init lines build their JSON with ToJson, so they check the transport and not the JSON
    // itself; the Pay and CashOut lines spell the JSON out and check both.
    const std::vector<std::string> expected = {
        "init String:" + OrvenaConfigIS("a", "b", "c", "d", "e").ToJson() +
            " listener:OrvenaUnityListener",
        "init String:" + OrvenaConfigMAX("1", "2", "3", "4", "5", "6", "7", "8").ToJson() +
            " listener:OrvenaUnityListener",
        "init String:" + OrvenaConfig("1", "2", "3", "4", "5", "6", "7", "8", "9").ToJson() +
            " listener:OrvenaUnityListener",
        "Event String:LEVEL String:L3 String:FAIL",
        "Event String:CUSTOM String:Enter-level05 String:F-0",
        "ShowRewardVideoAd listener:OnRewardRevListener",
        "RewardAdIsReady",
        "ShowInterstitialAd listener:OnInterstitialListener",
        "InterstitialIsReady",
        "CreateBanner int:320 int:50 boolean:true int:20 int:0",
        "ClearBanner",
        "showMediationDebugger",
        "Pay String:{\"productId\":\"com.tinkerwit.and.gold2\",\"devOrderCode\":\"123\","
        "\"serverName\":\"\",\"user\":\"Ann \\\"A\\\"\",\"devParams\":\"\"} listener:OnPayListener",
        "GGAppReview",
        "Vibrator String:long[100,20,100,30]",
        "Login boolean:false listener:OnLoginCallback",
        "GuestLogin listener:OnLoginCallback",
        "CheckLogin",
        "Logout",
        "ShowOfferwall int:1 listener:OnOfferwallListener",
        "GetOfferwall int:0 listener:OnGetOfferwallListener",
        "CashOut String:{\"country\":\"US\",\"abbr\":\"us\",\"amount\":1.5,\"gold\":100,"
        "\"days\":2,\"watch\":3} int:10 int:2 int:3 double:1.5 listener:OrvenaCashoutListener",
        "GetGoldCashOut listener:OnGetGoldCashOutListener",
        "PostCashOut String:acc String:Name String:e@x.org int:1 double:2.5",
    };
    EXPECT_EQ(TakeCalls(), expected);
}

// The second setting flips each flag of the first, so a query with a constant answer fails in one
// of the two rounds.
TEST_F(JvmBridge, QueriesReturnWhatTheSdkAnswers) {
    Control("setReady", "(ZZZ)V", JNI_FALSE, JNI_TRUE, JNI_TRUE);
    EXPECT_FALSE(OrvenaApp::RewardAdIsReady());
    EXPECT_TRUE(OrvenaApp::InterstitialIsReady());
    EXPECT_TRUE(OrvenaApp::CheckLogin());
    Control("setReady", "(ZZZ)V", JNI_TRUE, JNI_FALSE, JNI_FALSE);
    EXPECT_TRUE(OrvenaApp::RewardAdIsReady());
    EXPECT_FALSE(OrvenaApp::InterstitialIsReady());
    EXPECT_FALSE(OrvenaApp::CheckLogin());
}

TEST_F(JvmBridge, EveryListenerMethodReachesTheGameThroughTheMainThreadQueue) {
    // A row is one callback: request registers a listener, answer makes the double call it from
    // another thread, and expected is the text the callback must have posted, with its arguments
    // in place.
    struct Case {
        std::function<void()> request;
        std::function<void()> answer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[&] {
             SdkFlows::StartSdk(
                 [&](std::string adid, bool organic, std::string net, std::string group) {
                     Post("attribution " + adid + " " + (organic ? "1" : "0") + " " + net + " " +
                          group);
                 });
         },
         [] {
             Control("answerResult", "(Ljava/lang/String;ZLjava/lang/String;Ljava/lang/String;)V",
                     Str("ad-7"), JNI_FALSE, Str("net-x"), Str("grp"));
         },
         "attribution ad-7 0 net-x grp"},
        {[&] {
             OrvenaApp::ShowRewardVideoAd(OnRewardListener::Create(
                 [&](double revenue) { Post("reward " + ShortestDecimal(revenue)); }));
         },
         [] { Control("answerRewardRevenue", "(D)V", 0.25); }, "reward 0.25"},
        {[&] { OrvenaApp::ShowInterstitialAd(OnIntersListener::Create([&] { Post("closed"); })); },
         [] { Control("answerInterstitialClosed", "()V"); }, "closed"},
        {[&] {
             OrvenaApp::Pay(Order{"p1", "", "", "", ""},
                            OnPayListener::Create(
                                [&](std::string code, std::string product) {
                                    Post("payed " + code + " " + product);
                                },
                                [&](int32_t code, std::string msg) {
                                    Post("pay error " + std::to_string(code) + " " + msg);
                                }));
         },
         [] {
             // The leading 0 picks the listener, counted back from the newest, and is not passed
             // on to the callback. In answerPayError the leading int is the error code itself.
             Control("answerPayed", "(ILjava/lang/String;Ljava/lang/String;)V", 0, Str("o-1"),
                     Str("p1"));
         },
         "payed o-1 p1"},
        {[&] {
             OrvenaApp::Pay(Order{"p1", "", "", "", ""},
                            OnPayListener::Create(nullptr, [&](int32_t code, std::string msg) {
                                Post("pay error " + std::to_string(code) + " " + msg);
                            }));
         },
         [] { Control("answerPayError", "(ILjava/lang/String;)V", -1, Str("cancelled")); },
         "pay error -1 cancelled"},
        {[&] {
             // answerLogin takes the request's name, a success flag, a code and a text. The flag
             // picks the callback: true hands the text over as the user id, false, as in the next
             // row, as the error message.
             OrvenaApp::Login(false, OnLoginListener::Create(
                                         [&](int32_t c, std::string uid) {
                                             Post("login " + std::to_string(c) + " " + uid);
                                         },
                                         nullptr));
         },
         [] {
             Control("answerLogin", "(Ljava/lang/String;ZILjava/lang/String;)V", Str("Login"),
                     JNI_TRUE, 1, Str("uid-9"));
         },
         "login 1 uid-9"},
        {[&] {
             OrvenaApp::GuestLogin(OnLoginListener::Create(nullptr, [&](int32_t c, std::string e) {
                 Post("login failed " + std::to_string(c) + " " + e);
             }));
         },
         [] {
             Control("answerLogin", "(Ljava/lang/String;ZILjava/lang/String;)V", Str("GuestLogin"),
                     JNI_FALSE, 4, Str("no network"));
         },
         "login failed 4 no network"},
        {[&] {
             OrvenaApp::ShowOfferwall(OfferWallType::Tapjoy,
                                      OnOfferwallListener::Create([&] { Post("wall closed"); }));
         },
         [] { Control("answerOfferwallClosed", "()V"); }, "wall closed"},
        {[&] {
             OrvenaApp::GetOfferwall(OfferWallType::Tapjoy,
                                     OnGetOfferwallListener::Create([&](int32_t c) {
                                         Post("credited " + std::to_string(c));
                                     }));
         },
         [] { Control("answerCredited", "(I)V", 35); }, "credited 35"},
        {[&] {
             OrvenaApp::Cashout(CashOutData{}, 1, 1, 1, 1,
                                CashoutCallbackListener::Create(
                                    [&](bool ok) { Post(ok ? "cashout ok" : "cashout no"); }));
         },
         [] { Control("answerCashout", "(Z)V", JNI_TRUE); }, "cashout ok"},
        {[&] {
             // The SDK sends the list as JSON text. The second entry has no gold, yet the result
             // must still count two entries with FR first.
             OrvenaApp::GetGoldCashOut(
                 GetGoldCashOutListener::Create([&](std::vector<CashOutData> list) {
                     Post("options " + std::to_string(list.size()) + " " +
                          (list.empty() ? "" : list[0].country));
                 }));
         },
         [] {
             Control("answerGoldCashOut", "(Ljava/lang/String;)V",
                     Str("[{\"country\":\"FR\",\"gold\":5},{\"country\":\"DE\"}]"));
         },
         "options 2 FR"},
    };
    // The rows share one fixture, so both vectors are cleared first; otherwise a row could pass or
    // fail on an earlier row's results.
    for (const auto& c : cases) {
        mainThreadResults.clear();
        callbackThreads.clear();
        c.request();
        c.answer();
        // The answer thread has ended: the callback ran there and only queued its work.
        EXPECT_TRUE(mainThreadResults.empty()) << c.expected;
        ASSERT_EQ(callbackThreads.size(), 1u) << c.expected;
        EXPECT_NE(callbackThreads[0], mainThread) << c.expected;
        DrainMainThread();
        EXPECT_EQ(mainThreadResults, std::vector<std::string>{c.expected});
    }
}

// The double answers the same request twice, first without a revenue, then with one. Only the
// second answer may count, and it also shows that the first did not use the listener up.
TEST_F(JvmBridge, RewardWithoutRevenueGrantsNothing) {
    int rewards = 0;
    // The texts are the click event's name and value, then the success event's name and value.
    SdkFlows::ShowRewarded("Tokens-level05", "F-0", "MianAdGetBrainCoinSuccess05", "F-0",
                           [&] { ++rewards; });
    Control("answerReward", "()V");
    DrainMainThread();
    EXPECT_EQ(rewards, 0);
    Control("answerRewardRevenue", "(D)V", 0.01);
    DrainMainThread();
    EXPECT_EQ(rewards, 1);
}

// Follows one rewarded ad across two threads. The request side sends the click event, asks for
// readiness and stops the music; the answer side sends the success event at once but leaves the
// reward and the music to the main thread.
TEST_F(JvmBridge, RewardedFlowSendsItsEventsAndHandsTheRewardToTheMainThread) {
    std::vector<std::string> hooks;
    SdkFlows::SetHooks(
        {[&] { hooks.push_back("stop music"); }, [&] { hooks.push_back("play music"); },
         [&](double id, float s) {
             hooks.push_back("tip " + ShortestDecimal(id) + " " + ShortestDecimal(s));
         }});
    int rewards = 0;
    SdkFlows::ShowRewarded("TipsAdClick", "5", "TipAdSuccess", "5", [&] { ++rewards; });
    EXPECT_EQ(hooks, std::vector<std::string>{"stop music"});
    Control("answerRewardRevenue", "(D)V", 0.02);
    // The success event went out from the answer thread, before anything ran on ours.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{
                               "Event String:CUSTOM String:TipsAdClick String:5", "RewardAdIsReady",
                               "ShowRewardVideoAd listener:OnRewardRevListener",
                               "Event String:CUSTOM String:TipAdSuccess String:5"}));
    EXPECT_EQ(rewards, 0);
    DrainMainThread();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"stop music", "play music"}));

    // Not ready: the tip shows and the ad is requested anyway.
    hooks.clear();
    Control("setReady", "(ZZZ)V", JNI_FALSE, JNI_TRUE, JNI_FALSE);
    SdkFlows::ShowRewarded("TipsAdClick", "5", "TipAdSuccess", "5", [&] { ++rewards; });
    // The exact list also proves that the music is not stopped when no ad is ready.
    EXPECT_EQ(hooks, std::vector<std::string>{"tip 253 1"});
    EXPECT_EQ(TakeCalls().back(), "ShowRewardVideoAd listener:OnRewardRevListener");
}

// Two orders are open at once and the double answers them out of turn. A confirmation pays out
// only when the product it names is the one its listener was created for.
TEST_F(JvmBridge, TwoPurchasesInARowEachCreditOnlyTheirOwnProduct) {
    tw::DataManager::Instance().playerData.UserName = "player-1";
    std::vector<std::string> credited;
    Order first =
        SdkFlows::Purchase("com.tinkerwit.and.gold0", [&] { credited.push_back("gold0"); });
    Order second =
        SdkFlows::Purchase("com.tinkerwit.and.gold3", [&] { credited.push_back("gold3"); });
    EXPECT_NE(first.devOrderCode, second.devOrderCode);
    const auto calls = TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "Pay String:" + first.ToJson() + " listener:OnPayListener");
    EXPECT_NE(calls[0].find("\"user\":\"player-1\""), std::string::npos);

    // The first number picks the listener counted back from the newest: 0 is the second order, 1
    // the first. An answered listener keeps its place, so the first order is still 1 after the
    // second has been paid.
    const char* sig = "(ILjava/lang/String;Ljava/lang/String;)V";
    // The first order's listener hears about the second product: ignored.
    Control("answerPayed", sig, 1, Str("sdk-1"), Str("com.tinkerwit.and.gold3"));
    DrainMainThread();
    EXPECT_TRUE(credited.empty());
    Control("answerPayed", sig, 0, Str("sdk-2"), Str("com.tinkerwit.and.gold3"));
    DrainMainThread();
    EXPECT_EQ(credited, std::vector<std::string>{"gold3"});
    Control("answerPayed", sig, 1, Str("sdk-3"), Str("com.tinkerwit.and.gold0"));
    // Here the leading 2 is an error code, not a position. The error comes after both credits and
    // must leave the list as it is.
    Control("answerPayError", "(ILjava/lang/String;)V", 2, Str("declined"));
    DrainMainThread();
    EXPECT_EQ(credited, (std::vector<std::string>{"gold3", "gold0"}));
}

// An order finishes with its first confirmation. The same confirmation again, and an error after
// it, must run neither the credit callback nor the last argument, the callback for the end of the
// purchase.
TEST_F(JvmBridge, AnOrderConfirmedTwiceCreditsOnceAndEndsOnce) {
    int credits = 0;
    int ended = 0;
    SdkFlows::Purchase(
        "com.tinkerwit.and.gold2", [&] { ++credits; }, [&] { ++ended; });
    TakeCalls();
    const char* sig = "(ILjava/lang/String;Ljava/lang/String;)V";
    Control("answerPayed", sig, 0, Str("sdk-1"), Str("com.tinkerwit.and.gold2"));
    Control("answerPayed", sig, 0, Str("sdk-1"), Str("com.tinkerwit.and.gold2"));
    Control("answerPayError", "(ILjava/lang/String;)V", 0, Str("late error"));
    DrainMainThread();
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(ended, 1);
}

// The stored text "1" under guest turns StartLogin into GuestLogin and "0" turns it into Login
// with false. Changing it between two starts shows that the preference is read anew each time.
TEST_F(JvmBridge, LoginPicksGuestFromThePreference) {
    tw::Platform::Reset();
    // A folder of this test's own: preferences are written to disk.
    std::string folder = ::testing::TempDir() + "tw-sdk-prefs-XXXXXX";
    // mkdtemp writes the generated letters over the six X in place, so it needs the string's own
    // writable buffer; afterwards folder holds the real path.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    tw::Platform::SetDataFolder(folder);
    tw::Platform::SetPreference("guest", "1");
    std::vector<std::string> uids;
    SdkFlows::StartLogin([&](std::string uid) { uids.push_back(uid); });
    tw::Platform::SetPreference("guest", "0");
    SdkFlows::StartLogin([&](std::string uid) { uids.push_back(uid); });
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"GuestLogin listener:OnLoginCallback",
                                        "Login boolean:false listener:OnLoginCallback"}));
    Control("answerLogin", "(Ljava/lang/String;ZILjava/lang/String;)V", Str("Login"), JNI_TRUE, 1,
            Str("u-42"));
    // A failed login must not reach the callback, so the list keeps the single id from the success
    // before it.
    Control("answerLogin", "(Ljava/lang/String;ZILjava/lang/String;)V", Str("GuestLogin"),
            JNI_FALSE, 3, Str("x"));
    DrainMainThread();
    EXPECT_EQ(uids, std::vector<std::string>{"u-42"});
    tw::Platform::Reset();
}

// Checks an order, not just values: the handler copies the id out of the record while the event is
// being raised, so adidAtEvent is right only if the record was written first.
TEST_F(JvmBridge, AttributionWritesTheRecordThenRaisesIsOrganic) {
    bool organicSeen = false;
    std::string adidAtEvent;
    tw::EventManager::AddEvent<>("IsOrganic", this, "t", std::function<void()>([&] {
                                     organicSeen = true;
                                     adidAtEvent =
                                         tw::DataManager::Instance().playerData.adid.Get();
                                 }));
    SdkFlows::StartSdk([](std::string adid, bool organic, std::string net, std::string) {
        SdkFlows::PostAttribution(adid, organic, net);
    });
    Control("answerResult", "(Ljava/lang/String;ZLjava/lang/String;Ljava/lang/String;)V",
            Str("adid-1"), JNI_FALSE, Str("campaign"), Str("g"));
    DrainMainThread();
    const tw::PlayerData& pd = tw::DataManager::Instance().playerData;
    EXPECT_TRUE(organicSeen);
    EXPECT_EQ(adidAtEvent, "adid-1");
    EXPECT_FALSE(pd.isOrganic.Get());
    EXPECT_EQ(pd.chanel.Get(), "campaign");
}

// The double calls the reward listener with an object where the revenue belongs. Such a call has
// to be dropped, not turned into some number, so the counter stays 0 after the drain.
TEST_F(JvmBridge, ListenerCallsOfUnknownShapeAreDroppedSafely) {
    int rewards = 0;
    OrvenaApp::ShowRewardVideoAd(OnRewardListener::Create([&](double) { ++rewards; }));
    Control("answerRewardWithObject", "()V");
    DrainMainThread();
    EXPECT_EQ(rewards, 0);
}

// throwOn holds for one call, and the call that throws is not recorded, so two calls leave one
// ClearBanner in the list. That the second one arrives shows that no exception was left pending.
TEST_F(JvmBridge, AJavaExceptionIsLoggedAndCleared) {
    std::ostringstream log;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    // The sink writes to a local stream, so it has to leave the default logger before the test
    // returns. pop_back takes off the last sink, which is this one as long as nothing else adds a
    // sink in between.
    spdlog::default_logger()->sinks().push_back(sink);
    Control("throwOn", "(Ljava/lang/String;)V", Str("ClearBanner"));
    OrvenaApp::ClearBanner();
    OrvenaApp::ClearBanner();
    spdlog::default_logger()->sinks().pop_back();
    EXPECT_NE(log.str().find("SDK call ClearBanner threw java.lang.IllegalStateException"),
              std::string::npos)
        << log.str();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"ClearBanner"});
}

// Uses the shared VM but no fixture: both back ends are local and are not installed in OrvenaApp.
// One names a class that does not exist, the other a class that lacks some methods.
TEST(JvmBridgeMissing, AMissingClassOrMethodIsLoggedOnceAndDoesNothing) {
    std::ostringstream log;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    spdlog::default_logger()->sinks().push_back(sink);

    auto none = JniBackend::Create(vm, "com/tinkerwit/test/NoSuchUnity");
    EXPECT_FALSE(none->HasSdkClass());
    // Without the class, a void call does nothing and a query answers false.
    none->ClearBanner();
    EXPECT_FALSE(none->RewardAdIsReady());
    none->ShowRewardVideoAd(OnRewardListener::Create(nullptr));

    auto partial = JniBackend::Create(vm, "com/tinkerwit/test/PartialUnity");
    EXPECT_TRUE(partial->RewardAdIsReady());
    // Six calls run into two missing methods, so the log must hold two lines about them, not six.
    for (int i = 0; i < 3; ++i) {
        partial->Event("CUSTOM", "a", "b");
        partial->ShowRewardVideoAd(OnRewardListener::Create(nullptr));
    }
    spdlog::default_logger()->sinks().pop_back();
    ResetListenerInstances();

    const std::string text = log.str();
    auto count = [&text](const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("class com/tinkerwit/test/NoSuchUnity not found"), 1u) << text;
    EXPECT_EQ(count("PartialUnity.Event(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V "
                    "not found"),
              1u)
        << text;
    EXPECT_EQ(count("PartialUnity.ShowRewardVideoAd("), 1u) << text;
}

// The probe: two local references taken around a stretch of code sit next to each other
// in the thread's table exactly when the stretch left no local reference behind.
TEST(JvmLocalRefs, TheProbeSeesALeak) {
    // Shows that the probe can fail, without which a pass in the ten-thousand-round test would
    // prove little: 100 strings are left behind here on purpose.
    JNIEnv* env = Env();
    // A new frame starts with fresh slots. In an older one a freed slot could be handed out again,
    // and the two references would not be neighbours even without a leak.
    ASSERT_EQ(env->PushLocalFrame(8), 0);
    jobject a = env->NewLocalRef(control);
    for (int i = 0; i < 100; ++i) {
        env->NewStringUTF("leaked");
    }
    jobject b = env->NewLocalRef(control);
    // The references are compared as plain numbers, while both are still valid. Neighbours lie one
    // pointer apart, 8 bytes on a 64-bit machine; the strings in between put b somewhere else.
    // Popping the frame then frees them all.
    const auto gap = reinterpret_cast<intptr_t>(b) - reinterpret_cast<intptr_t>(a);
    env->PopLocalFrame(nullptr);
    EXPECT_NE(gap, static_cast<intptr_t>(sizeof(void*)));
}

TEST_F(JvmBridge, TenThousandCallsLeaveLocalRefsMemoryAndListenersFlat) {
    // With recording on, the double's own list would grow with the calls and blur the memory
    // figures.
    Control("setRecording", "(Z)V", JNI_FALSE);
    // A round is five SDK calls, two of them with a listener, so a batch of 10,000 makes 50,000
    // calls and 20,000 listeners.
    auto batch = [](int n) {
        for (int i = 0; i < n; ++i) {
            OrvenaApp::CustomEvent("Enter-level07", "F-0");
            (void)OrvenaApp::RewardAdIsReady();
            OrvenaApp::ShowRewardVideoAd(OnRewardListener::Create([](double) {}));
            OrvenaApp::Pay(Order{"com.tinkerwit.and.gold1", "1", "", "", ""},
                           OnPayListener::Create(nullptr, nullptr));
            OrvenaApp::Vibrator({100, 20, 100, 30});
        }
    };
    // Listeners wait for the Java collector to run their finalizers; memory is compared
    // after a collection on both sides.
    auto collect = [] {
        // The first two steps drop references on the native and the Java side. The collection
        // comes last, since a listener the double still holds is not garbage yet.
        ResetListenerInstances();
        Control("forgetListeners", "()V");
        Control("collect", "()V");
    };
    // Warm-up of the same size: JIT, caches, and the allocator reaching its working size.
    batch(10000);
    collect();

    JNIEnv* env = Env();
    ASSERT_EQ(env->PushLocalFrame(8), 0);
    // Whatever runs between a and b must leave no local reference behind, CallCount included. The
    // frame is popped before collect, whose own JNI calls stay outside the probe.
    jobject a = env->NewLocalRef(control);
    const long long callsBefore = CallCount();
    const long rssBefore = ResidentKb();
    batch(10000);
    jobject b = env->NewLocalRef(control);
    const auto gap = reinterpret_cast<intptr_t>(b) - reinterpret_cast<intptr_t>(a);
    env->PopLocalFrame(nullptr);
    // For the printed summary only: the Java collector may already have run during the batch, so
    // no check rests on this number.
    const int64_t heldBeforeCollection = JniBackend::LiveListeners();
    collect();
    const long rssAfter = ResidentKb();

    // An exact match is possible because the control calls made in between are not counted.
    EXPECT_EQ(CallCount() - callsBefore, 50000);
    EXPECT_EQ(gap, static_cast<intptr_t>(sizeof(void*))) << "local references were left behind";
    // The limit is in kB, so 2 MB for 50,000 calls: a steady leak of about 42 bytes per call would
    // already reach it.
    EXPECT_LT(rssAfter - rssBefore, 2 * 1024)
        << "resident memory grew by " << rssAfter - rssBefore << " kB over 10,000 rounds";
    std::printf("[ memory ] resident %ld kB -> %ld kB over 10,000 rounds (50,000 calls)\n",
                rssBefore, rssAfter);
    // Every listener the double dropped is released once Java collects its proxy.
    EXPECT_LT(JniBackend::LiveListeners(), 50) << "listeners still held";
    std::printf("[ memory ] native listeners held: %lld before collection, %lld after\n",
                static_cast<long long>(heldBeforeCollection),
                static_cast<long long>(JniBackend::LiveListeners()));
}

// Installs a back end by name in place of the fixture's. That the same double records the call
// means the new back end talks to the JVM already running, the one that control belongs to.
TEST_F(JvmBridge, TheJniChoiceRunsAgainstTheClassesOnTheClassPath) {
    std::string error;
    ASSERT_TRUE(InstallSdkBackend({"jni", TW_JVM_TEST_CLASSES, ""}, &error)) << error;
    EXPECT_EQ(DesktopStandIn(), nullptr);
    OrvenaApp::CustomEvent("Opentopup", "1");
    EXPECT_EQ(TakeCalls(),
              std::vector<std::string>{"Event String:CUSTOM String:Opentopup String:1"});
    UninstallSdkBackend();
    OrvenaApp::CustomEvent("Opentopup", "1");
    EXPECT_TRUE(TakeCalls().empty());
}

// Differs from a listener with null callbacks: with no listener object at all, the record has no
// listener part, yet the call itself still goes out.
TEST_F(JvmBridge, ACallWithoutListenerPassesNull) {
    OrvenaApp::ShowRewardVideoAd(nullptr);
    OrvenaApp::Pay(Order{"gold4", "9", "", "", ""}, nullptr);
    const auto calls = TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "ShowRewardVideoAd");
    EXPECT_EQ(calls[1].rfind("Pay String:{\"productId\":\"gold4\"", 0), 0u) << calls[1];
    EXPECT_EQ(calls[1].find("listener:"), std::string::npos) << calls[1];
}

TEST_F(JvmBridge, TextOutsideTheBasicPlaneReachesJavaWithEveryUtf16Unit) {
    // call sends the text; method and index say where the double received it. The index counts
    // string arguments from 0, so for Event 0 is the type, 1 the name and 2 the value.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* method;
        int index;
        std::u16string expected;
    };
    // The bytes F0 9F 98 80 are one character, U+1F600. Less 10000 hex that leaves F600, whose
    // upper ten bits give D83D and lower ten DE00, so Java must see two units. A hex escape
    // swallows all hex digits after it, so the next letter must not be one of a to f; here they
    // are k and z.
    const Case cases[] = {
        // The whole start-up configuration: 124 characters in 125 units.
        {"start-up token",
         [] {
             OrvenaApp::InitByIS(OrvenaConfigIS("t\xF0\x9F\x98\x80k", "b", "c", "d", "e"),
                                 SDKCallbackListener::Create(nullptr));
         },
         "init", 0,
         u"{\"adjust_token\":\"t\xD83D\xDE00k\",\"event_adv_token\":\"b\","
         u"\"event_active_token\":\"c\",\"appkey\":\"d\",\"tapjoy_sdkkey\":\"e\","
         u"\"tapjoy_offerwall\":\"\"}"},
        {"event name", [] { OrvenaApp::CustomEvent("Enter-\xF0\x9F\x98\x80", "F-0"); }, "Event", 1,
         u"Enter-\xD83D\xDE00"},
        {"cash-out name",
         [] {
             OrvenaApp::PostCashOut("acc", "N\xF0\x9F\x98\x80", "e@x.org", CashoutType::Paypal, 1);
         },
         "PostCashOut", 1, u"N\xD83D\xDE00"},
        {"invalid byte", [] { OrvenaApp::CustomEvent("a\xFFz", "v"); }, "Event", 1, u"a\xFFFDz"},
        {"embedded NUL", [] { OrvenaApp::CustomEvent(std::string("x\0y", 3), "v"); }, "Event", 1,
         std::u16string(u"x\0y", 3)},
    };
    // The last two rows are edge cases: a byte that is not UTF-8 becomes U+FFFD without cutting
    // the text short, and a NUL counts as an ordinary unit. The NUL strings are built with a
    // length of 3, since the literal alone would end at the NUL.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        const auto got = LastString(c.method, c.index);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(Hex(*got), Hex(c.expected));
        EXPECT_EQ(got->size(), c.expected.size());
    }
}

// The way back, from Java units to the game's bytes: 00E9 becomes C3 A9 and 4E2D becomes E4 B8 AD.
// A surrogate without its partner becomes EF BF BD, the bytes of U+FFFD, and a NUL stays a single
// 00 byte.
TEST_F(JvmBridge, ALoginUserIdArrivesAsUtf8WhateverItsJavaText) {
    struct Case {
        const char* what;
        std::u16string java;
        std::string utf8;
    };
    const Case cases[] = {
        {"outside the basic plane", u"G\xD83D\xDE00", "G\xF0\x9F\x98\x80"},
        {"two- and three-byte", u"\u00E9\u4E2D", "\xC3\xA9\xE4\xB8\xAD"},
        {"lone high surrogate", u"A\xD800-", "A\xEF\xBF\xBD-"},
        {"lone low surrogate", u"\xDE00", "\xEF\xBF\xBD"},
        {"embedded NUL", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> uids;
        // Each row starts its own login, so that the callback writes to this row's uids, which
        // lives for one pass of the loop.
        SdkFlows::StartLogin([&](std::string uid) { uids.push_back(uid); });
        jstring text = JavaUnits(c.java);
        Control("answerLogin", "(Ljava/lang/String;ZILjava/lang/String;)V", Str("GuestLogin"),
                JNI_TRUE, 1, text);
        // Control does not release its arguments, so the string made for this row is deleted here.
        Env()->DeleteLocalRef(text);
        DrainMainThread();
        ASSERT_EQ(uids.size(), 1u);
        EXPECT_EQ(Hex(uids[0]), Hex(c.utf8));
    }
}

// Follows one id from Java through the queue and the record into the file and back, comparing the
// bytes at each stop.
TEST_F(JvmBridge, AnAttributionIdOutsideTheBasicPlaneNamesTheAccountInTheRecordFile) {
    std::string folder = ::testing::TempDir() + "tw-sdk-record-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    // Kept to be put back at the end: the folder is shared state, and later tests would otherwise
    // be left with a deleted directory.
    const std::string previousFolder = tw::DataPath::GetDataFolder();
    tw::DataPath::SetDataFolder(folder);
    tw::DataManager::ResetInstance();
    tw::DataManager::Instance().AdoptRecord({});  // as after a first launch
    SdkFlows::StartSdk([](std::string adid, bool organic, std::string net, std::string) {
        SdkFlows::PostAttribution(adid, organic, net);
    });
    jstring adid = JavaUnits(u"G\xD83D\xDE00");
    Control("answerResult", "(Ljava/lang/String;ZLjava/lang/String;Ljava/lang/String;)V", adid,
            JNI_TRUE, Str("organic"), Str("g"));
    Env()->DeleteLocalRef(adid);
    DrainMainThread();
    const std::string expected = "G\xF0\x9F\x98\x80";
    tw::DataManager& data = tw::DataManager::Instance();
    EXPECT_EQ(Hex(data.playerData.adid.Get()), Hex(expected));

    // What the title screen does on IsOrganic: the id names the server account.
    data.FillCredentialsFromAdid();
    EXPECT_EQ(Hex(data.playerData.UserName.Get()), Hex(expected));
    // Dropping the instance forgets the values in memory. No save is called in this test, so the
    // checks after the reload pass only if the steps above wrote the file themselves. The one id
    // has to come back as both user name and password.
    tw::DataManager::ResetInstance();
    ASSERT_TRUE(tw::DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(Hex(tw::DataManager::Instance().playerData.UserName.Get()), Hex(expected));
    EXPECT_EQ(Hex(tw::DataManager::Instance().playerData.Password.Get()), Hex(expected));
    tw::DataPath::SetDataFolder(previousFolder);
    std::filesystem::remove_all(folder);
}

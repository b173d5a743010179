/*
 * Checks how answers from the SDK reach the game's handlers. Create wraps the handlers in a
 * listener, and for most kinds it also makes that listener the shared instance. An answer comes in
 * either through OnJavaCall, by method name and typed arguments on one listener, or through the
 * static onIosResult, which goes to the current instance. Handlers run before these calls return,
 * so the results are checked at once.
 */
#include <gtest/gtest.h>

#include "sdk/OrvenaListeners.h"

using namespace OrvenaSDK;

namespace {

// The instances outlive a single test, and their handlers refer to locals of the test that made
// them. They are cleared on both sides so that no test can reach a listener left by another.
class SdkListeners : public ::testing::Test {
protected:
    void SetUp() override { ResetListenerInstances(); }
    void TearDown() override { ResetListenerInstances(); }
};

}  // namespace

// A handler added with += runs after the one given to Create. The empty argument in the last place
// arrives as an empty string, which is why the first entry ends in a slash.
TEST_F(SdkListeners, AttributionReachesEveryHandlerInOrder) {
    std::vector<std::string> seen;
    auto l = SDKCallbackListener::Create(
        [&](std::string adid, bool organic, std::string network, std::string adgroup) {
            seen.push_back(adid + (organic ? "/1/" : "/0/") + network + "/" + adgroup);
        });
    l->result += [&](std::string, bool, std::string, std::string) { seen.push_back("second"); };
    EXPECT_TRUE(l->OnJavaCall("onResult",
                              {std::string("ad1"), false, std::string("net"), std::monostate{}}));
    EXPECT_EQ(seen, (std::vector<std::string>{"ad1/0/net/", "second"}));
    EXPECT_EQ(SDKCallbackListener::instance.Get(), l);
}

TEST_F(SdkListeners, JavaCallsWithWrongNamesOrTypesAreRefused) {
    int calls = 0;
    auto pay = OnPayListener::Create([&](std::string, std::string) { ++calls; },
                                     [&](int32_t, std::string) { ++calls; });
    struct Case {
        const char* method;
        // The types have to match exactly, with no conversion: the text "1" is refused where
        // onError expects an int32_t.
        std::vector<JavaArg> args;
    } cases[] = {
        {"onPayed", {std::string("a")}},
        {"onPayed", {int32_t{1}, std::string("a")}},
        {"onError", {std::string("1"), std::string("a")}},
        {"onRefund", {}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(pay->OnJavaCall(c.method, c.args)) << c.method;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(pay->OnJavaCall("onError", {int32_t{-1}, std::string("cancel")}));
    EXPECT_EQ(calls, 1);
}

// A handler that takes the revenue fills a different slot from result. A call without an amount is
// still a valid call and returns true, but finds result unset and grants nothing. got starts at -1
// so that it can't pass for a real amount.
TEST_F(SdkListeners, RewardWithoutRevenueDoesNothingForTheGamesListener) {
    int rewards = 0;
    double got = -1;
    auto l = OnRewardListener::Create([&](double revenue) {
        ++rewards;
        got = revenue;
    });
    EXPECT_TRUE(l->hasRevenue);
    EXPECT_FALSE(l->result.IsSet());
    EXPECT_TRUE(l->OnJavaCall("onReward", {}));
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(l->OnJavaCall("onReward", {0.0125}));
    EXPECT_EQ(rewards, 1);
    EXPECT_DOUBLE_EQ(got, 0.0125);
}

TEST_F(SdkListeners, OtherPlatformRewardEntryNeedsTheMatchingSlot) {
    int revenueCalls = 0;
    // The returned pointer is dropped on purpose: the instance keeps the listener alive for the
    // static calls.
    OnRewardListener::Create([&](double) { ++revenueCalls; });
    OnRewardListener::onIosResult();  // no `result` set: nothing
    EXPECT_EQ(revenueCalls, 0);
    OnRewardListener::onIosResult(1.0);
    EXPECT_EQ(revenueCalls, 1);
}

// The first argument doubles as a status: "-2" goes to the error handler as a code, with the
// product as its message, and "77" counts as an order number. first is still held here, yet "old"
// must not appear.
TEST_F(SdkListeners, OtherPlatformPayResultMinusTwoIsAnError) {
    std::vector<std::string> seen;
    auto first =
        OnPayListener::Create([&](std::string, std::string) { seen.push_back("old"); }, nullptr);
    OnPayListener::Create(
        [&](std::string order, std::string product) {
            seen.push_back("payed " + order + " " + product);
        },
        [&](int32_t code, std::string msg) {
            seen.push_back("error " + std::to_string(code) + " " + msg);
        });
    OnPayListener::onIosResult("-2", "gold1");
    OnPayListener::onIosResult("77", "gold2");
    // The newest listener answers; the first one is not the instance any more.
    EXPECT_EQ(seen, (std::vector<std::string>{"error -2 gold1", "payed 77 gold2"}));
}

// 1 is the only code here that counts as success. 0 and -3 both go to the failure handler, which
// gets the code and the text unchanged.
TEST_F(SdkListeners, OtherPlatformLoginCodeOneIsSuccess) {
    std::vector<std::string> seen;
    OnLoginListener::Create(
        [&](int32_t c, std::string uid) { seen.push_back("ok" + std::to_string(c) + uid); },
        [&](int32_t c, std::string e) { seen.push_back("fail" + std::to_string(c) + e); });
    OnLoginListener::onIosResult(1, "u1");
    OnLoginListener::onIosResult(0, "u2");
    OnLoginListener::onIosResult(-3, "bad");
    EXPECT_EQ(seen, (std::vector<std::string>{"ok1u1", "fail0u2", "fail-3bad"}));
}

// The pointers keep the listeners alive after the reset. A static call that still found its
// listener would therefore raise calls instead of passing unnoticed.
TEST_F(SdkListeners, OtherPlatformEntriesWithoutInstanceDoNothing) {
    int calls = 0;
    auto attribution =
        SDKCallbackListener::Create([&](std::string, bool, std::string, std::string) { ++calls; });
    auto inters = OnIntersListener::Create([&] { ++calls; });
    auto pay = OnPayListener::Create([&](std::string, std::string) { ++calls; },
                                     [&](int32_t, std::string) { ++calls; });
    auto login = OnLoginListener::Create([&](int32_t, std::string) { ++calls; },
                                         [&](int32_t, std::string) { ++calls; });
    auto cash = CashoutCallbackListener::Create([&](bool) { ++calls; });
    auto gold = GetGoldCashOutListener::Create([&](std::vector<CashOutData>) { ++calls; });
    ResetListenerInstances();
    SDKCallbackListener::onIosResult("a", true, "n", "g");
    OnIntersListener::onIosResult();
    OnPayListener::onIosResult("1", "p");
    OnLoginListener::onIosResult(1, "u");
    CashoutCallbackListener::onIosResult(true);
    GetGoldCashOutListener::onIosResult("[]");
    EXPECT_EQ(calls, 0);
}

// Both listeners are called through the pointers Create returns, which have to be kept for that.
TEST_F(SdkListeners, OfferWallListenersAreNotTheInstance) {
    int closed = 0, credits = 0;
    auto wall = OnOfferwallListener::Create([&] { ++closed; });
    auto get = OnGetOfferwallListener::Create([&](int32_t c) { credits += c; });
    EXPECT_TRUE(wall->OnJavaCall("onClosed", {}));
    EXPECT_TRUE(get->OnJavaCall("onCredited", {int32_t{30}}));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(credits, 30);
}

// The text must be a bare JSON array. An object or broken text gives no callback at all, so calls
// stays at 1, whereas an empty array is a valid answer: it calls back and replaces the earlier
// list with an empty one.
TEST_F(SdkListeners, CashOutListIsWrappedAndParsed) {
    std::vector<CashOutData> got;
    int calls = 0;
    auto l = GetGoldCashOutListener::Create([&](std::vector<CashOutData> list) {
        ++calls;
        got = std::move(list);
    });
    l->onResult("[{\"country\":\"US\",\"gold\":5}]");
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].gold, 5);
    l->onResult("{\"not\":\"an array\"}");
    l->onResult("garbage");
    EXPECT_EQ(calls, 1);
    GetGoldCashOutListener::onIosResult("[]");
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(got.empty());
}

TEST_F(SdkListeners, CashoutResultAndInterstitialClose) {
    std::vector<bool> results;
    int closes = 0;
    auto c = CashoutCallbackListener::Create([&](bool ok) { results.push_back(ok); });
    auto i = OnIntersListener::Create([&] { ++closes; });
    EXPECT_TRUE(c->OnJavaCall("onResult", {true}));
    CashoutCallbackListener::onIosResult(false);
    // The number 1 does not pass for true. The call is refused and adds nothing to results.
    EXPECT_FALSE(c->OnJavaCall("onResult", {int32_t{1}}));
    EXPECT_TRUE(i->OnJavaCall("onClosed", {}));
    OnIntersListener::onIosResult();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(closes, 2);
}

/*
 * Pins the text and numbers the SDK layer produces: JSON records, order numbers, analytics event
 * names, enum values and the redacted config used for logging. Records are compared with exact
 * strings, so field order and escaping count as much as the values. The cash-out parser is tested
 * in the other direction, with malformed input that must give no result and an error message. Only
 * the generated order number depends on the clock, and it is checked against readings taken just
 * before and after it.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>

#include "sdk/OrvenaApp.h"
#include "sdk/OrvenaSettings.h"
#include "sdk/OrvenaTypes.h"

using namespace OrvenaSDK;

TEST(SdkRecords, OrderWritesEveryFieldInOrderWithUnsetStringsEmpty) {
    Order o;
    o.productId = "com.tinkerwit.and.gold1";
    o.devOrderCode = "63871234567890123442";
    o.user = "pl\"ayer";
    // The fields serverName and devParams were never set, yet they are written as empty strings
    // rather than left out.
    EXPECT_EQ(
        o.ToJson(),
        "{\"productId\":\"com.tinkerwit.and.gold1\",\"devOrderCode\":\"63871234567890123442\","
        "\"serverName\":\"\",\"user\":\"pl\\\"ayer\",\"devParams\":\"\"}");
    // Reading the text back shows that the escaped quote in the user name returns as a plain
    // quote.
    auto back = Order::FromJson(o.ToJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->user, "pl\"ayer");
    EXPECT_EQ(back->productId, o.productId);
}

TEST(SdkRecords, ConfigRecordsKeepTheirFieldOrder) {
    // Five arguments fill six fields: tapjoy_offerwall has no parameter and stays empty.
    OrvenaConfigIS is("a", "b", "c", "d", "e");
    EXPECT_EQ(is.ToJson(),
              "{\"adjust_token\":\"a\",\"event_adv_token\":\"b\",\"event_active_token\":\"c\","
              "\"appkey\":\"d\",\"tapjoy_sdkkey\":\"e\",\"tapjoy_offerwall\":\"\"}");
    // The eighth argument lands in ironsource_appkey, after the empty tapjoy_offerwall, so
    // arguments and fields do not line up one to one at the end.
    OrvenaConfigMAX max("1", "2", "3", "4", "5", "6", "7", "8");
    EXPECT_EQ(max.ToJson(),
              "{\"adjust_token\":\"1\",\"event_adv_token\":\"2\",\"event_active_token\":\"3\","
              "\"appkey\":\"4\",\"rewordvideo\":\"5\",\"interstitial\":\"6\","
              "\"tapjoy_sdkkey\":\"7\",\"tapjoy_offerwall\":\"\",\"ironsource_appkey\":\"8\"}");
    OrvenaConfig cfg("1", "2", "3", "4", "5", "6", "7", "8", "9");
    EXPECT_EQ(cfg.ToJson(),
              "{\"adjust_token\":\"1\",\"event_adv_token\":\"2\",\"event_active_token\":\"3\","
              "\"topon_appid\":\"4\",\"topon_appkey\":\"5\",\"topon_rewordvideo\":\"6\","
              "\"topon_interstitial\":\"7\",\"tapjoy_sdkkey\":\"8\",\"tapjoy_offerwall\":\"\","
              "\"ironsource_appkey\":\"9\"}");
}

TEST(SdkRecords, ControlCharactersAreEscaped) {
    EXPECT_EQ(JsonEscape("a\nb\x01\\"), "a\\nb\\u0001\\\\");
    Json::Value v;
    // A separate JSON reader decodes the record, so this fails if the escaping only looks right.
    // The parse result is not tested here; the two values below show whether it worked.
    Json::Reader().parse(Order{"x\ty", "", "", "\x1f", ""}.ToJson(), v);
    EXPECT_EQ(v["productId"].asString(), "x\ty");
    EXPECT_EQ(v["user"].asString(), "\x1f");
}

TEST(SdkRecords, CashOutListParsesAndRejectsWrongTypes) {
    // The empty second entry is legal and its numbers stay 0. Passing null for the error is
    // allowed.
    auto ok = ParseCashOutResponse(
        "{'list':[{'country':'US','abbr':'us','amount':1.5,'gold':100,'days':3,'watch':2},{}]}",
        nullptr);
    ASSERT_TRUE(ok.has_value());
    ASSERT_EQ(ok->list.size(), 2u);
    EXPECT_EQ(ok->list[0].country, "US");
    EXPECT_DOUBLE_EQ(ok->list[0].amount, 1.5);
    EXPECT_EQ(ok->list[0].gold, 100);
    EXPECT_EQ(ok->list[0].watch, 2);
    EXPECT_EQ(ok->list[1].gold, 0);

    // Each text breaks a different rule: syntax, root type, list type, entry type, a string for
    // gold, a string for amount, nesting depth and number range. For the last one, 99999999999 is
    // far above 2147483647, the largest signed 32-bit value.
    struct Case {
        std::string text;
    } bad[] = {{"not json"},
               {"[1,2]"},
               {"{\"list\":3}"},
               {"{\"list\":[1]}"},
               {"{\"list\":[{\"gold\":\"many\"}]}"},
               {"{\"list\":[{\"amount\":\"1\"}]}"},
               {"{\"list\":" + std::string(1000, '[') + std::string(1000, ']') + "}"},
               {"{\"list\":[{\"gold\":99999999999}]}"}};
    for (const auto& c : bad) {
        // Declared inside the loop, so a message left by one case cannot satisfy the check of the
        // next.
        std::string error;
        EXPECT_FALSE(ParseCashOutResponse(c.text, &error).has_value()) << c.text;
        EXPECT_FALSE(error.empty()) << c.text;
    }
}

TEST(SdkRecords, CashOutDataWritesNumbersAsNumbers) {
    CashOutData d{"DE", "de", 2.25, 10, 7, 1};
    EXPECT_EQ(d.ToJson(),
              "{\"country\":\"DE\",\"abbr\":\"de\",\"amount\":2.25,\"gold\":10,\"days\":7,"
              "\"watch\":1}");
}

TEST(SdkOrderNo, IsTicksFollowedByTheRandomNumberWithoutPadding) {
    // The number is joined as text: 18 tick digits plus "42" give 20 characters, while 0 adds one
    // character and 9998 adds four. The total length therefore varies.
    EXPECT_EQ(FormatOrderNo(638712345678901234LL, 42), "63871234567890123442");
    EXPECT_EQ(FormatOrderNo(638712345678901234LL, 0), "6387123456789012340");
    EXPECT_EQ(FormatOrderNo(638712345678901234LL, 9998), "6387123456789012349998");
}

TEST(SdkOrderNo, GeneratedNumbersStartWithTodaysTicks) {
    // One reading on each side brackets the ticks used inside the generator, whose exact value the
    // test cannot know.
    const int64_t before = LocalTicksNow();
    const std::string no = GenerateOrderNo();
    const int64_t after = LocalTicksNow();
    const std::string b = std::to_string(before);
    // The random part has one to four digits. These are assertions because the prefix is cut out
    // and converted next, which needs a string at least this long.
    ASSERT_GE(no.size(), b.size() + 1);
    ASSERT_LE(no.size(), b.size() + 4);
    // The tick prefix lies between the two readings (same digit count in this era).
    const int64_t ticks = std::stoll(no.substr(0, b.size()));
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
    // 2020-01-01 in ticks: 637134336000000000.
    EXPECT_GT(before, 637134336000000000LL);
}

TEST(SdkAnalytics, PositionSuffixPadsBelowTen) {
    struct Case {
        double position;
        const char* suffix;
    } cases[] = {{5, "05"}, {7, "07"}, {10, "10"}, {12, "12"}, {70, "70"}, {0, "00"}, {106, "106"}};
    // Positions are doubles but print without decimals. Below ten a zero goes in front, so 5 gives
    // "Enter-level05", while 106 keeps its three digits.
    for (const auto& c : cases) {
        EXPECT_EQ(PositionSuffix(c.position), c.suffix) << c.position;
        EXPECT_EQ(SDKCustomEventName::StageEnter + PositionSuffix(c.position),
                  std::string("Enter-level") + c.suffix);
    }
}

TEST(SdkAnalytics, TableHasTwentyNineEntriesAndPassLevelTwice) {
    const auto& all = SDKCustomEventName::All();
    EXPECT_EQ(all.size(), 29u);
    int passLevel = 0;
    for (const auto& [member, name] : all) {
        EXPECT_FALSE(name.empty()) << member;
        // The comparison adds 1 for each match, so the sum counts members sharing this name.
        // StagePass and LevelPassUseTime are the two.
        passLevel += name == "Pass-level";
    }
    EXPECT_EQ(passLevel, 2);
    EXPECT_EQ(SDKCustomEventName::StagePass, SDKCustomEventName::LevelPassUseTime);
    // Member names and event strings differ in wording and case, so the strings are pinned
    // literally.
    EXPECT_EQ(SDKCustomEventName::MianAdGetBrainCoinClick, "Tokens-level");
    EXPECT_EQ(SDKCustomEventName::OpenShopBuyBrainCoin, "Opentopup");
    EXPECT_EQ(SDKCustomEventName::Rate, "rate");
}

TEST(SdkEnums, NumbersAndNames) {
    EXPECT_EQ(static_cast<int>(OfferWallType::Tapjoy), 1);
    EXPECT_EQ(static_cast<int>(CashoutType::Amazon), 2);
    EXPECT_EQ(EventValueName(EventValue::ENTER), "ENTER");
    EXPECT_EQ(EventValueName(EventValue::PASS), "PASS");
    EXPECT_EQ(EventValueName(EventValue::FAIL), "FAIL");
}

TEST(SdkLogging, StartUpConfigIsRedacted) {
    // The third value contains a backslash and a quote. Its escaped quote must not be taken for
    // the end of the string, or the rest of the secret would show. Empty values stay empty, so the
    // output still tells which ones are unset.
    OrvenaConfigIS is("secret-a", "", "sec\\\"ret", "d", "");
    const std::string shown = OrvenaApp::RedactedConfig(is.ToJson());
    EXPECT_EQ(shown,
              "{\"adjust_token\":\"***\",\"event_adv_token\":\"\",\"event_active_token\":\"***\","
              "\"appkey\":\"***\",\"tapjoy_sdkkey\":\"\",\"tapjoy_offerwall\":\"\"}");
}

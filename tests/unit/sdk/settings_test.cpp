/*
 * Exercises the SDK settings: their defaults, the loading of JSON text and of the asset file, the
 * environment override, the change callbacks and the start-up config filled from them. Some tests
 * work on a local settings object, others on the shared instance. That instance, the asset roots,
 * the registered callbacks and the environment outlive a single test, so whatever a test changes
 * there has to be put back before the next one runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Files.h"
#include "sdk/OrvenaSettings.h"
#include "sdk/OrvenaTypes.h"

using namespace OrvenaSDK;

namespace {

// Resetting on both sides means a test neither inherits a shared instance from an earlier test nor
// leaves its own behind, whichever order the tests run in.
class SdkSettings : public ::testing::Test {
protected:
    void SetUp() override { OrvenaSettings::ResetInstance(); }
    void TearDown() override { OrvenaSettings::ResetInstance(); }
};

}  // namespace

TEST_F(SdkSettings, FreshSettingsHaveTheDefaults) {
    OrvenaSettings s;
    EXPECT_EQ(s.selectedAndroidAppIndex(), 0);
    // The lists start with one entry rather than none, so the default index 0 already points at an
    // element.
    EXPECT_EQ(s.clientTokens(), std::vector<std::string>{""});
    EXPECT_EQ(s.appIds(), std::vector<std::string>{"0"});
    EXPECT_EQ(s.appLabels(), std::vector<std::string>{"App Name"});
    EXPECT_TRUE(s.cookie());
    EXPECT_TRUE(s.logging());
    EXPECT_TRUE(s.status());
    EXPECT_FALSE(s.xfbml());
    EXPECT_TRUE(s.frictionlessRequests());
    ASSERT_EQ(s.appLinkSchemes().size(), 1u);
    EXPECT_TRUE(s.appLinkSchemes()[0].Schemes.empty());
    EXPECT_TRUE(s.autoLogAppEventsEnabled());
    EXPECT_TRUE(s.advertiserIDCollectionEnabled());
    EXPECT_EQ(s.andAdjustToken(), "");
    EXPECT_FALSE(s.iosInAppPurchase());
    // The default id "0" is present but does not count as valid.
    EXPECT_FALSE(s.IsValidAppId());
    EXPECT_EQ(OrvenaSettings::ChannelUrl(), "/channel.html");
}

TEST_F(SdkSettings, TheShippedFileLoadsWithEmptyTokens) {
    auto loaded = OrvenaSettings::NullableInstance();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->andAdjustToken(), "");
    EXPECT_EQ(loaded->andAppkey(), "");
    EXPECT_EQ(loaded->appIds(), std::vector<std::string>{"0"});
}

TEST_F(SdkSettings, MissingAssetGivesDefaultsThroughInstance) {
    // The roots are kept so that the last line can restore them; without that, later tests would
    // look for the settings file in a folder that does not exist.
    auto roots = tw::Files::AssetRoots();
    tw::Files::SetAssetRoots({"/nonexistent-tinkerwit-assets"});
    EXPECT_EQ(OrvenaSettings::NullableInstance(), nullptr);
    EXPECT_EQ(OrvenaSettings::Instance().appLabels(), std::vector<std::string>{"App Name"});
    tw::Files::SetAssetRoots(roots);
}

TEST_F(SdkSettings, TextOverridesGivenMembersAndKeepsDefaultsForBadOnes) {
    OrvenaSettings s;
    std::string error;
    // The text mixes good and bad members on purpose: a number where a string belongs and an
    // unknown name must not fail the load. Single-quoted strings are accepted too.
    ASSERT_TRUE(OrvenaSettings::FromJsonText(
        "{'andAdjustToken':'tok','andAppkey':5,'appIds':[' 123 '],'xfbml':true,"
        "'appLinkSchemes':[{'Schemes':['a','b']}],'mystery':1}",
        &s, &error));
    EXPECT_EQ(s.andAdjustToken(), "tok");
    EXPECT_EQ(s.andAppkey(), "");  // wrong type: default kept
    EXPECT_TRUE(s.xfbml());
    // The list holds " 123 ", so the id is trimmed on its way out.
    EXPECT_EQ(s.AppId(), "123");
    EXPECT_TRUE(s.IsValidAppId());
    EXPECT_EQ(s.appLinkSchemes()[0].Schemes, (std::vector<std::string>{"a", "b"}));

    // Valid JSON is not enough; the root must be an object.
    EXPECT_FALSE(OrvenaSettings::FromJsonText("[1]", &s, &error));
    EXPECT_FALSE(OrvenaSettings::FromJsonText("{oops", &s, &error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the message checked below can come only from the deeply nested text.
    error.clear();
    EXPECT_FALSE(OrvenaSettings::FromJsonText(std::string(1000, '{'), &s, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST_F(SdkSettings, AppIdAtAnIndexOutsideTheListIsEmpty) {
    OrvenaSettings s;
    // The default lists have one entry, so index 3 is past their end and must give an empty
    // string.
    s.Set_selectedAndroidAppIndex(3);
    EXPECT_EQ(s.AppId(), "");
    EXPECT_EQ(s.ClientToken(), "");
    EXPECT_FALSE(s.IsValidAppId());
}

TEST_F(SdkSettings, SettersRunCallbacksOnlyOnARealChange) {
    OrvenaSettings s;
    int calls = 0;
    int id = OrvenaSettings::RegisterChangeEventCallback([&calls] { ++calls; });
    // The key is already empty, so this assignment is no change.
    s.Set_andAppkey("");
    EXPECT_EQ(calls, 0);
    s.Set_andAppkey("k");
    EXPECT_EQ(calls, 1);
    s.Set_andAppkey("k");
    // Cookie is true by default, so neither this call nor the repeated "k" above may add to the
    // count.
    s.Set_cookie(true);
    EXPECT_EQ(calls, 1);
    s.Set_appIds({"7"});
    EXPECT_EQ(calls, 2);
    // The callback is registered on the class and holds a reference to the local counter, so it
    // must be gone before this test returns.
    OrvenaSettings::UnregisterChangeEventCallback(id);
    s.Set_andAppkey("other");
    EXPECT_EQ(calls, 2);
}

TEST_F(SdkSettings, StartUpConfigTakesTheFiveAndroidValues) {
    // The config below is built without arguments and takes its values from the shared instance,
    // so a local settings object would not reach it.
    OrvenaSettings& s = OrvenaSettings::Instance();
    s.Set_andAdjustToken("A");
    s.Set_andEventAdvToken("B");
    s.Set_andEventActiveToken("C");
    s.Set_andAppkey("D");
    s.Set_andTapjoykey("E");
    s.Set_iosAppkey("ios-not-used");
    OrvenaConfigIS is;
    EXPECT_EQ(is.adjust_token, "A");
    EXPECT_EQ(is.event_adv_token, "B");
    EXPECT_EQ(is.event_active_token, "C");
    EXPECT_EQ(is.appkey, "D");
    EXPECT_EQ(is.tapjoy_sdkkey, "E");
    EXPECT_EQ(is.tapjoy_offerwall, "");
}

TEST_F(SdkSettings, EnvironmentOverridesTheFileTokens) {
    // Set before the reset, so that the next Instance call builds the settings with the variable
    // already in place.
    setenv("TINKERWIT_SDK_AND_APPKEY", "from-env", 1);
    OrvenaSettings::ResetInstance();
    EXPECT_EQ(OrvenaSettings::Instance().andAppkey(), "from-env");
    unsetenv("TINKERWIT_SDK_AND_APPKEY");
}

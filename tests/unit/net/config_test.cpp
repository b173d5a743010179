/*
 * Checks how the network settings are filled from a JSON file, from a server base address and from
 * environment variables. Each source is tried with good input and with input it must refuse, and a
 * refusal has to leave the compared values as they were. The development settings serve as the
 * starting point and as the yardstick for fallback. Environment variables belong to the whole
 * process, so the tests that set them also clear them before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "net/Config.h"

namespace tw {
namespace {

// Clears the variable when the test's scope ends, even if a fatal assertion returns early, so
// later tests in the same process don't see it. Only the pointer is kept, so the name must outlive
// the guard; string literals do.
struct EnvGuard {
    explicit EnvGuard(const char* name) : name(name) {}
    ~EnvGuard() { unsetenv(name); }
    const char* name;
};

TEST(Config, TheShippedSettingsFileIsValidAndPointsAtTheLocalServer) {
    Config c;
    std::string error;
    // A fatal check, because the lines below would otherwise inspect settings that were never
    // loaded.
    ASSERT_TRUE(Config::LoadFile(NetAssetsFolder() + "/config/server.json", c, error)) << error;
    EXPECT_EQ(c.Key.size(), 21u);
    EXPECT_EQ(c.loginVersionText.size(), 9u);
    EXPECT_GE(c.timeOffset, 1000);
    EXPECT_LE(c.timeOffset, 9999);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // URL begins with this prefix.
    EXPECT_EQ(c.serverUrl.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(c.serverUrl.find("s1"), std::string::npos);
}

TEST(Config, ComposesEveryEndpointFromItsBaseUrl) {
    Config c = Config::Development();
    ASSERT_TRUE(c.UseServer("https://api.example.org/tw/"));
    EXPECT_EQ(c.onlineUrl, "https://api.example.org/tw/online/");
    EXPECT_EQ(c.mainUrl, "https://api.example.org/tw/main/");
    EXPECT_EQ(c.serverUrl, "https://api.example.org/tw/game/s1/");
    EXPECT_EQ(c.orderUrl, "https://api.example.org/tw/order/");
    EXPECT_EQ(c.staticUrl, "https://api.example.org/tw/static/");
    const std::pair<std::string, std::string> composed[] = {
        {c.getdate, "online/api/date.php?"},
        {c.getlevelconfig, "online/api/zsly.php?act=levelconfig"},
        {c.regurl, "main/user.html?act=reg"},
        {c.loginurl, "main/user.html?act=login"},
        {c.serlisturl, "main/servers.html?act=serlist2"},
        {c.getorderurl, "order/order.html?act=query"},
        {c.addorder, "order/order.html?act=add"},
        {c.getversion, "online/api/zsly.php?act=verlist"},
        {c.log, "online/api/zsly.php?act=log"},
        {c.uploadsjpm, "online/api/gh.php?act=uploadsjpm"},
        {c.getsjpm, "online/api/gh.php?act=getsjpm"},
        {c.getsjpmhist, "online/api/gh.php?act=getsjpmhist"},
        {c.card_use, "online/api/ddl_card.php?act=use3"},
        {c.mail, "online/api/mail.php?act=check"},
        {c.gonggao, "online/api/mail.php?act=gonggao"},
    };
    // Comparing whole strings catches a doubled or missing slash at the join as well as a wrong
    // tail.
    for (const auto& [url, tail] : composed) {
        EXPECT_EQ(url, "https://api.example.org/tw/" + tail);
    }
}

TEST(Config, RefusesAServerBaseWithoutTrailingSlash) {
    Config c = Config::Development();
    std::string before = c.loginurl;
    // This base has a scheme but no trailing slash; the next has the slash but no scheme. Either
    // lack alone is enough for refusal.
    EXPECT_FALSE(c.UseServer("http://127.0.0.1:9000"));
    EXPECT_FALSE(c.UseServer("127.0.0.1:9000/"));
    EXPECT_EQ(c.loginurl, before);
}

TEST(Config, EnvironmentReplacesTheSecretsWhenWellFormed) {
    EnvGuard a("TINKERWIT_SIGNING_KEY"), b("TINKERWIT_TIME_OFFSET"),
        d("TINKERWIT_LOGIN_VERSION_TEXT");
    Config c = Config::Development();
    // The key has 21 characters, the offset four digits and the version text nine characters, the
    // same shapes the shipped file is held to.
    setenv("TINKERWIT_SIGNING_KEY", "ZYXWVUTSRQPONMLKJIH!~", 1);
    setenv("TINKERWIT_TIME_OFFSET", "2468", 1);
    setenv("TINKERWIT_LOGIN_VERSION_TEXT", "abc-12345", 1);
    c.ApplyEnvironment();
    EXPECT_EQ(c.Key, "ZYXWVUTSRQPONMLKJIH!~");
    EXPECT_EQ(c.timeOffset, 2468);
    EXPECT_EQ(c.loginVersionText, "abc-12345");
}

TEST(Config, EnvironmentValuesOfTheWrongShapeAreIgnored) {
    EnvGuard a("TINKERWIT_SIGNING_KEY"), b("TINKERWIT_TIME_OFFSET"),
        d("TINKERWIT_LOGIN_VERSION_TEXT");
    const Config dev = Config::Development();
    // The lengths are 5, 21 and 22. The middle key has the right length, so only its spaces can
    // make it unacceptable.
    const char* keys[] = {"short", "has a space in it 123", "twenty-two-characters!"};
    // In order: too few digits, too many, four digits but a value below 1000, a letter among
    // digits, and empty.
    const char* offsets[] = {"123", "12345", "0123", "12a4", ""};
    // One character under and one over the required nine.
    const char* texts[] = {"8chars!!", "ten chars!"};
    for (const char* key : keys) {
        // Each round starts from a fresh copy, so a value accepted by mistake can't carry over
        // into the next case.
        Config c = dev;
        setenv("TINKERWIT_SIGNING_KEY", key, 1);
        c.ApplyEnvironment();
        EXPECT_EQ(c.Key, dev.Key) << key;
    }
    // Removed before the next loop so that only one malformed variable is set at a time.
    unsetenv("TINKERWIT_SIGNING_KEY");
    for (const char* offset : offsets) {
        Config c = dev;
        setenv("TINKERWIT_TIME_OFFSET", offset, 1);
        c.ApplyEnvironment();
        EXPECT_EQ(c.timeOffset, dev.timeOffset) << offset;
    }
    unsetenv("TINKERWIT_TIME_OFFSET");
    for (const char* text : texts) {
        Config c = dev;
        setenv("TINKERWIT_LOGIN_VERSION_TEXT", text, 1);
        c.ApplyEnvironment();
        EXPECT_EQ(c.loginVersionText, dev.loginVersionText) << text;
    }
}

TEST(Config, AMissingOrBrokenFileIsAnErrorWithTheDevelopmentValuesKept) {
    std::string dir = ::testing::TempDir() + "/tw_cfg_test";
    std::string cmd = "mkdir -p '" + dir + "/config'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Config c;
    std::string error;
    EXPECT_FALSE(Config::LoadFile(dir + "/config/none.json", c, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    // A valid file whose last two numbers a case replaces.
    auto withNumbers = [](const std::string& offset, const std::string& platform) {
        return R"({"signingKey":"tw-dev-key-0123456789","loginVersionText":"twdev2026",
            "chatroom":"","onlineUrl":"http://h/online/","mainUrl":"http://h/main/",
            "serverUrl":"http://h/game/s1/","orderUrl":"http://h/order/",
            "staticUrl":"http://h/static/","connectivityUrl":"","appId":"a","appVersion":"1",
            "timeOffset":)" +
               offset + R"(,"platform":)" + platform + "}";
    };
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(dir + "/config/server.json") << withNumbers("4321", "11");
    // Proves the template itself loads, so when a later case changes one number, that number is
    // the reason for the failure.
    ASSERT_TRUE(Config::LoadFile(dir + "/config/server.json", c, error)) << error;
    // The cases cover bad syntax, an array instead of an object, a five-character key in an
    // otherwise complete file, an offset given as a string with other fields absent, and 1000
    // unclosed brackets that strain a recursive parser. The last two are valid JSON with numbers
    // out of range: 99999999999 exceeds 32 bits, and 18446744073709551615 is 2^64 - 1, which would
    // become -1 if forced into a signed 64-bit integer.
    const std::string broken[] = {
        "{not json",
        "[1,2]",
        R"({"signingKey":"short","timeOffset":4321,"loginVersionText":"twdev2026","chatroom":"",
            "onlineUrl":"http://h/online/","mainUrl":"http://h/main/","serverUrl":"http://h/game/s1/",
            "orderUrl":"http://h/order/","staticUrl":"http://h/static/","connectivityUrl":"",
            "appId":"a","appVersion":"1","platform":11})",
        R"({"signingKey":"tw-dev-key-0123456789","timeOffset":"4321","loginVersionText":"twdev2026"})",
        std::string(1000, '['),
        withNumbers("4321", "99999999999"),
        withNumbers("18446744073709551615", "11"),
    };
    for (const std::string& text : broken) {
        // Opening for output truncates the file, so nothing of the previous case remains.
        std::ofstream(dir + "/config/server.json") << text;
        // Emptied so that the message checked below must come from this case.
        error.clear();
        EXPECT_FALSE(Config::LoadFile(dir + "/config/server.json", c, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    // The folder still holds the last broken file, yet this call hands back settings whose login
    // URL matches the development one.
    Config loaded = Config::Load(dir);
    EXPECT_EQ(loaded.loginurl, Config::Development().loginurl);
}

}  // namespace
}  // namespace tw

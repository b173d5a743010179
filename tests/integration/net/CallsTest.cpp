// Every call of the client against the development server.

#include <cstdio>

#include "DevServerHarness.h"
#include "net/Crypto.h"
#include "net/SaveBlob.h"

namespace tw::testing {
namespace {

using Calls = NetFixture;

// A refused login still arrives with ok true. The refusal is in the result's code, so the test
// checks both values, and it expects the token to stay empty until a login answers with code 1.
TEST_F(Calls, LoginOfAnUnknownUserAnswersMinusOneThenRegisterAndLoginSucceed) {
    Reply login;
    network->Login("ann", "ann", login.Callback());
    ASSERT_TRUE(RunUntil([&] { return login.calls > 0; }));
    EXPECT_TRUE(login.ok);
    EXPECT_EQ(login.result["code"].asInt(), -1);
    EXPECT_TRUE(network->token.empty());

    Reply reg;
    network->Register("ann", "ann", reg.Callback());
    ASSERT_TRUE(RunUntil([&] { return reg.calls > 0; }));
    EXPECT_TRUE(reg.ok);
    EXPECT_EQ(reg.result["code"].asInt(), 1);
    // Registration alone fills scode and sid with the values of server 1. The later login must
    // replace scode with "s2", so the two steps can be told apart.
    EXPECT_EQ(network->userdata.scode, "s1");
    EXPECT_EQ(network->userdata.sid, "1");

    Reply again;
    network->Register("ann", "ann", again.Callback());
    ASSERT_TRUE(RunUntil([&] { return again.calls > 0; }));
    EXPECT_EQ(again.result["code"].asInt(), -2);
    // Count looks at the captured log lines, so the refused second registration must have logged
    // this text in exactly one line.
    EXPECT_EQ(lines->Count("帐号已存在"), 1u);

    Reply second;
    network->Login("ann", "ann", second.Callback());
    ASSERT_TRUE(RunUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(second.result["code"].asInt(), 1);
    EXPECT_FALSE(network->token.empty());
    EXPECT_EQ(network->userdata.scode, "s2");
    EXPECT_EQ(network->userdata.username, "ann");
    EXPECT_EQ(network->userdata.kf, "support@localhost");
    // One callback each for the three calls gives 1 + 1 + 1 = 3. A callback that fired again while
    // a later call was running would push the sum above that.
    EXPECT_EQ(login.calls + reg.calls + second.calls, 3);
}

TEST_F(Calls, GameServerLoginUsesTheListedAddressAndBuildsTheUid) {
    SignIn("bob");
    EXPECT_EQ(network->userdata.sid, "2");
    EXPECT_EQ(network->userdata.serip, "127.0.0.1");
    EXPECT_EQ(network->userdata.paramsip, "&sip=127.0.0.1");
    // rfind with start position 0 can only match at the beginning, so it returns 0 when the uid
    // starts with "s2" and npos otherwise. The size check then shows that something follows the
    // prefix.
    EXPECT_EQ(network->userdata.uid.rfind("s2", 0), 0u);
    EXPECT_GT(network->userdata.uid.size(), 2u);
    EXPECT_FALSE(network->userdata.secret.empty());
    EXPECT_EQ(network->cur_serverurl, server.base() + "game/s2/");
    auto seen = server.Requests("/game/s2/server.html");
    ASSERT_EQ(seen.size(), 1u);
    std::string target = seen[0]["target"].asString();
    // The address appears right after act=login in the same form as paramsip holds it, with its
    // leading ampersand. The values that follow vary between runs, so only the start of the target
    // and the presence of a sign parameter are compared.
    EXPECT_EQ(target.rfind("/game/s2/server.html?act=login&sip=127.0.0.1&", 0), 0u) << target;
    EXPECT_NE(target.find("&sign="), std::string::npos);
}

TEST_F(Calls, LoadWithoutSaveThenTwoSavesSendTheIssuedPasswordAndRisingVersions) {
    SignIn("cy");
    struct {
        int calls = 0;
        bool ok = false;
        bool hadRecord = true;
        Json::Value result;
    } load;
    // LoadData passes a third argument, the record, which a Reply cannot take, so this test keeps
    // its own struct. A null record with ok true means the load worked but there is no save yet.
    network->LoadData([&](bool ok, const Json::Value& r, const Json::Value* record) {
        ++load.calls;
        load.ok = ok;
        load.result = r;
        load.hadRecord = record != nullptr;
    });
    ASSERT_TRUE(RunUntil([&] { return load.calls > 0; }));
    EXPECT_TRUE(load.ok);
    EXPECT_TRUE(load.result.isNull());
    EXPECT_FALSE(load.hadRecord);
    // The load hands out a password even though no save exists. It is kept here because both saves
    // must send it and the last load must still report it.
    std::string issued = network->userdata.savepwd;
    EXPECT_FALSE(issued.empty());

    Json::Value record(Json::objectValue);
    record["UserName"] = "cy";
    record["brainPower"] = 175.25;
    // The version is read before the first save, because the expected numbers are counted from it:
    // starting at 0, the two saves must send 1 and 2.
    const int n = network->userdata.savever;
    Reply first, second;
    network->SaveData(record, first.Callback());
    ASSERT_TRUE(RunUntil([&] { return first.calls > 0; }));
    // A different value in the second save lets the later checks show that the stored record is
    // the newer one.
    record["brainPower"] = 200;
    network->SaveData(record, second.Callback());
    ASSERT_TRUE(RunUntil([&] { return second.calls > 0; }));
    EXPECT_TRUE(first.ok);
    EXPECT_TRUE(second.ok);

    // The path filter also matches the load requests to the same page. The loop therefore picks
    // out the saves by their gamedata_savever parameter.
    auto saves = server.Requests("/data.html");
    std::vector<std::string> versions;
    for (const auto& r : saves) {
        if (r["params"].isMember("gamedata_savever")) {
            versions.push_back(r["params"]["gamedata_savever"].asString());
            EXPECT_EQ(r["params"]["gamedata_pwd"].asString(), issued);
            // The blob travels in the body, never in the URL.
            EXPECT_EQ(r["target"].asString().find("gamedata_data"), std::string::npos);
        }
    }
    // Comparing whole vectors checks the number of saves, their order and their versions in one
    // step.
    EXPECT_EQ(versions, (std::vector<std::string>{std::to_string(n + 1), std::to_string(n + 2)}));

    // The stored blob opens with the system's base64 and gzip tools.
    Json::Value stored = server.Get("/__dev/saves")["cy"];
    std::string blobPath = ::testing::TempDir() + "/tw_blob.txt";
    {
        FILE* f = std::fopen(blobPath.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string blob = stored["blob"].asString();
        std::fwrite(blob.data(), 1, blob.size(), f);
        std::fclose(f);
    }
    // Decoding with outside tools shows that the blob is standard base64 around standard gzip, and
    // not just something the client's own decoder accepts.
    std::string cmd = "base64 -d '" + blobPath + "' | gzip -d";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        text.append(buffer, got);
    }
    // pclose gives the exit status of the shell, which is that of gzip as the last command in the
    // pipe. A truncated or damaged stream makes it non-zero.
    EXPECT_EQ(pclose(pipe), 0);
    Json::Value doc = ParseLenientJson(text);
    // The unpacked document is a wrapper: the record sits under gamedata_data, and 200 is the
    // value from the second save.
    EXPECT_EQ(doc["gamedata_data"]["brainPower"].asDouble(), 200);

    // Loading now gives the record back with its version and password.
    Json::Value loaded;
    bool done = false;
    // A fatal assertion in this lambda leaves only the lambda. With a null record, done stays
    // false and the wait below fails when its time is up.
    network->LoadData([&](bool ok, const Json::Value& r, const Json::Value* rec) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(r["code"].asInt(), 1);
        ASSERT_NE(rec, nullptr);
        // The record is copied inside the callback, so the checks after the wait do not depend on
        // how long the pointer stays valid.
        loaded = *rec;
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(loaded["brainPower"].asDouble(), 200);
    EXPECT_EQ(network->userdata.savever, n + 2);
    EXPECT_EQ(network->userdata.savepwd, issued);
}

TEST_F(Calls, ASaveWithAStaleSecretIsRefusedAsResubmit) {
    SignIn("dee");
    bool done = false;
    // Loading first goes through the step that issues the save password, so the secret overwritten
    // below is meant to be the only thing wrong with the save.
    network->LoadData([&](bool, const Json::Value&, const Json::Value*) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    network->userdata.secret = "someone-else-signed-in";
    Reply save;
    network->SaveData(Json::Value(Json::objectValue), save.Callback());
    ASSERT_TRUE(RunUntil([&] { return save.calls > 0; }));
    EXPECT_FALSE(save.ok);
    EXPECT_EQ(save.ErrorCode(), ErrorCode::Resubmit);
}

// Two answers taken shortly after each other must differ in their reset flags: both true on the
// first, both false on the second. Code that acts on a reset relies on seeing it once.
TEST_F(Calls, ServerTimeReportsResetsOnTheFirstAnswerOnly) {
    Reply first, second;
    network->GetServerTime(first.Callback());
    ASSERT_TRUE(RunUntil([&] { return first.calls > 0; }));
    ASSERT_TRUE(first.ok);
    EXPECT_TRUE(first.result["isDayReset"].asBool());
    EXPECT_TRUE(first.result["isWeekReset"].asBool());
    int64_t systime = first.result["systime"].asInt64();
    // The five seconds leave room for the time that passes between the server's answer and this
    // comparison.
    EXPECT_NEAR(static_cast<double>(systime), static_cast<double>(network->GetCurTime()), 5);
    EXPECT_EQ(network->day_end, first.result["dend"].asInt64());
    // The ends of the previous periods lie exactly one period back: 86400 seconds for a day and 7
    // * 86400 = 604800 for a week.
    EXPECT_EQ(network->day_end_last, network->day_end - 86400);
    EXPECT_EQ(network->week_end_last, network->week_end - 604800);
    EXPECT_GE(network->cursertime, systime);

    network->GetServerTime(second.Callback());
    ASSERT_TRUE(RunUntil([&] { return second.calls > 0; }));
    EXPECT_FALSE(second.result["isDayReset"].asBool());
    EXPECT_FALSE(second.result["isWeekReset"].asBool());
}

// For this call ok stays true even with code 0, so a caller has to read the code itself before
// using the list.
TEST_F(Calls, LevelConfigurationComesBackWhateverItsCode) {
    Reply reply;
    network->GetLevelConfig(reply.Callback());
    ASSERT_TRUE(RunUntil([&] { return reply.calls > 0; }));
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.result["code"].asInt(), 1);
    EXPECT_EQ(reply.result["list"].size(), 70u);

    // This switches the code the development server gives from here on, so it must come after the
    // checks of the normal answer.
    server.Post("/__dev/levelconfig?code=0");
    Reply refused;
    network->GetLevelConfig(refused.Callback());
    ASSERT_TRUE(RunUntil([&] { return refused.calls > 0; }));
    EXPECT_TRUE(refused.ok);
    EXPECT_EQ(refused.result["code"].asInt(), 0);
}

TEST_F(Calls, NicknameVersionListAndPayOrders) {
    SignIn("eve");
    Reply nick;
    // Spaces, ampersand, equals sign and percent all have a meaning in URLs and form data. The
    // name must still end up in userdata unchanged.
    network->SetNickname("Eve & Co = 100%", nick.Callback());
    ASSERT_TRUE(RunUntil([&] { return nick.calls > 0; }));
    EXPECT_TRUE(nick.ok);
    EXPECT_EQ(network->userdata.nickname, "Eve & Co = 100%");

    // The value -9 stands for "no answer yet" and is what the wait tests, so the callback has to
    // set a different state to end it.
    int state = -9;
    bool versionOk = false;
    network->CheckVersion(12, [&](bool ok, int s) {
        versionOk = ok;
        state = s;
    });
    ASSERT_TRUE(RunUntil([&] { return state != -9; }));
    EXPECT_TRUE(versionOk);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(network->verlist.size(), 1u);

    Network::Order order;
    order.order = "TW-ORDER-1";
    Reply added, again;
    network->NewPayOrder(order, added.Callback());
    ASSERT_TRUE(RunUntil([&] { return added.calls > 0; }));
    EXPECT_TRUE(added.ok);
    // The same order goes out a second time. It must be refused as a resubmission, while the first
    // attempt counted as a success.
    network->NewPayOrder(order, again.Callback());
    ASSERT_TRUE(RunUntil([&] { return again.calls > 0; }));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.ErrorCode(), ErrorCode::Resubmit);
}

TEST_F(Calls, RankingsUploadAndQueryByScope) {
    SignIn("fay");
    network->userdata.nickname = "fay";
    Reply up;
    network->UploadPM(PMType::Pass, 42, 1900000000, up.Callback());
    ASSERT_TRUE(RunUntil([&] { return up.calls > 0; }));
    EXPECT_TRUE(up.ok);
    // The one uploaded entry must be found through "US" in the first place, through "NA" in the
    // second, and with both empty. "FR" must give an empty list that still counts as a success.
    const std::string scopes[][2] = {{"US", ""}, {"", "NA"}, {"", ""}, {"FR", ""}};
    for (const auto& scope : scopes) {
        Reply pm;
        network->GetPM(PMType::Pass, scope[0], scope[1], pm.Callback(), true);
        ASSERT_TRUE(RunUntil([&] { return pm.calls > 0; }));
        EXPECT_TRUE(pm.ok);
        EXPECT_EQ(pm.result["list"].size(), scope[0] == "FR" ? 0u : 1u) << scope[0];
    }
    Reply hist;
    network->GetPMHist(PMType::Pass, 1900000000, "", "", hist.Callback());
    ASSERT_TRUE(RunUntil([&] { return hist.calls > 0; }));
    EXPECT_TRUE(hist.ok);
    auto sent = server.Requests("zl.html");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["params"]["ext1"].asString(), "");
    EXPECT_EQ(sent[0]["params"]["end"].asString(), "1900000000");
    EXPECT_EQ(sent[0]["params"]["pmtype"].asString(), "1");
}

TEST_F(Calls, GiftCardsCheckTheEchoedCid) {
    SignIn("gus");
    struct Case {
        const char* card;
        bool ok;
        int code;
    };
    // The code 0 of the accepted card is only a filler, because the loop compares error codes just
    // for the cards that are refused.
    const Case cases[] = {
        {"TWGIFT", true, 0},
        {"TWBANNED", false, ErrorCode::Ban},
        {"NOSUCHCARD", false, ErrorCode::NotExist},
        {"TWWRONGCID", false, ErrorCode::Fail},
    };
    for (const auto& c : cases) {
        Reply r;
        network->LibaoCard(c.card, r.Callback());
        ASSERT_TRUE(RunUntil([&] { return r.calls > 0; }));
        EXPECT_EQ(r.ok, c.ok) << c.card;
        if (!c.ok) {
            EXPECT_EQ(r.ErrorCode(), c.code) << c.card;
        }
    }
}

TEST_F(Calls, MailAndNoticesArriveAsTheyCome) {
    SignIn("hal");
    Reply mail, notice;
    network->GetMail(0, mail.Callback());
    network->GetNotice(0, notice.Callback());
    // Both calls are started before any frame runs, so the wait needs both callbacks and the
    // answers may come in either order.
    ASSERT_TRUE(RunUntil([&] { return mail.calls > 0 && notice.calls > 0; }));
    EXPECT_TRUE(mail.ok);
    EXPECT_EQ(mail.result["list"].size(), 1u);
    EXPECT_TRUE(notice.ok);
    EXPECT_EQ(notice.result["list"][0]["title"].asString(), "Notice");
    // Mail and notices go to the same page, which is why two calls leave two requests under this
    // path.
    auto sent = server.Requests("mail.php");
    ASSERT_EQ(sent.size(), 2u);
}

TEST_F(Calls, ManyRequestsCanBeInFlightAtOnce) {
    // The vector gets its full size before any callback is made. Each callback keeps a pointer to
    // its Reply, so growing the vector later would move the elements and leave those pointers
    // dangling.
    std::vector<Reply> replies(20);
    for (auto& r : replies) {
        network->GetServerTime(r.Callback());
    }
    // No frame has been stepped since the calls were made, so all 20 must still be open here.
    EXPECT_EQ(network->transport().InFlight(), 20u);
    ASSERT_TRUE(RunUntil([&] {
        for (auto& r : replies) {
            if (r.calls == 0) {
                return false;
            }
        }
        return true;
    }));
    for (auto& r : replies) {
        // The wait only asks for at least one callback per request. This checks that none was
        // called twice.
        EXPECT_EQ(r.calls, 1);
        EXPECT_TRUE(r.ok);
    }
}

}  // namespace
}  // namespace tw::testing

namespace tw::testing {
namespace {

TEST_F(Calls, TheConnectivityCheckIsTrueOnlyForStatus200) {
    struct Case {
        std::string url;
        bool expected;
    };
    // The cases cover an answer with status 200, an answer with another status, and a port where
    // no server is expected to answer. The last two must both end in false.
    const Case cases[] = {
        {server.base() + "static/ping", true},
        {server.base() + "static/no-such-page", false},
        {"http://127.0.0.1:9/", false},
    };
    for (const auto& c : cases) {
        // config() gives access to the client's own configuration, so the new address applies to
        // the check started just below.
        network->config().connectivityUrl = c.url;
        int calls = 0;
        // Starting with the opposite of the expected value means the comparison can only pass if
        // the callback delivered the right one.
        bool result = !c.expected;
        network->CheckInternetConnection([&](bool ok) {
            ++calls;
            result = ok;
        });
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
        EXPECT_EQ(result, c.expected) << c.url;
    }
}

}  // namespace
}  // namespace tw::testing

namespace tw::testing {
namespace {

TEST_F(Calls, ACorruptSaveOnTheServerIsAnErrorResultNotACrash) {
    SignIn("max");
    bool done = false;
    network->LoadData([&](bool, const Json::Value&, const Json::Value*) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    Reply save;
    network->SaveData(Json::Value(Json::objectValue), save.Callback());
    ASSERT_TRUE(RunUntil([&] { return save.calls > 0; }));
    // There has to be an accepted save before the server can spoil it, so a failure here stops the
    // test early.
    ASSERT_TRUE(save.ok);
    server.Post("/__dev/corruptsave?user=max");

    int calls = 0;
    // ok and gotRecord start as true, the opposite of what is expected, so false can only come
    // from the callback.
    bool ok = true;
    bool gotRecord = true;
    Json::Value result;
    network->LoadData([&](bool k, const Json::Value& r, const Json::Value* rec) {
        ++calls;
        ok = k;
        result = r;
        gotRecord = rec != nullptr;
    });
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(gotRecord);
    // Damaged data must take the normal error path: ok false, no record, an error code in the
    // result and one log line that names the cause.
    EXPECT_EQ(result["errorcode"].asInt(), ErrorCode::Unknown);
    EXPECT_EQ(lines->Count("LoadData: the save blob is not gzip data"), 1u);
}

}  // namespace
}  // namespace tw::testing

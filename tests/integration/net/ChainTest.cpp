// The start-up chain of server calls and the level order, end to end against
// the development server.

#include <filesystem>

#include "DevServerHarness.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "data/LevelTables.h"
#include "data/RecordJson.h"
#include "data/Tool.h"
#include "net/SaveBlob.h"
#include "spine/ServerChain.h"

namespace tw::testing {
namespace {

// Runs the start-up server calls through a real client against a development server process and
// judges each run from three sides: what the callback reported, which requests and saves the
// server recorded, and what the shared DataManager and its files hold afterwards. Each test fills
// in the record, starts one chain call, then pumps with RunUntil until a condition holds. Settle
// follows where something must not happen, since a late request or a second callback would
// otherwise be missed. The chain is handed both the DataManager instance and the network, so a
// test that replaces either one builds a new chain.
class Chain : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // Process id and test name keep the folder apart from those of tests running in parallel,
        // whose files the remove_all below would otherwise delete.
        folder = ::testing::TempDir() + "/tw_chain_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The folder is set before the manager is reset and the chain built, so this test's record
        // and level order files land in the emptied folder.
        DataPath::SetDataFolder(folder);
        DataManager::ResetInstance();
        chain = std::make_unique<ServerChain>(
            DataManager::Instance(), *network,
            [this](std::string name, std::string value) { events.emplace_back(name, value); });
    }
    void TearDown() override {
        // The chain goes first because it was built on the manager and the network, which are torn
        // down after it.
        chain.reset();
        DataManager::ResetInstance();
        NetFixture::TearDown();
    }
    // Looks the instance up on each call instead of keeping a reference, so it still reaches the
    // current record after a ResetInstance in the middle of a test.
    PlayerData& record() { return DataManager::Instance().playerData; }

    bool HasEvent(const std::string& name) const {
        for (const auto& e : events) {
            if (e.first == name) {
                return true;
            }
        }
        return false;
    }

    std::string folder;
    std::unique_ptr<ServerChain> chain;
    // Name and value pairs in order of arrival. Only the chain built in SetUp fills it; chains
    // that tests build with a null callback add nothing.
    std::vector<std::pair<std::string, std::string>> events;
};

TEST_F(Chain, AFreshInstallRegistersSignsInLoadsAndUploadsTheRecord) {
    DataManager::Instance().AdoptRecord(PlayerData{});
    record().UserName = "adid-1234";
    record().Password = "adid-1234";
    record().brainPower = 125.5;
    // A counter instead of a flag, so that a second callback arriving during Settle shows up as 2.
    int calls = 0;
    bool result = false;
    chain->Login([&](bool ok) {
        ++calls;
        result = ok;
    });
    // Login reports before the upload has happened, hence two waits: this one for the callback,
    // the next for the save on the server.
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    EXPECT_TRUE(result);
    // After the load without a save: server time, first-login events, upload.
    ASSERT_TRUE(
        RunUntil([&] { return server.Get("/__dev/saves")["adid-1234"]["hasSave"].asBool(); }));
    Settle();
    EXPECT_EQ(calls, 1);

    std::vector<std::string> order;
    for (const auto& r : server.Get("/__dev/requests")) {
        // Path and act joined, such as "/main/user.html?login". The date request carries no act,
        // which reads as an empty string and leaves a bare "?" at the end.
        std::string step = r["path"].asString() + "?" + r["params"]["act"].asString();
        order.push_back(step);
    }
    const std::vector<std::string> expected = {
        "/main/user.html?login",      "/main/user.html?reg",      "/main/servers.html?serlist2",
        "/game/s2/server.html?login", "/game/s2/data.html?load3", "/online/api/date.php?",
        "/game/s2/data.html?save4",
    };
    EXPECT_EQ(order, expected);

    EXPECT_EQ(network->userdata.sid, "2");
    // rfind with start 0 can only match at the beginning, so this is a "starts with s2" test.
    EXPECT_EQ(network->userdata.uid.rfind("s2", 0), 0u);
    EXPECT_GT(record().setUpTime.Get(), 0);
    EXPECT_FALSE(record().isFirstLogin.Get());
    // Finding two different names proves that at least two events exist, which the indexes 0 and 1
    // below rely on.
    ASSERT_TRUE(HasEvent("LoginTime"));
    ASSERT_TRUE(HasEvent("Newbie-1-OpenGame"));
    EXPECT_EQ(events[0].second, Tool::ConvertLongToDateTime(record().setUpTime.Get()));
    EXPECT_EQ(events[1], (std::pair<std::string, std::string>{"Newbie-1-OpenGame", "1"}));

    // The uploaded blob holds the record as it was after the bookkeeping.
    Json::Value stored;
    std::string error;
    ASSERT_TRUE(
        DecodeSaveBlob(server.Get("/__dev/saves")["adid-1234"]["blob"].asString(), stored, error))
        << error;
    PlayerData back;
    ASSERT_TRUE(PlayerDataFromJson(stored, back, error)) << error;
    // Comparing whole records catches an upload made too early, for example before setUpTime was
    // set or isFirstLogin cleared.
    EXPECT_EQ(back, record());
    // And so does the record file: the next run does not count a first start again.
    auto onDisk = Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, record());
}

TEST_F(Chain, ASecondRunFindsTheSaveAndLeavesTheLocalRecordAlone) {
    record().UserName = "adid-77";
    record().Password = "adid-77";
    bool done = false;
    chain->Login([&](bool) { done = true; });
    ASSERT_TRUE(
        RunUntil([&] { return server.Get("/__dev/saves")["adid-77"]["hasSave"].asBool(); }));

    // A new run: fresh client state, a local record that differs from the upload.
    Config config = network->config();
    network = std::make_unique<Network>(config);
    network->fw().SetReportErrors(false);
    // Must follow the new network directly: the previous chain was built on the one just
    // destroyed.
    chain = std::make_unique<ServerChain>(DataManager::Instance(), *network, nullptr);
    // Differs from the uploaded value, so a load that overwrote the local record would be noticed.
    record().brainPower = 999;
    events.clear();
    bool ok = false;
    // The first login already set this to true; without clearing it the wait below would end at
    // once.
    done = false;
    chain->Login([&](bool k) {
        ok = k;
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    Settle();
    EXPECT_TRUE(ok);
    EXPECT_EQ(record().brainPower.Get(), 999);
    size_t uploads = 0;
    for (const auto& r : server.Requests("data.html")) {
        uploads += r["params"]["act"].asString() == "save4";
    }
    EXPECT_EQ(uploads, 1u);  // only the first run's upload
    EXPECT_EQ(network->userdata.savever, 1);
}

TEST_F(Chain, RegainingFocusUploadsTheRecordAfterTheServerTime) {
    record().UserName = "adid-5";
    record().Password = "adid-5";
    bool done = false;
    chain->Login([&](bool) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return server.Get("/__dev/saves")["adid-5"]["hasSave"].asBool(); }));
    // Read only after the first upload has landed, so that exactly one further upload gives before
    // + 1.
    int before = server.Get("/__dev/saves")["adid-5"]["savever"].asInt();
    chain->GetSeverTime();
    ASSERT_TRUE(RunUntil(
        [&] { return server.Get("/__dev/saves")["adid-5"]["savever"].asInt() == before + 1; }));

    // -1 means "not answered yet", so an answer of 0 still ends the wait.
    int64_t now = -1, toWeekEnd = -1;
    chain->GetSeverTimeNow([&](int64_t t) { now = t; });
    chain->GetWeekEnd([&](int64_t s) { toWeekEnd = s; });
    ASSERT_TRUE(RunUntil([&] { return now >= 0 && toWeekEnd >= 0; }));
    // Five seconds of tolerance, as the clock may move on between the answer and this comparison.
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(network->GetCurTime()), 5);
    EXPECT_GT(toWeekEnd, 0);
    EXPECT_LE(toWeekEnd, 7 * 86400);
}

TEST_F(Chain, AFailedStepEndsTheChainWithFalseAndNoUpload) {
    record().UserName = "adid-9";
    record().Password = "adid-9";
    server.Fail("drop", 6, "servers.html");
    int calls = 0;
    // Starts as true so that the false expected below can only come from the callback.
    bool result = true;
    chain->Login([&](bool ok) {
        ++calls;
        result = ok;
    });
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    // The chain broke at the server list, so no request to a game server may follow.
    EXPECT_TRUE(server.Requests("game/").empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(Chain, NoPasswordSendsNothingAndEndsWithFalse) {
    bool result = true;
    chain->Login([&](bool ok) { result = ok; });
    // Checked without pumping: the refusal has to arrive inside the Login call itself.
    EXPECT_FALSE(result);
    Settle(0.1);
    EXPECT_TRUE(server.Get("/__dev/requests").empty());
    EXPECT_EQ(lines->Count("密码不能为空"), 1u);
}

TEST_F(Chain, TheLevelOrderComesFromTheServerWhenItAnswersWithCodeOne) {
    record().Gender = 1;
    record().isOrganic = false;
    bool done = false;
    chain->GetLevelConfig([&](bool ok) {
        EXPECT_TRUE(ok);
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    auto& order = DataManager::Instance().levelConfigs;
    // Size is checked before the lookup below, because operator[] on a map adds a missing
    // position.
    EXPECT_EQ(order.size(), 70u);
    EXPECT_EQ(order[70], 90);  // only the server's order reaches level 90
    EXPECT_EQ(DataManager::Instance().ver, "3");
    EXPECT_TRUE(std::filesystem::exists(DataPath::LevelConfigFilePath()));
}

TEST_F(Chain, TheLevelOrderFallsBackToTheBuiltInTable) {
    struct Case {
        const char* what;
        std::function<void(DevServerProcess&)> arrange;
    };
    const Case cases[] = {
        {"code 0", [](DevServerProcess& s) { s.Post("/__dev/levelconfig?code=0"); }},
        {"no server", [](DevServerProcess& s) { s.Fail("drop", 4, "zsly.php"); }},
        {"bad checksum", [](DevServerProcess& s) { s.Fail("badsum", 1, "zsly.php"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Post("/__dev/reset");
        // A stored order is used without asking the server, so a file left by the previous case
        // would hide the failure being arranged.
        std::filesystem::remove(DataPath::LevelConfigFilePath());
        DataManager::ResetInstance();
        record().Gender = 1;
        record().isOrganic = false;
        c.arrange(server);
        bool done = false;
        // ResetInstance above replaced the manager that the previous chain was built on.
        chain = std::make_unique<ServerChain>(DataManager::Instance(), *network, nullptr);
        chain->GetLevelConfig([&](bool ok) {
            // True even though the server gave no usable order: GetLevelConfig reports that an
            // order is in place, while FetchLevelConfig tells whether the server supplied it.
            EXPECT_TRUE(ok);
            done = true;
        });
        ASSERT_TRUE(RunUntil([&] { return done; }));
        LevelOrder::Order builtIn;
        // Same gender and attribution as set in the record above, since these select the built-in
        // order.
        LevelOrder::AddBuiltIn(builtIn, 1, false);
        EXPECT_EQ(DataManager::Instance().levelConfigs, builtIn);
        EXPECT_EQ(DataManager::Instance().ver, "0");
    }
}

TEST_F(Chain, TheServerHalfReportsWhetherItTookTheServersOrder) {
    record().Gender = 2;
    record().isOrganic = false;
    bool result = false;
    bool done = false;
    chain->FetchLevelConfig([&](bool ok) {
        result = ok;
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_TRUE(result);
    EXPECT_EQ(DataManager::Instance().levelConfigs[2], 3);  // the server's second column

    // A one-entry marker: had the refused answer replaced, extended or cleared the order, the size
    // would no longer be 1.
    DataManager::Instance().levelConfigs = {{1, 1}};
    server.Post("/__dev/levelconfig?code=-1");
    done = false;
    chain->FetchLevelConfig([&](bool ok) {
        result = ok;
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_FALSE(result);
    EXPECT_EQ(DataManager::Instance().levelConfigs.size(), 1u);
}

TEST_F(Chain, AStoredLevelOrderIsUsedWithoutAskingTheServer) {
    DataManager::Instance().levelConfigs = {{1, 5}, {2, 6}};
    ASSERT_TRUE(DataManager::Instance().SaveLevelConfigs());
    // Emptied in memory, so the two entries found later must have come from the file.
    DataManager::Instance().levelConfigs.clear();
    bool done = false;
    chain->GetLevelConfig([&](bool) { done = true; });
    // No pumping here either: with a stored order the callback runs before GetLevelConfig returns.
    EXPECT_TRUE(done);
    EXPECT_EQ(DataManager::Instance().levelConfigs.size(), 2u);
    EXPECT_TRUE(server.Get("/__dev/requests").empty());
}

}  // namespace
}  // namespace tw::testing

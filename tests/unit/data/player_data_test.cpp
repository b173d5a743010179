/*
 * Checks that a player record survives saving and loading exactly, and when a save is refused.
 * Tests set the record on the shared DataManager, save it, reset the instance and load again, so
 * what they compare has come through the file. A reset instance refuses to save until its record
 * is settled, which a load does. The remaining tests cover the fresh record's defaults, the framed
 * bytes without a file, and the wrapper that keeps field values masked in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/ObscuredValue.h"
#include "data/PlayerData.h"
#include "engine/Trace.h"
#include "record_fixture.h"

namespace tw {
namespace {

using testing::DataFolderTest;
using testing::LogCapture;

/// A record in which every field differs from its default.
PlayerData EveryFieldSet() {
    PlayerData d;
    d.UserId = -42;
    // The text fields carry non-ASCII bytes, a tab and a zero byte, so a codec that stops at or
    // converts such bytes would be caught.
    d.adid = "adid-ü-\xE4\xB8\xAD";
    d.isOrganic = false;
    d.chanel = "chan\tnel";
    d.UserName = "user name";
    // The length is given because the plain literal would end at the zero byte and leave only
    // "pa".
    d.Password = std::string("pa\0ss", 5);
    d.NickName = "\xE8\x84\x91\xE5\x8A\x9B";
    d.setUpTime = 1'734'567'890'123LL;
    d.isFirstLogin = false;
    d.isFirstLoading = false;
    // The tiny addend needs a double: near 12 a float has steps of about 1e-6, so 1e-9 would be
    // lost.
    d.brainPower = 12.375 + 1e-9;
    d.curLanguage = Language::TW;
    d.day_end = -1;
    // The two ends of the 64-bit range show that no value is narrowed or loses its sign on the
    // way.
    d.day_end_last = std::numeric_limits<int64_t>::max();
    d.week_end = std::numeric_limits<int64_t>::min();
    d.week_end_last = 7;
    d.musicVolum = 0.3f;
    d.soundVolum = 0.0f;
    // Both positions are whole and in range, so the repair done on reading leaves them alone and
    // the record can compare equal.
    d.UnlockHightestLevel = 61;
    d.EnterHightestLevel = 60;
    d.isVip = true;
    d.isAppReviewed = true;
    d.Gender = 2;
    return d;
}

using PlayerDataFile = DataFolderTest;

TEST_F(PlayerDataFile, RoundTripKeepsEveryFieldExactly) {
    const PlayerData original = EveryFieldSet();
    DataManager::Instance().playerData = original;
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());

    DataManager::ResetInstance();
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    const PlayerData& loaded = DataManager::Instance().playerData;
    EXPECT_TRUE(loaded == original);
    // Field by field too, so a failure names the field.
    EXPECT_EQ(loaded.DescribeFields(), original.DescribeFields());
    // DescribeFields does not show the password, so its content is checked here by itself,
    // including the bytes after the zero.
    EXPECT_EQ(loaded.Password.Get(), std::string("pa\0ss", 5));
    EXPECT_EQ(loaded.brainPower.Get(), 12.375 + 1e-9);
}

TEST_F(PlayerDataFile, FractionalBrainPowerSurvivesExactly) {
    // 0.1 and 1/3 have no exact binary form, and the last entries include the largest and the
    // smallest positive double. Any detour through rounded decimal text would change some of them,
    // so the comparison is exact.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             -2.5,
                             1e-300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             987654321.123456789};
    for (double v : values) {
        DataManager::Instance().playerData.brainPower = v;
        ASSERT_TRUE(DataManager::Instance().SavePlayerData());
        DataManager::ResetInstance();
        // Besides giving the value to compare, this load settles the new instance; without it the
        // save in the next pass would be refused.
        ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
        EXPECT_EQ(DataManager::Instance().playerData.brainPower.Get(), v) << v;
    }
}

TEST_F(PlayerDataFile, MissingFileLoadsNothingAndLogsNothing) {
    LogCapture log;
    EXPECT_FALSE(DataManager::Instance().LoadPlayerData());
    EXPECT_TRUE(DataManager::Instance().playerData == PlayerData{});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerDataFile, NothingIsSavedBeforeTheRecordIsLoadedOrAdopted) {
    DataManager::Instance().playerData.brainPower = 500;
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    // The write time is kept to show later that the refused saves did not touch the file, not even
    // with equal content.
    const auto stored =
        std::filesystem::last_write_time(std::filesystem::path(DataPath::PlayerDataFilePath()));

    // A new run: until the launch reads the file, the record is only a default one.
    DataManager::ResetInstance();
    EXPECT_FALSE(DataManager::Instance().RecordSettled());
    {
        LogCapture log;
        // At this point the record holds only defaults. Letting it through would replace the
        // stored brain power of 500 with 0.
        EXPECT_FALSE(DataManager::Instance().SavePlayerData());
        EXPECT_FALSE(DataManager::Instance().SavePlayerData());
        EXPECT_TRUE(log.Contains("not loaded yet"));
        EXPECT_EQ(log.Lines().size(), 1u) << "the refusal is logged once";
    }
    EXPECT_EQ(
        std::filesystem::last_write_time(std::filesystem::path(DataPath::PlayerDataFilePath())),
        stored);
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(DataManager::Instance().playerData.brainPower.Get(), 500);
    EXPECT_TRUE(DataManager::Instance().SavePlayerData()) << "a loaded record saves";
}

TEST_F(PlayerDataFile, SaveIsTracedOnlyWhenItSucceeded) {
    std::vector<std::string> lines;
    // The sink holds a reference to lines and copies each view into a string, so the text stays
    // usable after the call. It must be removed before lines goes out of scope.
    Trace::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_TRUE(DataManager::Instance().SavePlayerData());
    // The target folder does not exist, so the next save cannot create its file and has to fail.
    DataPath::SetDataFolder((folder_ / "no-such-folder").string());
    {
        LogCapture log;
        EXPECT_FALSE(DataManager::Instance().SavePlayerData());
        EXPECT_TRUE(log.Contains("cannot create"));
    }
    Trace::SetSink({});
    // Two saves were tried and one succeeded, so exactly one line is expected.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(" record-saved")) << lines[0];
}

TEST(PlayerDataDefaults, AreTheFreshRecord) {
    const PlayerData d;
    // The comparison covers names, values and their order, so a new, renamed or moved field has to
    // be entered here too. Gender 0 means that no gender is set yet, and the built-in order stays
    // empty for it.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"UserId", "0"},
        {"adid", ""},
        {"isOrganic", "true"},
        {"chanel", ""},
        {"UserName", ""},
        {"Password", ""},
        {"NickName", ""},
        {"setUpTime", "0"},
        {"isFirstLogin", "true"},
        {"isFirstLoading", "true"},
        {"brainPower", "0"},
        {"curLanguage", "1"},
        {"day_end", "0"},
        {"day_end_last", "0"},
        {"week_end", "0"},
        {"week_end_last", "0"},
        {"musicVolum", "1"},
        {"soundVolum", "1"},
        {"UnlockHightestLevel", "1"},
        {"EnterHightestLevel", "0"},
        {"isVip", "false"},
        {"isAppReviewed", "false"},
        {"Gender", "0"},
    };
    EXPECT_EQ(d.DescribeFields(), expected);
}

TEST(PlayerDataDescribe, NeverShowsThePassword) {
    PlayerData d;
    d.Password = "secret-value";
    // All fields are searched, not just Password, so the text may not turn up under another name
    // either.
    for (const auto& [name, value] : d.DescribeFields()) {
        EXPECT_EQ(value.find("secret-value"), std::string::npos) << name;
    }
}

TEST(PlayerDataBytes, RefuseAnotherVersionAndTrailingBytes) {
    using Codec = RecordCodec<PlayerData>;
    const std::string payload = Codec::Encode(EveryFieldSet());
    std::string error;
    // The payload is a good one and only the version in the frame differs, so the refusal must
    // come from the version check.
    EXPECT_FALSE(
        DecodePlayerDataBytes(RecordFile::Frame(RecordType::PlayerData, 2, payload), &error));
    EXPECT_NE(error.find("version 2"), std::string::npos) << error;
    // The extra byte is part of the framed payload, so the frame itself is in order and the record
    // decoder has to notice that one byte is left over.
    EXPECT_FALSE(DecodePlayerDataBytes(
        RecordFile::Frame(RecordType::PlayerData, Codec::kVersion, payload + "x"), &error));
    EXPECT_NE(error.find("trailing"), std::string::npos) << error;
    // The same record in its normal frame is accepted, which shows that the refusals above were
    // not caused by its content.
    auto ok = DecodePlayerDataBytes(EncodePlayerDataBytes(EveryFieldSet()), &error);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(*ok == EveryFieldSet());
}

TEST(ObscuredValue, ReadsAsThePlainValue) {
    ObscuredValue<double> power = 10.5;
    // 10.5 + 75 - 0.25 = 85.25, and all these numbers are exact in binary, so the result can be
    // compared with EXPECT_EQ.
    power += 75;
    power -= 0.25;
    EXPECT_EQ(power.Get(), 85.25);
    ObscuredValue<bool> flag = true;
    EXPECT_TRUE(flag);
    ObscuredValue<Language> lang = Language::ID;
    EXPECT_EQ(lang.Get(), Language::ID);
    ObscuredValue<std::string> text = "hello";
    EXPECT_TRUE(text == "hello");
    EXPECT_EQ(std::string(text), "hello");
    ObscuredValue<std::string> copy = text;
    EXPECT_TRUE(copy == text);
}

TEST(ObscuredValue, KeepsNoPlainBytesInMemory) {
    ObscuredValue<int64_t> a = 123456789;
    ObscuredValue<int64_t> b = 123456789;
    EXPECT_NE(a.MaskedBits(), 123456789u);
    EXPECT_NE(a.MaskedBits(), b.MaskedBits());  // each instance has its own key
    const std::string secret = "a rather recognisable account name";
    ObscuredValue<std::string> s = secret;
    // Masking keeps the length, so the size of a masked string still equals that of the plain one.
    EXPECT_EQ(s.MaskedBytes().size(), secret.size());
    EXPECT_EQ(s.MaskedBytes().find("recognisable"), std::string::npos);
    // Rewriting the same value changes its stored form.
    uint64_t before = a.MaskedBits();
    // A new value is masked afresh even if it equals the old one, so an unchanged number does not
    // keep an unchanged bit pattern.
    a = 123456789;
    EXPECT_NE(a.MaskedBits(), before);
}

}  // namespace
}  // namespace tw

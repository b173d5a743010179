/*
 * Checks that a PlayerData record survives conversion to JSON and back, including the trip through
 * the save blob. Sample() fills the record with values away from the defaults, such as level 23
 * where a new record has 1, so a field lost on the way shows up in the comparison. Reading is
 * tolerant of missing members but strict about types, and a refused record must leave its target
 * as it was.
 */
#include <gtest/gtest.h>

#include "data/RecordJson.h"
#include "net/SaveBlob.h"

namespace tw {
namespace {

PlayerData Sample() {
    PlayerData d;
    d.UserId = 7;
    d.adid = "ad-42";
    d.isOrganic = false;
    d.chanel = "campaign & co";
    d.UserName = "ad-42";
    d.Password = "ad-42";
    d.NickName = "小明";
    d.setUpTime = 1766400000;
    d.isFirstLogin = false;
    d.brainPower = 112.75;
    d.curLanguage = Language::ID;
    d.week_end = 1766966400;
    // 0.3f has no exact binary form, so it comes back equal only if the JSON keeps enough digits.
    d.musicVolum = 0.3f;
    d.soundVolum = 0.0f;
    d.UnlockHightestLevel = 23;
    d.EnterHightestLevel = 23;
    d.isVip = true;
    d.isAppReviewed = true;
    d.Gender = 2;
    return d;
}

TEST(RecordJson, EveryFieldSurvivesTheSaveBlob) {
    Json::Value stored;
    std::string error;
    ASSERT_TRUE(DecodeSaveBlob(EncodeSaveBlob(PlayerDataToJson(Sample())), stored, error));
    PlayerData back;
    ASSERT_TRUE(PlayerDataFromJson(stored, back, error)) << error;
    EXPECT_EQ(back, Sample());
    EXPECT_EQ(back.musicVolum.Get(), 0.3f);
    EXPECT_EQ(back.brainPower.Get(), 112.75);
}

TEST(RecordJson, MissingMembersKeepTheirDefaults) {
    Json::Value partial(Json::objectValue);
    // A whole number is accepted for this fractional field.
    partial["brainPower"] = 5;
    PlayerData back;
    std::string error;
    ASSERT_TRUE(PlayerDataFromJson(partial, back, error));
    EXPECT_EQ(back.brainPower.Get(), 5);
    EXPECT_TRUE(back.isOrganic.Get());
    EXPECT_EQ(back.UnlockHightestLevel.Get(), 1);
}

TEST(RecordJson, MembersOfTheWrongTypeAreErrorsAndChangeNothing) {
    // The two curLanguage values have the right type but lie outside the accepted range, so the
    // check has to cover more than types.
    const std::pair<const char*, Json::Value> cases[] = {
        {"brainPower", "lots"}, {"isVip", 1},       {"UserName", 5}, {"curLanguage", 8},
        {"curLanguage", -1},    {"setUpTime", 1.5}, {"Gender", "2"}, {"musicVolum", false},
    };
    for (const auto& [name, value] : cases) {
        // Starts from a valid record, so the one replaced member is the sole reason for the
        // refusal.
        Json::Value json = PlayerDataToJson(Sample());
        json[name] = value;
        PlayerData out;
        // Differs from the sample's 112.75: had any of the record been copied before the error was
        // found, brainPower could show it.
        out.brainPower = 1;
        std::string error;
        EXPECT_FALSE(PlayerDataFromJson(json, out, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_EQ(out.brainPower.Get(), 1) << name;
    }
    PlayerData out;
    std::string error;
    EXPECT_FALSE(PlayerDataFromJson(Json::Value("text"), out, error));
}

}  // namespace
}  // namespace tw

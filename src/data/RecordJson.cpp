/*
 * Turns the player record into a JSON object and back, member by member. Writing takes each
 * field's plain value through Get; reading goes through a small Reader that looks a member up,
 * checks its JSON type and hands the value to the field. The member names are spelled out once in
 * each direction, so a field that is added or renamed needs the same name in both functions.
 * Reading fills a fresh record and copies it to the caller once the members have passed.
 */
#include "data/RecordJson.h"

#include <functional>

namespace tw {

Json::Value PlayerDataToJson(const PlayerData& d) {
    Json::Value v(Json::objectValue);
    v["UserId"] = d.UserId.Get();
    v["adid"] = d.adid.Get();
    v["isOrganic"] = d.isOrganic.Get();
    v["chanel"] = d.chanel.Get();
    v["UserName"] = d.UserName.Get();
    v["Password"] = d.Password.Get();
    v["NickName"] = d.NickName.Get();
    v["setUpTime"] = static_cast<Json::Int64>(d.setUpTime.Get());
    v["isFirstLogin"] = d.isFirstLogin.Get();
    v["isFirstLoading"] = d.isFirstLoading.Get();
    v["brainPower"] = d.brainPower.Get();
    // The enumerator's number is what gets stored, so renumbering Language would change the
    // meaning of records already saved.
    v["curLanguage"] = static_cast<int32_t>(d.curLanguage.Get());
    v["day_end"] = static_cast<Json::Int64>(d.day_end.Get());
    v["day_end_last"] = static_cast<Json::Int64>(d.day_end_last.Get());
    v["week_end"] = static_cast<Json::Int64>(d.week_end.Get());
    v["week_end_last"] = static_cast<Json::Int64>(d.week_end_last.Get());
    v["musicVolum"] = static_cast<double>(d.musicVolum.Get());
    v["soundVolum"] = static_cast<double>(d.soundVolum.Get());
    v["UnlockHightestLevel"] = d.UnlockHightestLevel.Get();
    v["EnterHightestLevel"] = d.EnterHightestLevel.Get();
    v["isVip"] = d.isVip.Get();
    v["isAppReviewed"] = d.isAppReviewed.Get();
    v["Gender"] = d.Gender.Get();
    return v;
}

namespace {

// Holds references to the caller's JSON and error text, and one flag that stays false after the
// first failure.
struct Reader {
    const Json::Value& json;
    std::string& error;
    bool ok = true;

    // Null means absent or already failed, so after one bad member the later reads do nothing and
    // the first error message survives. The JSON must be an object, which the caller checks
    // beforehand.
    const Json::Value* Member(const char* name) {
        if (!ok || !json.isMember(name)) {
            return nullptr;
        }
        return &json[name];
    }
    void Fail(const char* name, const char* what) {
        ok = false;
        error = std::string("record member \"") + name + "\" " + what;
    }
    void Text(const char* name, ObscuredValue<std::string>& field) {
        if (auto* m = Member(name)) {
            m->isString() ? field.Set(m->asString()) : Fail(name, "is not a text");
        }
    }
    void Flag(const char* name, ObscuredValue<bool>& field) {
        if (auto* m = Member(name)) {
            m->isBool() ? field.Set(m->asBool()) : Fail(name, "is not a flag");
        }
    }
    void Int64(const char* name, ObscuredValue<int64_t>& field) {
        if (auto* m = Member(name)) {
            m->isInt64() ? field.Set(m->asInt64()) : Fail(name, "is not a whole number");
        }
    }
    // The test covers range as well as type: 3000000000 passes as an Int64 but fails here.
    void Int32(const char* name, ObscuredValue<int32_t>& field) {
        if (auto* m = Member(name)) {
            m->isInt() ? field.Set(m->asInt()) : Fail(name, "is not a whole number");
        }
    }
    void Double(const char* name, ObscuredValue<double>& field) {
        if (auto* m = Member(name)) {
            m->isNumeric() ? field.Set(m->asDouble()) : Fail(name, "is not a number");
        }
    }
    void Float(const char* name, ObscuredValue<float>& field) {
        if (auto* m = Member(name)) {
            // A float widened to double on writing narrows back to the same float.
            m->isNumeric() ? field.Set(static_cast<float>(m->asDouble()))
                           : Fail(name, "is not a number");
        }
    }
};

}  // namespace

bool PlayerDataFromJson(const Json::Value& json, PlayerData& out, std::string& error) {
    if (!json.isObject()) {
        error = "the record is not a JSON object";
        return false;
    }
    // Starts from a new record, not from `out`, so a missing member gets the default and not the
    // caller's old value.
    PlayerData d;
    Reader r{json, error};
    r.Int32("UserId", d.UserId);
    r.Text("adid", d.adid);
    r.Flag("isOrganic", d.isOrganic);
    r.Text("chanel", d.chanel);
    r.Text("UserName", d.UserName);
    r.Text("Password", d.Password);
    r.Text("NickName", d.NickName);
    r.Int64("setUpTime", d.setUpTime);
    r.Flag("isFirstLogin", d.isFirstLogin);
    r.Flag("isFirstLoading", d.isFirstLoading);
    r.Double("brainPower", d.brainPower);
    if (auto* m = r.Member("curLanguage")) {
        // The type test comes first because asInt is only valid on a convertible value. The range
        // 0 to 7 must grow with the enum, or a newly added language would be refused on load.
        if (m->isInt() && m->asInt() >= 0 && m->asInt() <= 7) {
            d.curLanguage = static_cast<Language>(m->asInt());
        } else {
            r.Fail("curLanguage", "is not a language");
        }
    }
    r.Int64("day_end", d.day_end);
    r.Int64("day_end_last", d.day_end_last);
    r.Int64("week_end", d.week_end);
    r.Int64("week_end_last", d.week_end_last);
    r.Float("musicVolum", d.musicVolum);
    r.Float("soundVolum", d.soundVolum);
    r.Double("UnlockHightestLevel", d.UnlockHightestLevel);
    r.Double("EnterHightestLevel", d.EnterHightestLevel);
    r.Flag("isVip", d.isVip);
    r.Flag("isAppReviewed", d.isAppReviewed);
    r.Int32("Gender", d.Gender);
    // One check is enough here, since the flag never returns to true.
    if (!r.ok) {
        return false;
    }
    out = d;
    return true;
}

}  // namespace tw

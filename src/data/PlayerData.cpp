#include "data/PlayerData.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

namespace tw {

namespace {

std::string Plain(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Plain(float v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Flag(bool v) {
    return v ? "true" : "false";
}

template <typename T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// Logs a repair of a stored value once per field and value: the launch reads the record
/// twice, and a record read again later holds the same damage.
void LogRepairOnce(const char* field, const std::string& stored, const std::string& kept) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(std::string(field) + "=" + stored).second) {
        spdlog::warn("player record: {} {} is not a usable value; {} is used", field, stored, kept);
    }
}

/// A stored play position made whole and at least `lowest`: not-a-number and infinite
/// values carry no position and become `lowest`, fractions are rounded down (never a
/// position the player has not reached). A position past the end of any order is kept: a
/// longer order may make it valid again.
void RepairPosition(const char* field, ObscuredValue<double>& position, double lowest) {
    const double stored = position.Get();
    double kept = stored;
    if (!std::isfinite(stored) || stored < lowest) {
        kept = lowest;
    } else if (std::floor(stored) != stored) {
        kept = std::floor(stored);
    }
    if (!SameBits(kept, stored)) {
        LogRepairOnce(field, Plain(stored), Plain(kept));
        position = kept;
    }
}

/// What a record read from a file or the server may hold that the game cannot use.
void RepairRecord(PlayerData& d) {
    RepairPosition("UnlockHightestLevel", d.UnlockHightestLevel, 1);
    // 0 is this field's own default: no position entered yet (the first visit is reported).
    RepairPosition("EnterHightestLevel", d.EnterHightestLevel, 0);
    const double brain = d.brainPower.Get();
    if (!std::isfinite(brain)) {
        LogRepairOnce("brainPower", Plain(brain), "0");
        d.brainPower = 0.0;
    }
    const int32_t gender = d.Gender.Get();
    if (gender != 0 && gender != 1 && gender != 2) {
        // No choice the game knows: the level order built for it would be empty and the
        // title screen's start would lead nowhere. Not chosen, so the game asks again.
        LogRepairOnce("Gender", std::to_string(gender), "0 (the game asks again)");
        d.Gender = 0;
    }
    const auto language = static_cast<int32_t>(d.curLanguage.Get());
    if (language < 0 || language > static_cast<int32_t>(Language::ID)) {
        // Kept as stored (a later build may know it); every text shows in English.
        LogRepairOnce("curLanguage", std::to_string(language), "English texts");
    }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PlayerData::DescribeFields() const {
    return {
        {"UserId", std::to_string(UserId.Get())},
        {"adid", adid.Get()},
        {"isOrganic", Flag(isOrganic)},
        {"chanel", chanel.Get()},
        {"UserName", UserName.Get()},
        {"Password", Password.empty() ? std::string() : std::string("***")},
        {"NickName", NickName.Get()},
        {"setUpTime", std::to_string(setUpTime.Get())},
        {"isFirstLogin", Flag(isFirstLogin)},
        {"isFirstLoading", Flag(isFirstLoading)},
        {"brainPower", Plain(brainPower.Get())},
        {"curLanguage", std::to_string(static_cast<int32_t>(curLanguage.Get()))},
        {"day_end", std::to_string(day_end.Get())},
        {"day_end_last", std::to_string(day_end_last.Get())},
        {"week_end", std::to_string(week_end.Get())},
        {"week_end_last", std::to_string(week_end_last.Get())},
        {"musicVolum", Plain(musicVolum.Get())},
        {"soundVolum", Plain(soundVolum.Get())},
        {"UnlockHightestLevel", Plain(UnlockHightestLevel.Get())},
        {"EnterHightestLevel", Plain(EnterHightestLevel.Get())},
        {"isVip", Flag(isVip)},
        {"isAppReviewed", Flag(isAppReviewed)},
        {"Gender", std::to_string(Gender.Get())},
    };
}

bool operator==(const PlayerData& a, const PlayerData& b) {
    // Floating fields compare by bit pattern so that a round trip is checked exactly.
    return a.UserId.Get() == b.UserId.Get() && a.adid == b.adid &&
           a.isOrganic.Get() == b.isOrganic.Get() && a.chanel == b.chanel &&
           a.UserName == b.UserName && a.Password == b.Password && a.NickName == b.NickName &&
           a.setUpTime.Get() == b.setUpTime.Get() && a.isFirstLogin.Get() == b.isFirstLogin.Get() &&
           a.isFirstLoading.Get() == b.isFirstLoading.Get() &&
           SameBits(a.brainPower.Get(), b.brainPower.Get()) &&
           a.curLanguage.Get() == b.curLanguage.Get() && a.day_end.Get() == b.day_end.Get() &&
           a.day_end_last.Get() == b.day_end_last.Get() && a.week_end.Get() == b.week_end.Get() &&
           a.week_end_last.Get() == b.week_end_last.Get() &&
           SameBits(a.musicVolum.Get(), b.musicVolum.Get()) &&
           SameBits(a.soundVolum.Get(), b.soundVolum.Get()) &&
           SameBits(a.UnlockHightestLevel.Get(), b.UnlockHightestLevel.Get()) &&
           SameBits(a.EnterHightestLevel.Get(), b.EnterHightestLevel.Get()) &&
           a.isVip.Get() == b.isVip.Get() && a.isAppReviewed.Get() == b.isAppReviewed.Get() &&
           a.Gender.Get() == b.Gender.Get();
}

std::string RecordCodec<PlayerData>::Encode(const PlayerData& d) {
    RecordWriter w;
    w.I32(d.UserId);
    w.Str(d.adid.Get());
    w.Bool(d.isOrganic);
    w.Str(d.chanel.Get());
    w.Str(d.UserName.Get());
    w.Str(d.Password.Get());
    w.Str(d.NickName.Get());
    w.I64(d.setUpTime);
    w.Bool(d.isFirstLogin);
    w.Bool(d.isFirstLoading);
    w.F64(d.brainPower);
    w.I32(static_cast<int32_t>(d.curLanguage.Get()));
    w.I64(d.day_end);
    w.I64(d.day_end_last);
    w.I64(d.week_end);
    w.I64(d.week_end_last);
    w.F32(d.musicVolum);
    w.F32(d.soundVolum);
    w.F64(d.UnlockHightestLevel);
    w.F64(d.EnterHightestLevel);
    w.Bool(d.isVip);
    w.Bool(d.isAppReviewed);
    w.I32(d.Gender);
    return w.Bytes();
}

std::optional<PlayerData> RecordCodec<PlayerData>::Decode(std::string_view payload,
                                                          uint16_t version, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<PlayerData> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (version != kVersion) {
        return fail("player record version " + std::to_string(version) +
                    " is not one this build reads (" + std::to_string(kVersion) + ")");
    }
    RecordReader r(payload);
    PlayerData d;
    int32_t i32 = 0;
    int64_t i64 = 0;
    bool flag = false;
    double f64 = 0;
    float f32 = 0;
    std::string text;
    // Each read fails the reader for good once it runs short, so the checks
    // below only need to look at Failed() at the end.
    if (r.I32(i32))
        d.UserId = i32;
    if (r.Str(text))
        d.adid = text;
    if (r.Bool(flag))
        d.isOrganic = flag;
    if (r.Str(text))
        d.chanel = text;
    if (r.Str(text))
        d.UserName = text;
    if (r.Str(text))
        d.Password = text;
    if (r.Str(text))
        d.NickName = text;
    if (r.I64(i64))
        d.setUpTime = i64;
    if (r.Bool(flag))
        d.isFirstLogin = flag;
    if (r.Bool(flag))
        d.isFirstLoading = flag;
    if (r.F64(f64))
        d.brainPower = f64;
    if (r.I32(i32))
        d.curLanguage = static_cast<Language>(i32);
    if (r.I64(i64))
        d.day_end = i64;
    if (r.I64(i64))
        d.day_end_last = i64;
    if (r.I64(i64))
        d.week_end = i64;
    if (r.I64(i64))
        d.week_end_last = i64;
    if (r.F32(f32))
        d.musicVolum = f32;
    if (r.F32(f32))
        d.soundVolum = f32;
    if (r.F64(f64))
        d.UnlockHightestLevel = f64;
    if (r.F64(f64))
        d.EnterHightestLevel = f64;
    if (r.Bool(flag))
        d.isVip = flag;
    if (r.Bool(flag))
        d.isAppReviewed = flag;
    if (r.I32(i32))
        d.Gender = i32;
    if (r.Failed()) {
        return fail("player record payload is short or malformed");
    }
    if (!r.AtEnd()) {
        return fail("player record payload has " + std::to_string(r.Remaining()) +
                    " unexpected trailing bytes");
    }
    RepairRecord(d);
    return d;
}

std::string EncodePlayerDataBytes(const PlayerData& data) {
    using Codec = RecordCodec<PlayerData>;
    return RecordFile::Frame(Codec::kType, Codec::kVersion, Codec::Encode(data));
}

std::optional<PlayerData> DecodePlayerDataBytes(std::string_view bytes, std::string* error) {
    using Codec = RecordCodec<PlayerData>;
    RecordReadResult framed = RecordFile::Unframe(bytes, Codec::kType);
    if (framed.status != RecordReadStatus::Ok) {
        if (error) {
            *error = framed.error;
        }
        return std::nullopt;
    }
    return Codec::Decode(framed.payload, framed.version, error);
}

}  // namespace tw

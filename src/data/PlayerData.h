#pragma once
// The player record: progress, brain power, language, volumes, VIP state,
// gender and the server account. Every value is held obscured in memory and
// reads like a plain value. The stored form lists the fields in declaration
// order (see RecordCodec<PlayerData>).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/LanguageTable.h"
#include "data/ObscuredValue.h"
#include "data/RecordFile.h"

namespace tw {

struct PlayerData {
    ObscuredValue<int32_t> UserId = 0;
    ObscuredValue<std::string> adid;
    ObscuredValue<bool> isOrganic = true;
    ObscuredValue<std::string> chanel;
    ObscuredValue<std::string> UserName;
    ObscuredValue<std::string> Password;
    ObscuredValue<std::string> NickName;
    ObscuredValue<int64_t> setUpTime = 0;
    ObscuredValue<bool> isFirstLogin = true;
    ObscuredValue<bool> isFirstLoading = true;
    ObscuredValue<double> brainPower = 0.0;
    ObscuredValue<Language> curLanguage = Language::EN;
    ObscuredValue<int64_t> day_end = 0;
    ObscuredValue<int64_t> day_end_last = 0;
    ObscuredValue<int64_t> week_end = 0;
    ObscuredValue<int64_t> week_end_last = 0;
    ObscuredValue<float> musicVolum = 1.0f;
    ObscuredValue<float> soundVolum = 1.0f;
    ObscuredValue<double> UnlockHightestLevel = 1.0;
    ObscuredValue<double> EnterHightestLevel = 0.0;
    ObscuredValue<bool> isVip = false;
    ObscuredValue<bool> isAppReviewed = false;
    ObscuredValue<int32_t> Gender = 0;

    /// Every field as "name", "value" in declaration order, values as plain text
    /// (numbers in their shortest exact form, flags as true/false). A non-empty
    /// Password shows as "***": it is never printed.
    std::vector<std::pair<std::string, std::string>> DescribeFields() const;

    friend bool operator==(const PlayerData& a, const PlayerData& b);
};

template <>
struct RecordCodec<PlayerData> {
    static constexpr RecordType kType = RecordType::PlayerData;
    static constexpr uint16_t kVersion = 1;
    static std::string Encode(const PlayerData& data);
    /// Fails (with a reason) on a short or over-long payload or a version it does not know.
    static std::optional<PlayerData> Decode(std::string_view payload, uint16_t version,
                                            std::string* error);
};

/// The record as one framed byte string (the file's content), e.g. for the server copy.
std::string EncodePlayerDataBytes(const PlayerData& data);
/// Reads what EncodePlayerDataBytes wrote; none (with a reason) when it cannot.
std::optional<PlayerData> DecodePlayerDataBytes(std::string_view bytes, std::string* error);

}  // namespace tw

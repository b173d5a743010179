#pragma once
// Small shared helpers: number and time formatting, text checks, a list
// shuffle, text measuring, segment intersection, the data-file helpers and the
// text lookup in the current language. All static; times are local time.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "data/RecordFile.h"

namespace tw {

/// A point for the intersection helpers; z is carried and ignored.
struct ToolPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

/// What UniversalLoadDataByBF found.
enum class LoadOutcome { Loaded, Missing, KeptAside };

class Tool {
public:
    /// Width of a piece of text in the element's font, size and style, supplied by the
    /// text layer.
    using MeasureFn = std::function<float(std::string_view)>;

    /// "0" + num below 10 (5 → "05"), else num plainly (12 → "12").
    static std::string NumberFormat(double num);
    /// A number in its shortest exact decimal form (5, 1.5, 106).
    static std::string PlainNumber(double num);
    /// Unix seconds as local "yyyy-MM-dd HH:mm:ss".
    static std::string ConvertLongToDateTime(int64_t timeStamp);
    /// The digits of key in order; "0" when there are none.
    static std::string RemoveNotNumber(std::string_view key);
    static std::string RemoveNumber(std::string_view key);
    /// 1500 with 1 place → "1.5K"; the suffix is chosen from the value before rounding.
    static std::string GetRewardFormat(double reward, int decimalPlaces);
    /// "H:MM:SS" with as many hour digits as needed (3725 → "1:02:05").
    static std::string GetTimeFormat(int64_t second);
    /// date in "yyyy-MM-dd-HH:mm:ss" is today (local); false for empty or malformed text.
    static bool IsToday(std::string_view date);
    /// The same for the year and month.
    static bool IsToMonth(std::string_view date);
    /// Day of the month of endTime minus that of startTime, both in local time.
    static int GetDaysDifference(int64_t startTime, int64_t endTime);
    /// Every match of regx in value; none for blank value, no match or a bad pattern.
    static std::optional<std::vector<std::string>> GetPathPoint(std::string_view value,
                                                                const std::string& regx);
    static bool CheckEmail(std::string_view Email);
    /// Only CJK ideographs U+4E00–U+9FA5, Latin letters and digits, at least one.
    static bool CheckNickName(std::string_view name);
    static int GetRewardCoin(int rank);
    /// The pieces of targetStr between any of the split characters; empty pieces dropped.
    static std::vector<std::string> GetStringSplit(std::string_view targetStr,
                                                   std::string_view splits);

    /// Sum of the glyph advances of str, or of text when str is empty.
    static int GetTextLeng(std::string_view text, std::string_view str, const MeasureFn& measure);
    /// The longest prefix of text (whole UTF-8 characters) whose advances add up to ≤ width.
    static std::string StripLength(std::string_view text, float width, const MeasureFn& measure);
    /// text when it fits maxWidth, else its longest prefix that fits together with suffix,
    /// followed by suffix.
    static std::string StringEllipsis(std::string_view text, float maxWidth,
                                      std::string_view suffix, const MeasureFn& measure);

    /// Segment a–b against c–d in 2-D: 0 for a zero-length segment or parallel lines;
    /// otherwise the lines' crossing goes to intersection and the result is 1 when it lies
    /// within both segments' extents, −1 when not.
    static int GetIntersection(ToolPoint a, ToolPoint b, ToolPoint c, ToolPoint d,
                               ToolPoint& intersection);
    /// Some edge of the closed polygon corners crosses some edge of corners1.
    static bool GetRectLineIntersect(const std::vector<ToolPoint>& corners,
                                     const std::vector<ToolPoint>& corners1);

    /// A shuffled copy: each item in turn goes in at a uniformly random index 0..size.
    template <typename T, typename Rng>
    static std::vector<T> RandomSortList(const std::vector<T>& list, Rng& rng) {
        std::vector<T> out;
        out.reserve(list.size());
        for (const T& item : list) {
            std::uniform_int_distribution<size_t> pick(0, out.size());
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(pick(rng)), item);
        }
        return out;
    }

    /// The text of id in the record's current language.
    static std::string GetLanguageStr(double id);

    /// Replaces the file at path with the stored form of value, atomically. False when
    /// the write failed (logged; the old file is then untouched).
    template <typename T>
    static bool UniversalSaveDataByBF(const std::string& path, const T& value) {
        using Codec = RecordCodec<T>;
        return RecordFile::Write(path, Codec::kType, Codec::kVersion, Codec::Encode(value));
    }

    /// The value stored at path; none when there is no file, or when the file cannot be
    /// read as a T, in which case it is logged and moved aside so that nothing is lost.
    template <typename T>
    static std::optional<T> UniversalLoadDataByBF(const std::string& path,
                                                  LoadOutcome* outcome = nullptr) {
        using Codec = RecordCodec<T>;
        RecordReadResult read = RecordFile::Read(path, Codec::kType);
        if (read.status == RecordReadStatus::Missing) {
            if (outcome) {
                *outcome = LoadOutcome::Missing;
            }
            return std::nullopt;
        }
        std::string error = read.error;
        if (read.status == RecordReadStatus::Ok) {
            auto value = Codec::Decode(read.payload, read.version, &error);
            if (value) {
                if (outcome) {
                    *outcome = LoadOutcome::Loaded;
                }
                return value;
            }
        }
        std::string aside = RecordFile::KeepAside(path);
        spdlog::warn("data file {} cannot be read ({}); kept aside as {}, starting fresh", path,
                     error, aside.empty() ? std::string("<not moved>") : aside);
        if (outcome) {
            *outcome = LoadOutcome::KeptAside;
        }
        return std::nullopt;
    }
};

}  // namespace tw

/*
 * Formats numbers and times, tests dates and user text, measures text and intersects segments.
 * Small local helpers carry the shared work: LocalTime underlies the date functions, ParseDate
 * stands behind the two calendar checks, and Characters cuts UTF-8 text for both measuring and the
 * nickname check. StringEllipsis builds on Width and StripLength, and the polygon test on
 * GetIntersection. A date that cannot be parsed comes back as an empty optional, which callers
 * test before use. The text lookup takes its language from the player record held by DataManager.
 */
#include "data/Tool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <regex>

#include "data/DataManager.h"
#include "data/LanguageTable.h"

namespace tw {

namespace {

// The result goes into the caller's own tm, not a buffer shared between calls. False means the
// time has no local calendar form, and `out` must not be used then.
bool LocalTime(int64_t t, std::tm& out) {
    std::time_t tt = static_cast<std::time_t>(t);
    return localtime_r(&tt, &out) != nullptr;
}

/// Splits UTF-8 text into characters; a stray byte counts as one character of its own.
std::vector<std::string_view> Characters(std::string_view text) {
    // The pieces are views into the caller's text, so they are valid only as long as it is. Joined
    // in order they give back the same bytes, which lets StripLength add up their sizes to find a
    // cut.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 110 means two bytes, 1110 three, 11110 four.
        // Any other byte from 0x80 up stands alone.
        size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 1;
        // A sequence cut off by the end of the text is taken one byte at a time, which also keeps
        // the loop below within bounds.
        if (i + n > text.size()) {
            n = 1;
        }
        for (size_t k = 1; k < n; ++k) {
            // Following bytes must look like 10xxxxxx. For E4 B8 41 the third does not, so E4, B8
            // and "A" become three separate pieces.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

float Width(std::string_view text, const Tool::MeasureFn& measure) {
    // With no measuring function every text has width 0, so it fits any limit that is not
    // negative.
    if (!measure) {
        return 0;
    }
    float sum = 0;
    for (std::string_view glyph : Characters(text)) {
        sum += measure(glyph);
    }
    return sum;
}

/// Reads exactly `digits` decimal digits at text[pos].
bool Digits(std::string_view text, size_t pos, size_t digits, int& out) {
    if (pos + digits > text.size()) {
        return false;
    }
    // On failure `out` may hold a partial number, so callers must look at the result first.
    out = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

struct ParsedDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

/// "yyyy-MM-dd-HH:mm:ss", every part its full width, every value in range.
std::optional<ParsedDate> ParseDate(std::string_view date) {
    // The length is tested first, so the fixed positions read after it exist.
    if (date.size() != 19 || date[4] != '-' || date[7] != '-' || date[10] != '-' ||
        date[13] != ':' || date[16] != ':') {
        return std::nullopt;
    }
    ParsedDate d;
    int hh = 0;
    int mm = 0;
    int ss = 0;
    if (!Digits(date, 0, 4, d.year) || !Digits(date, 5, 2, d.month) || !Digits(date, 8, 2, d.day) ||
        !Digits(date, 11, 2, hh) || !Digits(date, 14, 2, mm) || !Digits(date, 17, 2, ss)) {
        return std::nullopt;
    }
    // February is listed with 29 days; the leap test below then refuses the 29th in ordinary
    // years. 1900 is not a leap year, 2000 is.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1] ||
        (d.month == 2 && d.day == 29 && !leap) || hh > 23 || mm > 59 || ss > 59) {
        return std::nullopt;
    }
    return d;
}

// Empty text is treated as "no date" and gives no log line; only malformed text is warned about.
std::optional<ParsedDate> DateOrWarn(std::string_view date) {
    if (date.empty()) {
        return std::nullopt;
    }
    auto parsed = ParseDate(date);
    if (!parsed) {
        spdlog::warn("tool: \"{}\" is not a date of the form yyyy-MM-dd-HH:mm:ss", date);
    }
    return parsed;
}

std::optional<std::tm> Now() {
    std::tm now{};
    if (!LocalTime(static_cast<int64_t>(std::time(nullptr)), now)) {
        return std::nullopt;
    }
    return now;
}

}  // namespace

std::string Tool::PlainNumber(double num) {
    if (num == 0) {
        return "0";  // no "-0"
    }
    char buf[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double. It adds no terminator, so the string is built from the end pointer.
    auto res = std::to_chars(buf, buf + sizeof buf, num);
    return std::string(buf, res.ptr);
}

std::string Tool::NumberFormat(double num) {
    std::string text = PlainNumber(num);
    if (num < 10) {
        text.insert(text.begin(), '0');
    }
    return text;
}

std::string Tool::ConvertLongToDateTime(int64_t timeStamp) {
    std::tm tm{};
    if (!LocalTime(timeStamp, tm)) {
        spdlog::warn("tool: time {} cannot be shown as a local date", timeStamp);
        return {};
    }
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return std::string(buf, n);
}

// Separate groups of digits run together: "a1b23" gives "123".
std::string Tool::RemoveNotNumber(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c >= '0' && c <= '9') {
            out += c;
        }
    }
    return out.empty() ? "0" : out;
}

std::string Tool::RemoveNumber(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c < '0' || c > '9') {
            out += c;
        }
    }
    return out;
}

std::string Tool::GetRewardFormat(double reward, int decimalPlaces) {
    struct Step {
        double below;
        double divisor;
        const char* suffix;
    };
    static constexpr Step kSteps[] = {
        {1e3, 1, ""}, {1e6, 1e3, "K"}, {1e9, 1e6, "M"}, {1e12, 1e9, "B"}};
    // These values stand when no step matches, that is from 1e12 upwards.
    double divisor = 1e12;
    const char* suffix = "T";
    // The steps must stay in ascending order, because the first limit above the reward wins.
    for (const Step& s : kSteps) {
        if (reward < s.below) {
            divisor = s.divisor;
            suffix = s.suffix;
            break;
        }
    }
    double scale = std::pow(10.0, std::max(decimalPlaces, 0));
    // Shifts the wanted places in front of the point, rounds, and shifts back. 1500 with one
    // place: 1.5 * 10 = 15, then 1.5. As the suffix is already fixed, 999999 becomes 999.999,
    // rounds to 1000 and prints as "1000K".
    double rounded = std::round(reward / divisor * scale) / scale;
    return PlainNumber(rounded) + suffix;
}

std::string Tool::GetTimeFormat(int64_t second) {
    int64_t h = second / 3600;
    // Evaluated left to right: 3725 % 3600 is 125, and 125 / 60 is 2 minutes.
    int64_t m = second % 3600 / 60;
    int64_t s = second % 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(h),
                  static_cast<long long>(m), static_cast<long long>(s));
    return buf;
}

bool Tool::IsToday(std::string_view date) {
    auto d = DateOrWarn(date);
    auto now = Now();
    // tm_year counts from 1900 and tm_mon from 0, hence the + 1900 and + 1. A missing date or
    // clock value ends the test before it is dereferenced.
    return d && now && d->year == now->tm_year + 1900 && d->month == now->tm_mon + 1 &&
           d->day == now->tm_mday;
}

bool Tool::IsToMonth(std::string_view date) {
    auto d = DateOrWarn(date);
    auto now = Now();
    return d && now && d->year == now->tm_year + 1900 && d->month == now->tm_mon + 1;
}

int Tool::GetDaysDifference(int64_t startTime, int64_t endTime) {
    std::tm start{};
    std::tm end{};
    if (!LocalTime(startTime, start) || !LocalTime(endTime, end)) {
        spdlog::warn("tool: times {} and {} cannot be shown as local dates", startTime, endTime);
        return 0;
    }
    return end.tm_mday - start.tm_mday;
}

std::optional<std::vector<std::string>> Tool::GetPathPoint(std::string_view value,
                                                           const std::string& regx) {
    if (value.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos) {
        return std::nullopt;
    }
    std::regex re;
    try {
        // The pattern comes from the caller and is compiled on each call; a malformed one throws,
        // which is turned into a log line and no result.
        re = std::regex(regx);
    } catch (const std::regex_error& e) {
        spdlog::error("tool: pattern \"{}\" is not a valid regular expression: {}", regx, e.what());
        return std::nullopt;
    }
    std::vector<std::string> matches;
    // The iterator keeps positions inside this string, so the copy has to outlive the loop.
    std::string text(value);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it) {
        matches.push_back(it->str());
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    return matches;
}

bool Tool::CheckEmail(std::string_view Email) {
    // Static, so the pattern is compiled once, on the first call.
    static const std::regex re(R"(([a-zA-Z0-9_\.\-])+@(([a-zA-Z0-9\-])+\.)+([a-zA-Z0-9]{2,5})+)");
    std::string text(Email);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it) {
        if (it->str() == text) {
            return true;
        }
    }
    return false;
}

bool Tool::CheckNickName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (std::string_view ch : Characters(name)) {
        // Stray bytes also arrive as single pieces; they fall outside the three ranges and are
        // refused.
        if (ch.size() == 1) {
            char c = ch[0];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                return false;
            }
            continue;
        }
        // The accepted ideographs all take three bytes in UTF-8, so two-byte and four-byte
        // characters can be refused undecoded.
        if (ch.size() != 3) {
            return false;
        }
        // Joins 4, 6 and 6 payload bits. E4 B8 80 gives 0x4000 + 0xE00 + 0 = 0x4E00, the first
        // accepted ideograph.
        uint32_t cp = (static_cast<uint32_t>(static_cast<unsigned char>(ch[0])) & 0x0F) << 12 |
                      (static_cast<uint32_t>(static_cast<unsigned char>(ch[1])) & 0x3F) << 6 |
                      (static_cast<uint32_t>(static_cast<unsigned char>(ch[2])) & 0x3F);
        if (cp < 0x4E00 || cp > 0x9FA5) {
            return false;
        }
    }
    return true;
}

// Each limit relies on the tests above having returned: rank 15 fails the test for 10 and gets
// 1000 from the one for 20. Ranks beyond 1000 earn nothing.
int Tool::GetRewardCoin(int rank) {
    if (rank == 1)
        return 10000;
    if (rank == 2)
        return 5000;
    if (rank < 4)
        return 3000;
    if (rank <= 10)
        return 1500;
    if (rank <= 20)
        return 1000;
    if (rank <= 50)
        return 700;
    if (rank <= 100)
        return 400;
    if (rank <= 200)
        return 200;
    if (rank <= 500)
        return 100;
    if (rank <= 1000)
        return 50;
    return 0;
}

std::vector<std::string> Tool::GetStringSplit(std::string_view targetStr, std::string_view splits) {
    std::vector<std::string> out;
    size_t start = 0;
    // Runs one step past the last character so that the final piece is closed too; the size test
    // comes first so nothing is read there.
    for (size_t i = 0; i <= targetStr.size(); ++i) {
        if (i == targetStr.size() || splits.find(targetStr[i]) != std::string_view::npos) {
            // Two separators in a row leave i equal to start, so "a,,b" split at "," gives just
            // "a" and "b".
            if (i > start) {
                out.emplace_back(targetStr.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return out;
}

int Tool::GetTextLeng(std::string_view text, std::string_view str, const MeasureFn& measure) {
    return static_cast<int>(std::lround(Width(str.empty() ? text : str, measure)));
}

std::string Tool::StripLength(std::string_view text, float width, const MeasureFn& measure) {
    float sum = 0;
    size_t length = 0;
    for (std::string_view glyph : Characters(text)) {
        float advance = measure ? measure(glyph) : 0;
        // Stops at the first glyph that does not fit, even if a narrower one follows, so the
        // result is a true prefix.
        if (sum + advance > width) {
            break;
        }
        sum += advance;
        // Counts bytes, not characters, and whole glyphs at a time, so the cut never splits a
        // character.
        length += glyph.size();
    }
    return std::string(text.substr(0, length));
}

std::string Tool::StringEllipsis(std::string_view text, float maxWidth, std::string_view suffix,
                                 const MeasureFn& measure) {
    if (Width(text, measure) <= maxWidth) {
        return std::string(text);
    }
    // Room for the suffix is taken off first. Five glyphs of width 10 with a limit of 35 and a
    // suffix of 10 leave 25, so two glyphs are kept and the total is 30. If the suffix alone
    // exceeds the limit, it is still returned whole.
    return StripLength(text, maxWidth - Width(suffix, measure), measure) + std::string(suffix);
}

int Tool::GetIntersection(ToolPoint a, ToolPoint b, ToolPoint c, ToolPoint d,
                          ToolPoint& intersection) {
    const double d1x = b.x - a.x;
    const double d1y = b.y - a.y;
    const double d2x = d.x - c.x;
    const double d2y = d.y - c.y;
    if ((d1x == 0 && d1y == 0) || (d2x == 0 && d2y == 0)) {
        return 0;
    }
    // The cross product of the two directions, zero when they are parallel. Overlapping segments
    // on one line therefore also give 0, and `intersection` is left as it was.
    const double denom = d1x * d2y - d1y * d2x;
    if (denom == 0) {
        return 0;
    }
    // t is the crossing's position along a–b, 0 at a and 1 at b. For (0,0)–(4,4) against
    // (0,4)–(4,0), denom is -32 and t is -16 / -32 = 0.5, giving (2,2).
    const double t = ((c.x - a.x) * d2y - (c.y - a.y) * d2x) / denom;
    const double px = a.x + t * d1x;
    const double py = a.y + t * d1y;
    intersection = ToolPoint{static_cast<float>(px), static_cast<float>(py), 0};
    // A small tolerance keeps crossings exactly at an end point inside despite rounding.
    constexpr double kEps = 1e-6;
    auto within = [&](double v, double lo, double hi) {
        if (lo > hi) {
            std::swap(lo, hi);
        }
        // The tolerance grows with the coordinates: about 1e-6 near the origin, 1e-3 around 1000.
        const double tol = kEps * std::max({1.0, std::abs(lo), std::abs(hi)});
        return v >= lo - tol && v <= hi + tol;
    };
    // The point already lies on both lines, so comparing it with each segment's x and y extents is
    // enough. Both axes are needed, as a vertical or horizontal segment has no extent in one of
    // them.
    bool inside = within(px, a.x, b.x) && within(py, a.y, b.y) && within(px, c.x, d.x) &&
                  within(py, c.y, d.y);
    return inside ? 1 : -1;
}

bool Tool::GetRectLineIntersect(const std::vector<ToolPoint>& corners,
                                const std::vector<ToolPoint>& corners1) {
    if (corners.size() < 2 || corners1.size() < 2) {
        return false;
    }
    for (size_t i = 0; i < corners.size(); ++i) {
        const ToolPoint& a = corners[i];
        // The modulo joins the last corner back to the first.
        const ToolPoint& b = corners[(i + 1) % corners.size()];
        for (size_t j = 0; j < corners1.size(); ++j) {
            ToolPoint hit;
            // Only real edge crossings count: a polygon lying wholly inside the other gives false,
            // and so do edges that merely overlap along one line, unless another pair crosses.
            if (GetIntersection(a, b, corners1[j], corners1[(j + 1) % corners1.size()], hit) == 1) {
                return true;
            }
        }
    }
    return false;
}

std::string Tool::GetLanguageStr(double id) {
    // The language is read at each call, so a change in the record shows at the next lookup.
    return LanguageTable::GetText(
        id, static_cast<int32_t>(DataManager::Instance().playerData.curLanguage.Get()));
}

}  // namespace tw

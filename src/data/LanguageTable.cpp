// The language table file is UTF-8 text, one row per line, cells separated by tabs:
//
//   LanguageID  CN  TW  EN  VN_TEST  RU_TEST  ES_TEST  KR_TEST  ID
//
// A tab, newline or backslash inside a cell is written \t, \n or \\. Ids are whole
// numbers that run from 1 without gaps. Anything else (a wrong cell count, an unknown
// escape, a bad, repeated or missing id, bytes that are not UTF-8) rejects the whole
// file with the line number, so a damaged table never replaces a good one halfway.
#include "data/LanguageTable.h"

#include <spdlog/spdlog.h>

#include <array>
#include <charconv>
#include <mutex>
#include <set>
#include <vector>

#include "data/Assets.h"
#include "engine/Files.h"

namespace tw {

namespace {

// The order is the file format: cell 0 is the row's number and cells 1 to 8 fill the text columns
// in Parse, which also takes the column names for its errors from here. LanguageID is that number,
// while the last column, ID, holds the texts returned for Language::ID. A new column needs a
// change here and in the columns array of Parse.
constexpr std::array<std::string_view, 9> kHeader = {
    "LanguageID", "CN", "TW", "EN", "VN_TEST", "RU_TEST", "ES_TEST", "KR_TEST", "ID"};

// One instance serves the whole program. The mutex is not recursive, so a function that holds it
// must not call another that takes it.
struct State {
    std::mutex mutex;
    std::map<double, Class_LanguageTable> rows;
    // Means that loading has been tried, not that it worked: list() sets it after a failure too,
    // so that a bad file is not read again on each lookup.
    bool loaded = false;
    // Ids already logged as missing, so that a text asked for in each frame gives one log line and
    // not a flood.
    std::set<double> reportedMissing;
    std::string localeTag;
};

// The static local is built on first use, and the language guarantees that this happens once even
// when threads race to it.
State& Shared() {
    static State state;
    return state;
}

// Decodes each sequence to its code point rather than only checking the bit patterns, because the
// range checks need the value. For E2 82 AC the lead byte gives 0x02, the next byte makes it 0x82
// and the last 0x20AC, which passes the three-byte minimum of 0x800.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // line is rejected and not read past.
        if (i + extra >= s.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        constexpr std::array<uint32_t, 4> minimum = {0, 0x80, 0x800, 0x10000};
        // The minimum is indexed by the number of continuation bytes: C0 AF decodes to 0x2F, which
        // is below 0x80 and so is refused as a two-byte form.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Yields one cell more than there are tabs, so empty cells keep their place and a trailing tab
// gives an empty last cell. The cells are views into the line and last only as long as its text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Runs after the split, so an escaped tab cannot divide a cell. One pass from left to right makes
// two backslashes followed by n a backslash and the letter n, not a newline. On failure out holds
// the part decoded so far.
bool Unescape(std::string_view cell, std::string* out, std::string* why) {
    out->clear();
    out->reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            out->push_back(cell[i]);
            continue;
        }
        if (i + 1 == cell.size()) {
            *why = "a cell ends in a lone backslash";
            return false;
        }
        const char next = cell[++i];
        switch (next) {
            case 't':
                out->push_back('\t');
                break;
            case 'n':
                out->push_back('\n');
                break;
            case '\\':
                out->push_back('\\');
                break;
            default:
                *why = std::string("unknown escape \\") + next;
                return false;
        }
    }
    return true;
}

// A text id: a whole number from 1 up, in plain decimal digits.
bool ParseId(std::string_view cell, long long* id) {
    // Nine digits, at most 999999999, fit a long long and are exact as a double, which is the key
    // type of the table. Refusing a leading 0 excludes zero and also 007, so each id has just one
    // spelling.
    if (cell.empty() || cell.size() > 9 || cell.front() == '0') {
        return false;
    }
    for (char c : cell) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), *id);
    return ec == std::errc() && end == cell.data() + cell.size();
}

std::string LineError(size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

}  // namespace

// Builds the table in a local map and moves it to rows only at the end, so rows is untouched on
// failure. The error pointer may be null, rows may not. Rows may come in any order, since the maps
// sort them by id.
bool LanguageTable::Parse(std::string_view text, std::map<double, Class_LanguageTable>* rows,
                          std::string* error) {
    auto fail = [&](std::string message) {
        if (error) {
            *error = std::move(message);
        }
        return false;
    };
    // A byte order mark would otherwise become part of the first header cell and make the header
    // comparison fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::map<double, Class_LanguageTable> parsed;
    std::map<long long, size_t> lineOfId;
    size_t lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        // After a final newline pos equals the text size and the loop ends, so a closing newline
        // does not count as an empty line; a second one does.
        pos = last ? text.size() : end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!IsValidUtf8(line)) {
            return fail(LineError(lineNo, "not UTF-8 text"));
        }
        const auto cells = SplitTabs(line);
        if (lineNo == 1) {
            // The size is compared first because std::equal reads as many header names as there
            // are cells.
            if (cells.size() != kHeader.size() ||
                !std::equal(cells.begin(), cells.end(), kHeader.begin())) {
                return fail(LineError(lineNo, "the header is not the nine column names"));
            }
            continue;
        }
        if (line.empty()) {
            return fail(LineError(lineNo, "empty line"));
        }
        if (cells.size() != kHeader.size()) {
            return fail(LineError(lineNo, std::to_string(cells.size()) + " cells instead of " +
                                              std::to_string(kHeader.size())));
        }
        long long id = 0;
        if (!ParseId(cells[0], &id)) {
            return fail(LineError(lineNo, "bad id \"" + std::string(cells[0]) + "\""));
        }
        if (auto seen = lineOfId.find(id); seen != lineOfId.end()) {
            return fail(LineError(lineNo, "id " + std::to_string(id) + " repeats the row of line " +
                                              std::to_string(seen->second)));
        }
        lineOfId.emplace(id, lineNo);
        Class_LanguageTable row;
        row.LanguageID = static_cast<double>(id);
        // Must follow the order of kHeader after its first name: cell c + 1 is unescaped into
        // columns[c].
        std::array<std::string*, 8> columns = {&row.CN,      &row.TW,      &row.EN,
                                               &row.VN_TEST, &row.RU_TEST, &row.ES_TEST,
                                               &row.KR_TEST, &row.ID};
        for (size_t c = 0; c < columns.size(); ++c) {
            std::string why;
            if (!Unescape(cells[c + 1], columns[c], &why)) {
                return fail(LineError(lineNo, std::string(kHeader[c + 1]) + ": " + why));
            }
        }
        parsed.emplace(row.LanguageID, std::move(row));
    }
    if (lineNo == 0) {
        return fail("line 1: the file is empty");
    }
    if (parsed.empty()) {
        return fail(LineError(lineNo, "no rows after the header"));
    }
    // Ids run from 1 without gaps: the first id whose row is absent is reported with the
    // line where it should have been.
    long long expected = 1;
    for (const auto& [id, line] : lineOfId) {
        if (id != expected) {
            return fail(LineError(line, "id " + std::to_string(expected) +
                                            " is missing (this line holds id " +
                                            std::to_string(id) + ")"));
        }
        ++expected;
    }
    *rows = std::move(parsed);
    return true;
}

// Reads and parses without the lock and takes it only to install the result, so a failed load
// leaves the current table in place.
bool LanguageTable::LoadFromFile(const std::string& path, std::string* error) {
    std::string text;
    std::string why;
    if (!Files::ReadFile(path, &text, &why)) {
        if (error) {
            *error = why;
        }
        return false;
    }
    std::map<double, Class_LanguageTable> rows;
    if (!Parse(text, &rows, &why)) {
        if (error) {
            *error = path + ", " + why;
        }
        return false;
    }
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.rows = std::move(rows);
    state.loaded = true;
    // A new table may lack other ids, so each gap is to be logged afresh.
    state.reportedMissing.clear();
    return true;
}

std::string LanguageTable::DefaultPath() {
    return AssetPath("config/languages.tsv");
}

// Loads the default file on first use. The lock is released before LoadFromFile, which takes the
// same mutex. After a failure the map stays empty until a later LoadFromFile succeeds. The result
// refers to the shared map itself, so references to its rows do not outlast the next load.
const std::map<double, Class_LanguageTable>& LanguageTable::list() {
    State& state = Shared();
    {
        std::lock_guard lock(state.mutex);
        if (state.loaded) {
            return state.rows;
        }
    }
    std::string error;
    const std::string path = DefaultPath();
    if (!LoadFromFile(path, &error)) {
        spdlog::error("language table: {}; the game shows no texts", error);
        std::lock_guard lock(state.mutex);
        state.loaded = true;
    }
    return state.rows;
}

// Ids are compared exactly: 12.0 finds row 12, 12.5 finds none. A missing id gives an empty
// string, and an empty cell is returned as it is, without falling back to English.
std::string LanguageTable::GetText(double id, int32_t language) {
    const auto& rows = list();
    const auto it = rows.find(id);
    if (it == rows.end()) {
        State& state = Shared();
        std::lock_guard lock(state.mutex);
        if (state.reportedMissing.insert(id).second) {
            spdlog::error("language table: no text with id {}", id);
        }
        return {};
    }
    const Class_LanguageTable& row = it->second;
    switch (static_cast<Language>(language)) {
        case Language::CN:
            return row.CN;
        case Language::TW:
            return row.TW;
        case Language::VN_TEST:
            return row.VN_TEST;
        case Language::RU_TEST:
            return row.RU_TEST;
        case Language::ES_TEST:
            return row.ES_TEST;
        case Language::KR_TEST:
            return row.KR_TEST;
        case Language::ID:
            return row.ID;
        case Language::EN:
        // Values outside the enum's cases land here too, so an unknown language number reads the
        // English column.
        default:
            return row.EN;
    }
}

// Tags are compared whole and with their case, not by prefix: zh-Hans-SG gives CN, while
// zh-Hans-US is in neither list and gives EN.
int32_t LanguageForLocaleTag(std::string_view tag) {
    static constexpr std::array<std::string_view, 6> simplified = {
        "zh", "zh-Hans", "zh-Hans-CN", "zh-Hans-HK", "zh-Hans-MO", "zh-Hans-SG"};
    static constexpr std::array<std::string_view, 5> traditional = {
        "zh-Hant", "zh-Hant-CN", "zh-Hant-HK", "zh-Hant-MO", "zh-Hant-TW"};
    for (auto t : simplified) {
        if (tag == t) {
            return static_cast<int32_t>(Language::CN);
        }
    }
    for (auto t : traditional) {
        if (tag == t) {
            return static_cast<int32_t>(Language::TW);
        }
    }
    if (tag == "id" || tag == "id-ID") {
        return static_cast<int32_t>(Language::ID);
    }
    // Korean tags keep the record default, which is English, like every other tag.
    return static_cast<int32_t>(Language::EN);
}

void SetSystemLocaleTag(std::string tag) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.localeTag = std::move(tag);
}

// Returns a copy made under the lock, so the caller's string is not affected by a later
// SetSystemLocaleTag.
std::string GetSystemLanguage_STCN() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.localeTag;
}

std::string GetSystemLanguage() {
    const std::string tag = GetSystemLanguage_STCN();
    // Cuts at the first hyphen or underscore, so pt-BR and pt_BR both give pt and then Portuguese.
    // Without a separator the whole tag is kept.
    const std::string primary = tag.substr(0, tag.find_first_of("-_"));
    static const std::map<std::string, std::string, std::less<>> names = {
        {"zh", "Chinese"},  {"en", "English"}, {"vi", "Vietnamese"}, {"ru", "Russian"},
        {"es", "Spanish"},  {"ko", "Korean"},  {"id", "Indonesian"}, {"in", "Indonesian"},
        {"ja", "Japanese"}, {"fr", "French"},  {"de", "German"},     {"pt", "Portuguese"},
        {"it", "Italian"},  {"th", "Thai"},    {"ar", "Arabic"},     {"tr", "Turkish"},
        {"hi", "Hindi"},    {"ms", "Malay"},   {"pl", "Polish"},     {"nl", "Dutch"},
    };
    const auto it = names.find(primary);
    // A code outside the map is returned unchanged, such as sv for sv-SE, and a tag that was not
    // set gives an empty string.
    return it != names.end() ? it->second : primary;
}

}  // namespace tw

// The language table file. Whatever text it holds, reading it ends in a table
// or in an error that names a line; a table that is read becomes the game's
// table and every text comes back from its own cell, in every language (English
// for a language outside the table), whole UTF-8 characters when cut to a width.
//
// Input: the file's text.

#include <fstream>

#include "FuzzSupport.h"
#include "data/LanguageTable.h"
#include "data/Tool.h"

using namespace tw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

namespace {

bool WholeUtf8Prefix(const std::string& prefix, const std::string& text) {
    if (text.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    // The next byte of text, if any, starts a character.
    return prefix.size() == text.size() ||
           (static_cast<unsigned char>(text[prefix.size()]) & 0xC0) != 0x80;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<double, Class_LanguageTable> rows;
    std::string error;
    if (!LanguageTable::Parse(text, &rows, &error)) {
        fuzz::Check(error.rfind("line ", 0) == 0, "a refused table names no line");
        return 0;
    }
    fuzz::Check(!rows.empty(), "a table without rows was read");

    const std::string path = (fuzz::TempFolder() / "languages.tsv").string();
    std::ofstream(path, std::ios::binary) << text;
    fuzz::Check(LanguageTable::LoadFromFile(path, &error), "a table that parses does not load");

    const auto column = [](const Class_LanguageTable& row, int32_t language) -> const std::string& {
        switch (language) {
            case 0:
                return row.CN;
            case 2:
                return row.TW;
            case 3:
                return row.VN_TEST;
            case 4:
                return row.RU_TEST;
            case 5:
                return row.ES_TEST;
            case 6:
                return row.KR_TEST;
            case 7:
                return row.ID;
            default:
                return row.EN;
        }
    };
    const auto measure = [](std::string_view s) { return static_cast<float>(s.size()); };
    for (const auto& [id, row] : rows) {
        for (int32_t language : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 1 << 30}) {
            const std::string shown = LanguageTable::GetText(id, language);
            fuzz::Check(shown == column(row, language), "a text does not come from its cell");
        }
        const std::string cut = Tool::StripLength(row.EN, 7, measure);
        fuzz::Check(cut.size() <= 7 && WholeUtf8Prefix(cut, row.EN),
                    "a text cut to a width is not a prefix of whole characters");
        Tool::StringEllipsis(row.CN, 9, "...", measure);
    }
    fuzz::Check(LanguageTable::GetText(static_cast<double>(rows.size()) + 1, 1).empty(),
                "an id past the table has a text");
    return 0;
}

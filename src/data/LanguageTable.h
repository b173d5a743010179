#pragma once
// The language table: every text the game shows, by numeric id, in eight language
// columns. The table is data (assets/config/languages.tsv), read once before first use.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tw {

enum class Language : int32_t {
    CN = 0,
    EN = 1,
    TW = 2,
    VN_TEST = 3,
    RU_TEST = 4,
    ES_TEST = 5,
    KR_TEST = 6,
    ID = 7,
};

/// One row of the table: a text id and the same text in each language.
struct Class_LanguageTable {
    double LanguageID = 0;
    std::string CN;
    std::string TW;
    std::string EN;
    std::string VN_TEST;
    std::string RU_TEST;
    std::string ES_TEST;
    std::string KR_TEST;
    std::string ID;
};

class LanguageTable {
public:
    /// The rows by id. The first call loads the table file from the asset folder when no
    /// table was loaded yet; a file that fails to load is logged and leaves the table empty.
    static const std::map<double, Class_LanguageTable>& list();

    /// The text of id in the column of language: CN, TW and the five others by their own
    /// column, EN for EN and for any value outside the enum. Empty cells come back empty.
    /// An id without a row logs an error (once per id) and gives "".
    static std::string GetText(double id, int32_t language);

    /// Reads a table file and, when it is well formed, makes it the table. On failure the
    /// current table stays and error names the offending line.
    static bool LoadFromFile(const std::string& path, std::string* error);

    /// Parses table text (the file format) into rows without touching the loaded table.
    static bool Parse(std::string_view text, std::map<double, Class_LanguageTable>* rows,
                      std::string* error);

    /// The table file of the game: "config/languages.tsv" below the asset folder.
    static std::string DefaultPath();
};

/// The language a new player record starts with for a device locale tag (exact and
/// case-sensitive; Korean tags keep the record default, EN).
int32_t LanguageForLocaleTag(std::string_view tag);

/// The platform layer tells the game the device locale tag ("zh-Hant-TW") here.
void SetSystemLocaleTag(std::string tag);

/// The device locale as a language tag, as set by the platform layer ("" when unset).
std::string GetSystemLanguage_STCN();

/// The device locale's language name in English ("Chinese", "English"); "" when unset.
std::string GetSystemLanguage();

}  // namespace tw

/*
 * Exercises the table of the game's texts in three ways: the shipped file loaded by its usual
 * path, small texts and files written by the tests, and a first access in a process that has
 * loaded nothing. A loaded table is shared by the whole process, so one suite loads it once and
 * only reads it, while the test that loads its own file puts the game's table back at the end. The
 * remaining tests cover how the assets folder is chosen and how a device's locale tag is turned
 * into a language number. The folder and the tag are process-wide as well, so the tests that set
 * them clear them again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include "data/Assets.h"
#include "data/LanguageTable.h"

namespace tw {
namespace {

const std::string kHeader = "LanguageID\tCN\tTW\tEN\tVN_TEST\tRU_TEST\tES_TEST\tKR_TEST\tID\n";

// Builds a well-formed row whose eight texts all differ, so that reading the wrong column shows.
// Row(2, "two") starts with 2, two0, two1 and ends in two7; two0 is the CN cell and two1 the TW
// cell.
std::string Row(int id, const std::string& text) {
    std::string line = std::to_string(id);
    for (int c = 0; c < 8; ++c) {
        line += "\t" + text + std::to_string(c);
    }
    return line + "\n";
}

// The order must match kColumns, because the tests use one index both to pick a cell here and to
// name its column in a failure message.
std::vector<std::string> Cells(const Class_LanguageTable& row) {
    return {row.CN, row.TW, row.EN, row.VN_TEST, row.RU_TEST, row.ES_TEST, row.KR_TEST, row.ID};
}

const char* const kColumns[] = {"CN", "TW", "EN", "VN_TEST", "RU_TEST", "ES_TEST", "KR_TEST", "ID"};

// The game's own table file, loaded by the game's path.
class LanguageTableFile : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one, so the tests that follow
    // must leave the loaded table as they found it.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(LanguageTable::LoadFromFile(LanguageTable::DefaultPath(), &error)) << error;
    }
};

TEST_F(LanguageTableFile, HoldsIdsOneTo345WithoutGaps) {
    const auto& rows = LanguageTable::list();
    ASSERT_EQ(rows.size(), 345u);
    // A counter beside the walk proves there are no gaps: with 345 rows, ids that start at 1 and
    // rise by one must end at 345. It is a double because the ids are.
    double expected = 1;
    for (const auto& [id, row] : rows) {
        EXPECT_EQ(id, expected);
        EXPECT_EQ(row.LanguageID, id);
        ++expected;
    }
}

// An empty cell shows nothing at all where the player expects a word.
TEST_F(LanguageTableFile, NoCellIsEmpty) {
    for (const auto& [id, row] : LanguageTable::list()) {
        const auto cells = Cells(row);
        for (size_t c = 0; c < cells.size(); ++c) {
            EXPECT_FALSE(cells[c].empty()) << "id " << id << " column " << kColumns[c];
        }
    }
}

// Markers of an unfinished translation ("-TEST", "TODO", ...) never reach a player; the
// language names, the drop-down's captions, are each language's own name in every column.
TEST_F(LanguageTableFile, NoTextCarriesAMarkerAndEveryLanguageHasItsOwnName) {
    for (const auto& [id, row] : LanguageTable::list()) {
        const auto cells = Cells(row);
        for (size_t c = 0; c < cells.size(); ++c) {
            // The search is case-sensitive and matches inside words, so a real text containing
            // "TEST" in capitals would fail too.
            for (const char* marker : {"TEST", "TODO", "FIXME", "XXX", "???"}) {
                EXPECT_EQ(cells[c].find(marker), std::string::npos)
                    << "id " << id << " column " << kColumns[c] << ": \"" << cells[c] << "\"";
            }
        }
    }
    const std::map<double, std::string> ownNames = {
        {255, "简体中文"},   {256, "繁體中文"}, {257, "English"}, {258, "한국어"},
        {339, "Tiếng Việt"}, {340, "Русский"},  {341, "Español"}, {342, "Bahasa Indonesia"},
    };
    for (const auto& [id, name] : ownNames) {
        // The names must not depend on the language in use, so each of the eight numbers 0 to 7 is
        // asked for the same id.
        for (int32_t language = 0; language < 8; ++language) {
            // Traditional Chinese writes the simplified one's name in its own script.
            const bool traditional = id == 255 && language == static_cast<int32_t>(Language::TW);
            EXPECT_EQ(LanguageTable::GetText(id, language), traditional ? "簡體中文" : name)
                << "id " << id << " language " << language;
        }
    }
}

TEST_F(LanguageTableFile, InterfaceRowsHoldTheirTexts) {
    struct Case {
        double id;
        int32_t language;
        const char* text;
    };
    // Plain numbers instead of Language constants pin the numbering itself. It differs from the
    // column order of the file: 1 gives English ("Jump" for id 343) and 2 gives Traditional
    // Chinese ("複製" for id 344), although TW stands before EN in the header.
    const Case cases[] = {
        {1, 0, "关卡"},        {1, 6, "레벨"},
        {258, 0, "한국어"},    {258, 2, "한국어"},
        {263, 6, "켜기"},      {322, 3, "Xác nhận"},
        {331, 4, "Tinkerwit"}, {332, 7, "Pucklenook"},
        {338, 2, "開始"},      {342, 5, "Bahasa Indonesia"},
        {343, 1, "Jump"},      {344, 2, "複製"},
        {345, 1, "NO ADS"},    {345, 0, "去广告"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageTable::GetText(c.id, c.language), c.text)
            << "id " << c.id << " language " << c.language;
    }
}

TEST_F(LanguageTableFile, GetTextPicksTheColumnOfTheLanguage) {
    struct Case {
        double id;
        int32_t language;
        const char* text;
    };
    // Numbers outside 0 to 7 fall back to the English column: 9 and -1 both give "Start Playing"
    // for id 2, and 1000 gives "Congratulations!" for id 254.
    const Case cases[] = {
        {2, static_cast<int32_t>(Language::CN), "开始游戏"},
        {2, static_cast<int32_t>(Language::EN), "Start Playing"},
        {2, static_cast<int32_t>(Language::TW), "開始遊戲"},
        {2, static_cast<int32_t>(Language::VN_TEST), "Bắt đầu cuộc chơi"},
        {2, static_cast<int32_t>(Language::RU_TEST), "Начать играть"},
        {2, static_cast<int32_t>(Language::ES_TEST), "Empezar a jugar"},
        {2, static_cast<int32_t>(Language::KR_TEST), "플레이 시작"},
        {2, static_cast<int32_t>(Language::ID), "Mulai Bermain"},
        {2, 9, "Start Playing"},
        {2, -1, "Start Playing"},
        {254, 1000, "Congratulations!"},
        {251, static_cast<int32_t>(Language::RU_TEST),
         "Потряси телефон, чтобы выпало случайное число."},
        {251, 9, "Shake your mobile phone to get a random number."},
        {343, static_cast<int32_t>(Language::ID), "Lompat"},
        {343, static_cast<int32_t>(Language::TW), "跳"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageTable::GetText(c.id, c.language), c.text)
            << "id " << c.id << " language " << c.language;
    }
}

TEST_F(LanguageTableFile, UnknownIdGivesEmptyText) {
    // The ids asked for lie just below and just above the range 1 to 345. Id 346 is asked twice
    // because the first miss must not change what the second one returns.
    EXPECT_EQ(LanguageTable::GetText(0, 1), "");
    EXPECT_EQ(LanguageTable::GetText(346, 0), "");
    EXPECT_EQ(LanguageTable::GetText(346, 0), "");
    // An id between two rows is not rounded to a neighbour, although row 12 exists.
    EXPECT_EQ(LanguageTable::GetText(12.5, 2), "");
}

TEST_F(LanguageTableFile, UnknownIdIsLoggedOncePerId) {
    // The ring buffer keeps the last 16 lines in memory, more than the four lookups below could
    // log at one line each.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    // Two lookups of 9001 in different languages give a single line, so the id alone decides
    // whether a miss is reported again. Id 1 exists and adds none, which leaves two lines. No
    // other test here asks for 9001 or 9002; an id reported earlier would give no line now.
    LanguageTable::GetText(9001, 0);
    LanguageTable::GetText(9001, 1);
    LanguageTable::GetText(9002, 1);
    LanguageTable::GetText(1, 1);
    // The old logger goes back before any check, because a failing ASSERT leaves the test at once
    // and would otherwise keep the capture installed for later tests.
    spdlog::set_default_logger(previous);
    const auto lines = sink->last_formatted();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("no text with id 9001"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no text with id 9002"), std::string::npos) << lines[1];
}

// These run in a fresh process, so the table has not been loaded yet.
TEST(LanguageTableFirstUse, LoadsTheGameTableByItself) {
    // The "threadsafe" style runs the test binary anew for the child, whereas a merely forked
    // child would inherit a table loaded by an earlier test. gtest restores its flags after each
    // test, so the next one sets this again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks made in the child do not reach the parent's results, so the outcome travels as the
    // exit code: 0 when the first access found all 345 rows, 1 otherwise.
    EXPECT_EXIT(
        {
            const bool ok =
                LanguageTable::list().size() == 345 && LanguageTable::GetText(7, 2) == "歡迎";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LanguageTableFirstUse, MissingTableFileLeavesNoTextsAndNoCrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The folder is changed before the first access and only inside the child, so the parent still
    // finds the game's file. A crash would end the child by a signal and fail the check for exit
    // code 0.
    EXPECT_EXIT(
        {
            SetAssetsFolder("/nonexistent/assets");
            const bool ok = LanguageTable::list().empty() && LanguageTable::GetText(2, 1).empty();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Malformed files are rejected with the line that is wrong, and a rejected file leaves
// the loaded table as it was.
class LanguageTableParse : public ::testing::Test {
protected:
    // The process id in the name keeps test binaries running at the same time out of each other's
    // folders.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tw_language_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Binary mode writes the bytes as given, line ends included. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before its path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
};

TEST_F(LanguageTableParse, ReadsEscapesAndCrLfLines) {
    // A doubled backslash in these literals is a single one in the text, so the first cell holds a
    // backslash and a t, while the plain \t separates cells. Row 1 ends in CR LF and its last cell
    // is empty: a carriage return left on the line would show up in ID. Parse accepts empty cells;
    // only the check on the game's own file forbids them.
    const std::string text = kHeader +
                             "1\ta\\tb\tc\\nd\te\\\\f\t\t\t\t\t\r\n"
                             "2\tx\ty\tz\t\t\t\t\t\n";
    std::map<double, Class_LanguageTable> rows;
    std::string error;
    ASSERT_TRUE(LanguageTable::Parse(text, &rows, &error)) << error;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].CN, "a\tb");
    EXPECT_EQ(rows[1].TW, "c\nd");
    EXPECT_EQ(rows[1].EN, "e\\f");
    EXPECT_EQ(rows[1].ID, "");
    EXPECT_EQ(rows[2].EN, "z");
}

TEST_F(LanguageTableParse, MalformedFilesNameTheLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"too few cells", kHeader + Row(1, "a") + "2\tb\tc\n", "line 3: 3 cells instead of 9"},
        {"too many cells", kHeader + Row(1, "a") + Row(2, "b").insert(2, "x\t"),
         "line 3: 10 cells instead of 9"},
        {"repeated id", kHeader + Row(1, "a") + Row(2, "b") + Row(1, "c"),
         "line 4: id 1 repeats the row of line 2"},
        {"missing id", kHeader + Row(1, "a") + Row(3, "c") + Row(4, "d"),
         "line 3: id 2 is missing (this line holds id 3)"},
        {"ids not from one", kHeader + Row(2, "a"),
         "line 2: id 1 is missing (this line holds id 2)"},
        {"word as id", kHeader + Row(1, "a") + "x" + Row(2, "b"), "line 3: bad id \"x2\""},
        {"fraction as id", kHeader + "1.5\ta\tb\tc\td\te\tf\tg\th\n", "line 2: bad id \"1.5\""},
        {"zero id", kHeader + Row(0, "a"), "line 2: bad id \"0\""},
        {"negative id", kHeader + Row(-4, "a"), "line 2: bad id \"-4\""},
        {"unknown escape", kHeader + "1\ta\\qb\tc\td\te\tf\tg\th\ti\n",
         "line 2: CN: unknown escape \\q"},
        {"lone backslash", kHeader + "1\ta\tb\tc\\\td\te\tf\tg\th\n",
         "line 2: EN: a cell ends in a lone backslash"},
        {"blank line", kHeader + Row(1, "a") + "\n" + Row(2, "b"), "line 3: empty line"},
        {"wrong header",
         "LanguageID\tCN\tEN\tTW\tVN_TEST\tRU_TEST\tES_TEST\tKR_TEST\tID\n" + Row(1, "a"),
         "line 1: the header is not the nine column names"},
        {"no rows", kHeader, "line 1: no rows after the header"},
        {"empty file", "", "line 1: the file is empty"},
        {"cut UTF-8", kHeader + Row(1, "a") + "2\t\xE5\x85\tb\tc\td\te\tf\tg\th\n",
         "line 3: not UTF-8 text"},
        {"binary noise", kHeader + "\xFF\xFE\x00\x01\n", "line 2: not UTF-8 text"},
    };
    for (const auto& c : cases) {
        // A new map for each case shows that a rejected text hands back no rows, even where the
        // lines before the fault were good.
        std::map<double, Class_LanguageTable> rows;
        std::string error;
        EXPECT_FALSE(LanguageTable::Parse(c.text, &rows, &error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_TRUE(rows.empty()) << c.what;
    }
}

TEST_F(LanguageTableParse, RejectedFileKeepsTheLoadedTable) {
    const std::string good = Write("good.tsv", kHeader + Row(1, "one") + Row(2, "two"));
    const std::string bad = Write("bad.tsv", kHeader + Row(1, "one") + Row(1, "again"));
    std::string error;
    ASSERT_TRUE(LanguageTable::LoadFromFile(good, &error)) << error;
    EXPECT_FALSE(LanguageTable::LoadFromFile(bad, &error));
    EXPECT_NE(error.find("bad.tsv"), std::string::npos) << error;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    // A file that cannot be opened counts as rejected too and leaves the two good rows in place.
    EXPECT_FALSE(LanguageTable::LoadFromFile((dir / "absent.tsv").string(), &error));
    EXPECT_EQ(LanguageTable::list().size(), 2u);
    EXPECT_EQ(LanguageTable::GetText(2, static_cast<int32_t>(Language::TW)), "two1");

    // Without this reload, later tests in the same process would look up the game's ids in a table
    // of two rows.
    ASSERT_TRUE(LanguageTable::LoadFromFile(LanguageTable::DefaultPath(), &error)) << error;
}

TEST(LanguageAssets, FolderFollowsTheOverrideThenTheEnvironment) {
    SetAssetsFolder("/somewhere/else");
    EXPECT_EQ(AssetsFolder(), "/somewhere/else");
    EXPECT_EQ(AssetPath("config/languages.tsv"), "/somewhere/else/config/languages.tsv");
    // Clearing the override also keeps the made-up folder from reaching later tests that load the
    // game's file.
    SetAssetsFolder("");
    EXPECT_TRUE(std::filesystem::exists(AssetPath("config/languages.tsv"))) << AssetsFolder();
}

TEST(LanguageLocale, TagsChooseTheFirstLanguage) {
    struct Case {
        const char* tag;
        Language language;
    };
    // Tags match exactly, including case: "ZH", "zh_Hant_TW" and a tag with a trailing space all
    // fall back to English. For Chinese the script decides and not the region, so "zh-Hant-CN" is
    // Traditional, and "zh-TW", which names no script, gives English. Korean, Vietnamese and
    // Russian have columns in the table, yet their tags start in English.
    const Case cases[] = {
        {"zh", Language::CN},          {"zh-Hans", Language::CN},
        {"zh-Hans-CN", Language::CN},  {"zh-Hans-HK", Language::CN},
        {"zh-Hans-MO", Language::CN},  {"zh-Hans-SG", Language::CN},
        {"zh-Hant", Language::TW},     {"zh-Hant-CN", Language::TW},
        {"zh-Hant-HK", Language::TW},  {"zh-Hant-MO", Language::TW},
        {"zh-Hant-TW", Language::TW},  {"id", Language::ID},
        {"id-ID", Language::ID},       {"ko", Language::EN},
        {"ko-KR", Language::EN},       {"en-CN", Language::EN},
        {"en-US", Language::EN},       {"", Language::EN},
        {"ZH", Language::EN},          {"zh-hant-tw", Language::EN},
        {"zh-TW", Language::EN},       {"zh_Hant_TW", Language::EN},
        {"zh-Hant-TW ", Language::EN}, {"ID", Language::EN},
        {"English", Language::EN},     {"ChineseSimplified", Language::EN},
        {"vi-VN", Language::EN},       {"ru-RU", Language::EN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageForLocaleTag(c.tag), static_cast<int32_t>(c.language)) << c.tag;
    }
}

TEST(LanguageLocale, SystemLanguageComesFromTheTagTheDeviceGave) {
    SetSystemLocaleTag("zh-Hant-TW");
    EXPECT_EQ(GetSystemLanguage_STCN(), "zh-Hant-TW");
    // The name does not tell the two Chinese scripts apart. Only the full tag does, which is why
    // the language number, here 2 for TW, is taken from it.
    EXPECT_EQ(GetSystemLanguage(), "Chinese");
    EXPECT_EQ(LanguageForLocaleTag(GetSystemLanguage_STCN()), 2);
    SetSystemLocaleTag("id-ID");
    EXPECT_EQ(GetSystemLanguage(), "Indonesian");
    SetSystemLocaleTag("");
    EXPECT_EQ(GetSystemLanguage_STCN(), "");
    EXPECT_EQ(GetSystemLanguage(), "");
}

}  // namespace
}  // namespace tw

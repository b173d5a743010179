// The script player in-process: numbers, words and quotes, comments, positions,
// paths with #N, frame counts that cost no memory, and a randomized run over
// hostile lines (fixed seed, so every run sees the same lines).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace {

using tw::Element;
using tw::ScriptPlayer;
using tw::Vec2;

// Runs SplitScriptLine and folds its result into one list that tests can compare. A refused line
// becomes the single word "<error>", so a line that fails by surprise shows up as a plain mismatch
// instead of as an empty list, which is also the right answer for a blank or comment line. Tests
// that need the reason pass a string for it.
std::vector<std::string> Split(const std::string& line, std::string* error = nullptr) {
    std::vector<std::string> words;
    std::string why;
    bool ok = tw::SplitScriptLine(line, &words, &why);
    // The caller's string is overwritten on success too, so one string can serve several calls
    // without keeping the message of an earlier failure.
    if (error)
        *error = ok ? "" : why;
    if (!ok)
        words = {"<error>"};
    return words;
}

using Words = std::vector<std::string>;

// Both tables go through ParseNumber, which must take the whole text or nothing: a sign, digits on
// at least one side of the point, and a complete exponent if there is one.
TEST(ScriptNumbers, AcceptPlainDecimalAndExponentForms) {
    struct Case {
        const char* text;
        double value;
    } good[] = {{"0", 0},         {"12", 12},      {"-3", -3},   {"+3", 3},    {"1.5", 1.5},
                {".5", 0.5},      {"2.", 2},       {"1e2", 100}, {"1E2", 100}, {"1e+2", 100},
                {"-1e-2", -0.01}, {"0.25e1", 2.5}, {"-0", 0}};
    for (auto& c : good) {
        // No good case has the value -99, so a parse that returned true without writing its result
        // would fail the comparison below.
        double v = -99;
        EXPECT_TRUE(tw::ParseNumber(c.text, &v)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    // Besides broken syntax this holds text that C parsing functions can accept: hex, infinities,
    // nan and a leading space. "1e400" is too large for a double and "1e-400" too small, and both
    // are refused rather than turned into infinity or zero.
    const char* bad[] = {"",      "-",      "+",      ".",   "e5",  "1e", "1e+", "1.2.3",
                         "0x10",  "inf",    "-inf",   "nan", "NaN", " 1", "1 ",  "1,2",
                         "1e400", "-1e400", "1e-400", "--1", "+-1", "1f", "١",   "1_0"};
    for (const char* text : bad) {
        double v = -99;
        EXPECT_FALSE(tw::ParseNumber(text, &v)) << text;
        // A refused text must leave the output as it was, so a caller's default survives a failed
        // parse.
        EXPECT_EQ(v, -99) << text;
    }
}

// The limit follows from 60 frames a second: 35791394 * 60 = 2147483640 still fits in a 32-bit
// int, while 35791395 * 60 = 2147483700 is past 2147483647.
TEST(ScriptNumbers, SecondsStayInsideTheFramesAnIntHolds) {
    double s;
    EXPECT_TRUE(tw::ParseScriptSeconds("0", &s));
    EXPECT_TRUE(tw::ParseScriptSeconds("35791394", &s));
    // This reads the value that the line above left in s, so it has to stay directly after that
    // parse.
    EXPECT_TRUE(std::llround(s * 60) <= tw::ScriptLimits::kMaxFrames);
    for (const char* text : {"-1", "-0.001", "35791395", "1e300", "nan", "inf", "x"})
        EXPECT_FALSE(tw::ParseScriptSeconds(text, &s)) << text;
}

// A "#" opens a comment only where a new word would begin, that is, at the start of the line or
// after whitespace.
TEST(ScriptWords, SplitOnWhitespaceAndEndAtAComment) {
    EXPECT_EQ(Split("frames 2"), (Words{"frames", "2"}));
    // The trailing "\r" counts as whitespace, so a script with Windows line ends yields the same
    // words as one without.
    EXPECT_EQ(Split("  tap\t1,2\r"), (Words{"tap", "1,2"}));
    EXPECT_EQ(Split("# a comment"), Words{});
    EXPECT_EQ(Split("   # indented comment"), Words{});
    EXPECT_EQ(Split("wait 1 # one second"), (Words{"wait", "1"}));
    EXPECT_EQ(Split("wait 1\t#tabbed"), (Words{"wait", "1"}));
    // Inside a word "#" is part of it.
    EXPECT_EQ(Split("click Content/Grid/#2"), (Words{"click", "Content/Grid/#2"}));
    // Both uses on one line: the "#" within "a#b" stays in the word, and the one after the space
    // ends the line.
    EXPECT_EQ(Split("dump a#b #c"), (Words{"dump", "a#b"}));
    EXPECT_EQ(Split(""), Words{});
}

// The scripts are raw strings, so the backslashes and quotes shown are exactly the bytes the
// splitter gets. The two escapes are \" and \\, and they work only between quotes.
TEST(ScriptWords, QuotesKeepSpacesAndHashesAndTakeTwoEscapes) {
    EXPECT_EQ(Split(R"(click "BG/Scroll View/Viewport/Content/item1")"),
              (Words{"click", "BG/Scroll View/Viewport/Content/item1"}));
    EXPECT_EQ(Split(R"(drag "@Content/Scroll View/x" 0,0)"),
              (Words{"drag", "@Content/Scroll View/x", "0,0"}));
    EXPECT_EQ(Split(R"(dump "a b/c")"), (Words{"dump", "a b/c"}));
    EXPECT_EQ(Split(R"(dump "#0/x")"), (Words{"dump", "#0/x"}));
    EXPECT_EQ(Split(R"(dump "say \"hi\"" "back\\slash")"),
              (Words{"dump", "say \"hi\"", "back\\slash"}));
    // Quoted and plain parts of one word join, as in a shell.
    EXPECT_EQ(Split(R"(tap @"Scroll View/x"+1,2)"), (Words{"tap", "@Scroll View/x+1,2"}));
    // An empty pair of quotes still makes a word. Dropping it would leave the command one argument
    // short.
    EXPECT_EQ(Split(R"(dump "")"), (Words{"dump", ""}));
    // Outside quotes a backslash is an ordinary character.
    EXPECT_EQ(Split(R"(dump a\b)"), (Words{"dump", "a\\b"}));
}

// Each call must fail, and the reason is matched by a fragment, so the rest of the message may
// change freely.
TEST(ScriptWords, AnUnterminatedQuoteOrAnUnknownEscapeIsAnError) {
    std::string why;
    Split(R"(dump "a b)", &why);
    EXPECT_NE(why.find("unterminated quote"), std::string::npos) << why;
    // The backslash is the last byte of the line and has nothing to escape. That counts as a
    // missing closing quote, not as an unknown escape.
    Split(R"(dump "a\)", &why);
    EXPECT_NE(why.find("unterminated quote"), std::string::npos) << why;
    // In a raw string this is a backslash followed by the letter n, not a line break.
    Split(R"(dump "a\n")", &why);
    EXPECT_NE(why.find("unknown escape"), std::string::npos) << why;
    // A quote inside a comment is no quote.
    EXPECT_EQ(Split(R"(wait 1 # "open)", &why), (Words{"wait", "1"}));
}

// ScriptWord is the inverse of SplitScriptLine for one word. The list holds each kind of text that
// would be lost or changed without quoting: whitespace, a leading "#", a quote, a backslash and
// the empty word.
TEST(ScriptWords, ScriptWordWritesWhatSplitReadsBack) {
    for (std::string w : {"plain", "a b", "#0", "a#0", "q\"uote", "back\\slash", "", "\t"}) {
        EXPECT_EQ(Split("dump " + tw::ScriptWord(w)), (Words{"dump", w})) << w;
    }
    // Quotes are added only when needed. A "#" further inside the word needs none, since the
    // splitter keeps it there anyway.
    EXPECT_EQ(tw::ScriptWord("Content/Grid/#2"), "Content/Grid/#2");
    EXPECT_EQ(tw::ScriptWord("a b"), "\"a b\"");
}

/// A small tree: Scene/Content/{Scroll View/item1, imgPerspective, a+b/c1, 12, x+1,2,
/// Grid/{Element, #7, Element (inactive)/leaf}}.
class ScriptScene : public ::testing::Test {
protected:
    // Builds the tree afresh for each test. The order of the CreateChild calls matters as much as
    // the names, because "#N" counts children in that order: adding a child before another shifts
    // the numbers used in the tables below.
    void SetUp() override {
        root_ = engine_.Root()->CreateChild("Scene");
        Element* content = root_->CreateChild("Content");
        // Positions add up along the parents, so every expected value below Content starts from
        // 10,20. For example item1 at 1,2 is found at 11,22.
        content->SetLocalPosition({10, 20, 0});
        Element* scroll = content->CreateChild("Scroll View");
        scroll->CreateChild("item1")->SetLocalPosition({1, 2, 0});
        // The name ends in "e", so with "+1e+2" after it a careless parser could take the last
        // letter and the offset for an exponent.
        content->CreateChild("imgPerspective")->SetLocalPosition({100, -100, 0});
        // The "a+b" element keeps its default position, so c1 ends up at 10+5, 20+5 = 15,25.
        content->CreateChild("a+b")->CreateChild("c1")->SetLocalPosition({5, 5, 0});
        content->CreateChild("12")->SetLocalPosition({-7, 0, 0});
        // The whole ending "+1,2" of this name reads as an offset, so the element is reached only
        // when a real offset follows it, as in "x+1,2+0,0".
        content->CreateChild("x+1,2")->SetLocalPosition({0, 50, 0});
        // Grid is the sixth child of Content, which makes it "#5" from there.
        Element* grid = content->CreateChild("Grid");
        grid->CreateChild("Element")->SetLocalPosition({-1, 0, 0});  // #0
        grid->CreateChild("#7")->SetLocalPosition({-2, 0, 0});       // #1, named "#7"
        Element* off = grid->CreateChild("Element");                 // #2, inactive
        off->SetLocalPosition({-3, 0, 0});
        off->SetActive(false);
        off->CreateChild("leaf")->SetLocalPosition({0, -4, 0});
        // Script paths start at Scene, not at the engine's root, so "@Content" needs no "Scene/"
        // in front. The lambda reads root_ through this each time it is called.
        player_.SetResolver([this](const std::string& path) -> Element* {
            return tw::FindScriptPath(root_, path);
        });
    }

    /// The position, or "error: ..." for a bad one.
    std::string Pos(const std::string& text) {
        // Turns both outcomes of ParsePos into one string, so that the table can hold positions
        // and errors side by side.
        Vec2 p;
        std::string error;
        if (!player_.ParsePos(text, &p, &error))
            return "error: " + error;
        // %g prints six significant digits, which hides float rounding: -80 - 0.1 comes out as
        // -80.1. Two such numbers and a comma fit easily into 64 characters.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
        return buf;
    }

    // Members are destroyed in reverse order, so the player goes before the engine whose elements
    // its resolver looks up. root_ is a plain pointer into the engine's tree and is not deleted
    // here.
    tw::Engine engine_;
    Element* root_ = nullptr;
    ScriptPlayer player_;
};

// The hard part is telling an offset's "+" from one in an exponent, a sign or a name. In
// "1e+2,3+1e+1,-1" the parts are 100,3 and 10,-1, giving 110,2. For "@PATH" an ending is cut off
// as an offset only if it is a complete +DX,DY. So "@Content+1" stays a path as a whole and is
// reported as a missing element, with a hint on the form of an offset.
TEST_F(ScriptScene, PositionsTable) {
    struct Case {
        const char* text;
        // Errors may be given by their first part only, since the check compares no further than
        // this text goes.
        const char* want;  // "x,y", or the start of the error after "error: "
    } cases[] = {
        // Plain numbers, negative, exponents, signs.
        {"1,2", "1,2"},
        {"-1,-2", "-1,-2"},
        {"1.5,-0.25", "1.5,-0.25"},
        {"1e2,3", "100,3"},
        {"1e+2,3", "100,3"},
        {"-1e-1,2E1", "-0.1,20"},
        {"+1,2", "1,2"},
        {"1,+2", "1,2"},
        // With an offset.
        {"1,2+3,4", "4,6"},
        {"-1,-2+-3,4", "-4,2"},
        {"1e+2,3+1e+1,-1", "110,2"},
        {"1,+2+3,4", "4,6"},
        {"0,0+0.5,-0.5", "0.5,-0.5"},
        // @PATH with and without an offset.
        {"@Content", "10,20"},
        {"@Content+1,-1", "11,19"},
        {"@Content/Scroll View/item1", "11,22"},
        {"@Content/Scroll View/item1+10,10", "21,32"},
        // Paths that end in "e" take their offset apart from the name.
        {"@Content/imgPerspective", "110,-80"},
        {"@Content/imgPerspective+0,-100", "110,-180"},
        {"@Content/imgPerspective+1e2,0", "210,-80"},
        {"@Content/imgPerspective+1e+2,-1e-1", "210,-80.1"},
        // Paths holding "+" and digits.
        {"@Content/a+b/c1", "15,25"},
        {"@Content/a+b/c1+1,1", "16,26"},
        {"@Content/12", "3,20"},
        {"@Content/12+3,0", "6,20"},
        {"@Content/x+1,2", "error: no element 'Content/x'"},  // the ending is an offset
        {"@Content/x+1,2+0,0", "10,70"},
        // Paths with #N.
        {"@Content/Grid/#0", "9,20"},
        {"@Content/Grid/#1", "8,20"},
        {"@Content/Grid/#7", "8,20"},  // the child named "#7" (there is no child 7)
        {"@Content/Grid/#2", "7,20"},  // inactive children count
        {"@Content/Grid/#2/../#0+1,1", "10,21"},
        {"@Content/Grid/Element", "9,20"},
        // Bad ones.
        {"", "error: bad position ''"},
        {"1", "error: bad position '1'"},
        {"1;2", "error: bad position '1;2'"},
        {"1,2,3", "error: bad position '1,2,3'"},
        {"x,1", "error: bad position 'x,1'"},
        {"0x1,2", "error: bad position '0x1,2'"},
        {"nan,1", "error: bad position 'nan,1'"},
        {"inf,1", "error: bad position 'inf,1'"},
        {"1,2+", "error: bad offset in position '1,2+'"},
        {"1,2+3", "error: bad offset in position '1,2+3'"},
        {"1,2+3,x", "error: bad offset in position '1,2+3,x'"},
        {"1e7,0", "error: position '1e7,0' is out of range"},
        {"0,0+0,-1e300", "error: position '0,0+0,-1e300' is out of range"},
        {"1e400,0", "error: bad position '1e400,0'"},
        {"@Content+1e7,0", "error: position '@Content+1e7,0' is out of range"},
        {"@Nope", "error: no element 'Nope'"},
        {"@Content+1", "error: no element 'Content+1' (an offset is +DX,DY)"},
        {"@Content/Grid/#3", "error: no element 'Content/Grid/#3'"},
        {"@Content/Grid/#-1", "error: no element"},
        {"@Content/Grid/#01", "error: no element"},
        {"@Content/Grid/#", "error: no element"},
        {"@Content/Grid/#1x", "error: no element"},
        {"@Content/Grid/#99999999999999999999", "error: no element"},
    };
    for (auto& c : cases) {
        std::string got = Pos(c.text);
        // The result is cut to the length of the expected text before comparing, and the full
        // result is printed if they differ.
        EXPECT_EQ(got.substr(0, std::string(c.want).size()), c.want) << c.text << " -> " << got;
    }
}

// Compares pointers, so it proves which child was found even where two share a name, as the two
// called "Element" do. Looking up by name gives the first of them, and the second is reached by
// its number.
TEST_F(ScriptScene, HashSegmentsCountChildrenFromZeroInactiveIncluded) {
    Element* grid = tw::FindScriptPath(root_, "Content/Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#0"), grid->Child(0));
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#1"), grid->Child(1));
    // Numbers can follow one another: "#5" is Grid, the sixth child of Content, and "#2" is its
    // inactive third child.
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/#5/#2"), grid->Child(2));  // inactive
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#2/leaf"), grid->Child(2)->Child(0));
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#2/#0/.."), grid->Child(2));
    // "." and the empty segment between two slashes both stay at the current element.
    EXPECT_EQ(tw::FindScriptPath(root_, "./Content/./Grid//#0"), grid->Child(0));
    EXPECT_EQ(tw::FindScriptPath(root_, "#0/Grid"), grid);
    // Grid has three children, so its numbers run from 0 to 2 and the first one past the end gives
    // null.
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#3"), nullptr);
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#2/#1"), nullptr);
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#+1"), nullptr);
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/# 1"), nullptr);
    // These numbers are 2^32 and 2^64 + 1. Cut to 32 or 64 bits they would become 0 and 1, both
    // real children, so a parser that wrapped around would return an element instead of null.
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#4294967296"), nullptr);
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#18446744073709551617"), nullptr);
    // A name is matched first: "#7" is the child of that name.
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#7"), grid->Child(1));
    // After the rename "#1" is both the name of the third child and the number of the second, and
    // the name wins. "#2" matches no name, so it is still read as a number and leads to the same
    // third child.
    grid->Child(2)->SetName("#1");
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#1"), grid->Child(2));
    EXPECT_EQ(tw::FindScriptPath(root_, "Content/Grid/#2"), grid->Child(2));
    // Paths can climb above the element they start from, here from Scene to the engine's root.
    // Climbing past the root gives null.
    EXPECT_EQ(tw::FindScriptPath(root_, ".."), engine_.Root());
    EXPECT_EQ(tw::FindScriptPath(root_, "../../x"), nullptr);
}

// A frame command is kept as a count that Step lowers by one, so two billion frames need no list.
TEST_F(ScriptScene, HugeFrameCountsCostACounterAndPlayOneFrameAtATime) {
    std::string error;
    player_.LoadText("frames 2147483647\nwait 35791394\n", &error);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(player_.Step(engine_));
    // The count covers the current command only. The frames of the "wait" line are not in it,
    // since that line has not been reached.
    EXPECT_EQ(player_.PendingFrames(), 2147483647 - 5);
    EXPECT_FALSE(player_.failed());

    // Loading new text drops the unfinished two billion frames, so the loop below counts only the
    // steps of this script.
    player_.LoadText("frames 2\nwait 0.05\nframes 0\ntap 1,1\n", &error);
    int steps = 0;
    while (player_.Step(engine_)) ++steps;
    EXPECT_FALSE(player_.failed()) << player_.error();
    // The terms follow the lines of the script: 2 frames, then 0.05 s * 60 = 3 frames, none for
    // "frames 0", and 2 for the tap.
    EXPECT_EQ(steps, 2 + 3 + 0 + 2);
}

TEST_F(ScriptScene, BadLinesNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"frames 2147483648\n",
         "line 1: 'frames' wants a whole number of frames (0 to 2147483647)"},
        {"frames 1e300\n", "line 1: 'frames' wants a whole number"},
        {"frames -1\n", "line 1: 'frames' wants a whole number"},
        {"frames 1.5\n", "line 1: 'frames' wants a whole number"},
        {"frames nan\n", "line 1: 'frames' wants a whole number"},
        {"\n\nwait 1e300\n", "line 3: 'wait' wants seconds (0 to 35791394)"},
        {"wait -0.5\n", "line 1: 'wait' wants seconds"},
        {"wait inf\n", "line 1: 'wait' wants seconds"},
        {"wait 35791395\n", "line 1: 'wait' wants seconds"},
        {"accel nan nan nan\n", "line 1: 'accel' wants three numbers"},
        {"gyro 0 0 1e300\n", "line 1: 'gyro' wants three numbers"},
        {"accel 1 2\n", "line 1: 'accel' takes 3 argument(s)"},
        {"down 0,0 10\n", "line 1: finger must be 0 to 9"},
        {"down 0,0 -1\n", "line 1: finger must be 0 to 9"},
        {"up 0,0 1e300\n", "line 1: finger must be 0 to 9"},
        {"move 0,0 nan\n", "line 1: finger must be 0 to 9"},
        {"drag 0,0 1,1 10001\n", "line 1: 'drag' steps must be 1 to 10000"},
        {"drag 0,0 1,1 1e18\n", "line 1: 'drag' steps must be 1 to 10000"},
        {"drag 0,0 1,1 0\n", "line 1: 'drag' steps must be 1 to 10000"},
        {"tap 1e300,0\n", "line 1: position '1e300,0' is out of range"},
        {"# comment\n  \ndump \"open\n", "line 3: unterminated quote"},
        {"frames 1\ndump \"a\\x\"\n", "line 2: unknown escape \\x"},
        {"dump #0\n", "line 1: 'dump' takes 1 argument(s)"},  // "#0" after a space: comment
        {"fly\n", "line 1: unknown command 'fly'"},
        {"\x01\xff\n", "line 1: unknown command '\\x01\xff'"},
    };
    // One player runs every script, so each LoadText must also clear the failure that the script
    // before it left behind.
    for (auto& c : cases) {
        std::string error;
        player_.LoadText(c.script, &error);
        while (player_.Step(engine_)) {
        }
        EXPECT_TRUE(player_.failed()) << c.script;
        EXPECT_EQ(player_.error().substr(0, std::string(c.error).size()), c.error)
            << c.script << " -> " << player_.error();
    }
}

// The argument is 100000 digits without a comma and so no position. The message quotes the
// argument, and the limit of 200 bytes holds only if the quoted word is shortened.
TEST_F(ScriptScene, ErrorMessagesCutLongWords) {
    std::string error;
    player_.LoadText("tap " + std::string(100000, '9') + "\n", &error);
    EXPECT_FALSE(player_.Step(engine_));
    EXPECT_TRUE(player_.failed());
    EXPECT_LT(player_.error().size(), 200u) << player_.error();
}

TEST_F(ScriptScene, LongPositionsFullOfPlusSignsTakeLinearTime) {
    // A "+" by "+" search of the offset took quadratic time: some 15 s for these.
    std::string plusses = "@Content" + std::string(2'000'000, '+') + ",0";
    // Builds "1+1+...+1,0+0,0", with a million plus signs before the first comma. The final "+0,0"
    // is a good offset, but what stands before it has "1+1+...+1" as its x, so the error is about
    // the position.
    std::string ones = "1";
    for (int i = 0; i < 1'000'000; ++i) ones += "+1";
    ones += ",0+0,0";
    auto start = std::chrono::steady_clock::now();
    // Here no ending is a complete offset, since nothing stands between the last "+" and the
    // comma. The whole text is then looked up as a path and not found.
    EXPECT_NE(Pos(plusses).find("error: no element"), std::string::npos);
    EXPECT_NE(Pos(ones).find("error: bad position"), std::string::npos);
    // Starting with "1,1" gives a good position at the front, so the long rest is read as the
    // offset and the error names that instead.
    EXPECT_NE(Pos("1,1" + ones.substr(1)).find("error: bad offset"), std::string::npos);
    // The three seconds cover all three parses together. The clock starts after the strings are
    // built, and a steady clock is not moved by changes to the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// Hostile lines at random: whatever the bytes, a line either plays or fails as
// "line N: ...", and never runs away with memory or time.
TEST_F(ScriptScene, RandomHostileLinesPlayOrFailWithTheirNumber) {
    std::mt19937 rng(20260101);  // fixed: the same lines on every run
    // Gives 0 to n - 1, so n must not be zero. It takes the remainder of the raw generator output
    // because the standard fixes that output but leaves the algorithms of its distributions to
    // each library.
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    // Mixes commands, stray syntax, real paths of the test tree and numbers on both sides of the
    // limits, such as 2147483647 and 2147483648 or 10000 and 10001. Changing the list or its order
    // changes every script that the seed produces.
    const std::vector<std::string> words = {"frames",
                                            "wait",
                                            "down",
                                            "move",
                                            "up",
                                            "drag",
                                            "tap",
                                            "click",
                                            "accel",
                                            "gyro",
                                            "dump",
                                            "#",
                                            "\"",
                                            "\\",
                                            "\\\"",
                                            "+",
                                            ",",
                                            "@",
                                            "/",
                                            "..",
                                            ".",
                                            "#0",
                                            "#2",
                                            "#-1",
                                            "#99999999999",
                                            "Content",
                                            "Grid",
                                            "Scroll View",
                                            "\"Scroll View\"",
                                            "imgPerspective",
                                            "1",
                                            "0",
                                            "-1",
                                            "1e2",
                                            "1e+2",
                                            "1e300",
                                            "-1e300",
                                            "1e-400",
                                            "nan",
                                            "inf",
                                            "0x10",
                                            "2147483647",
                                            "2147483648",
                                            "9",
                                            "10",
                                            "10000",
                                            "10001",
                                            "1.5",
                                            ".",
                                            "1,2",
                                            "-1,-2",
                                            "+1,2",
                                            "1,2+3,4",
                                            "1e2,3",
                                            "@Content",
                                            "@Content/Grid/#0",
                                            "@Content/a+b/c1+1,1",
                                            "@Content/imgPerspective+0,-100",
                                            " ",
                                            "\t",
                                            "\r",
                                            "\xff",
                                            "\xe4\xb8\xad"};
    int failedRuns = 0, playedRuns = 0;
    for (int run = 0; run < 20000; ++run) {
        std::string script;
        // A script has one to four generated lines of up to six pieces each, and a line may stay
        // empty.
        int lines = 1 + static_cast<int>(pick(4));
        for (int l = 0; l < lines; ++l) {
            int len = static_cast<int>(pick(7));
            for (int i = 0; i < len; ++i) {
                if (pick(6) == 0) {
                    // The byte can be a line break, so a script may hold more lines than were
                    // asked for. The check of the line number therefore counts the breaks in the
                    // finished text.
                    script += static_cast<char>(rng() & 0xff);  // a raw byte
                } else {
                    script += words[pick(words.size())];
                }
                // A third of the pieces get no space after them and join with the next one, which
                // makes words such as "frames1e2" that the list does not hold.
                if (pick(3) != 0)
                    script += ' ';
            }
            // About one line in fifty also gets 2000 to 3999 copies of one character. The string
            // has eight characters, so pick(8) reaches each of them but not the closing zero.
            if (pick(50) == 0)
                script += std::string(2000 + pick(2000), "ab\"#9,+ "[pick(8)]);
            script += '\n';
        }
        std::string error;
        player_.LoadText(script, &error);
        int frames = 0;
        // Without the limit of 40 a line like "frames 2147483647" would keep the loop going for
        // two billion steps. The limit is tested first, so Step is not called once it is reached.
        while (frames < 40 && player_.Step(engine_)) {
            ASSERT_GE(player_.PendingFrames(), 0);
            ASSERT_LE(player_.PendingFrames(), tw::ScriptLimits::kMaxFrames + 10002);
            // The engine runs on every eighth frame, at most five times a script, so the input
            // also reaches the tree without 20000 scripts each paying for 40 engine steps.
            if (frames % 8 == 0)
                engine_.Step(1.0f / 60.0f);
            ++frames;
        }
        // A script cut off at 40 frames has not failed and counts as played, even if a bad line
        // would have come later.
        if (player_.failed()) {
            ++failedRuns;
            const std::string& e = player_.error();
            ASSERT_EQ(e.rfind("line ", 0), 0u) << e;
            // Skips the five characters of "line ", which the check above has just confirmed. atoi
            // then stops at the colon.
            int number = std::atoi(e.c_str() + 5);
            EXPECT_GE(number, 1) << e;
            // Every generated line ends with a break, so the number of breaks is also the highest
            // line number there can be.
            EXPECT_LE(number, std::count(script.begin(), script.end(), '\n')) << e;
            EXPECT_LT(e.size(), 400u) << e;
        } else {
            ++playedRuns;
        }
    }
    // The mix reaches both ends.
    EXPECT_GT(failedRuns, 100);
    // If nearly every script failed, or nearly every one played, the loop would test only one of
    // the two outcomes. These floors show it when a change to the word list tips the balance.
    EXPECT_GT(playedRuns, 100);
}

}  // namespace

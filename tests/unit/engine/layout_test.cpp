// Layout files that include one another, and layout files written to break
// the loader. Each test writes its layouts into an asset root of its own.

#include "engine/Layout.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine_fixture.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

/// Fields of the kinds whose values a hostile file can push out of range.
class Gauge : public Component {
public:
    TW_COMPONENT(Gauge)
    float level = 0;
    // A double can hold -1e300, which level cannot, so the case for this field needs 1e999, which
    // is past the double range itself.
    double total = 0;
    int steps = 0;
    ElementRef needle;
    // The names given here are the JSON keys that the cases below use, so renaming one changes
    // what those cases test.
    void Describe(FieldIO& io) override {
        io.Field("level", level);
        io.Field("total", total);
        io.Field("steps", steps);
        io.Field("needle", needle);
    }
};

/// A component that reads a field of structured data carelessly: the JSON
/// accessor throws when "shape" is not an object.
class Careless : public Component {
public:
    TW_COMPONENT(Careless)
    int width = 0;
    void Describe(FieldIO& io) override {
        Json::Value shape;
        io.Field("shape", shape);
        // A layout without "shape" leaves the value null and the width 0. The value [1] gets past
        // this test, and looking up a name in an array then throws out of Describe, which the
        // loader has to turn into an error.
        if (!shape.isNull())
            width = shape["width"].asInt();
    }
};

// Makes a new temporary folder the sole asset root for each test and puts the former roots back
// afterwards. A test first writes its files with Write or WriteIncluding and then calls Load.
class LayoutFiles : public EngineTest {
protected:
    void SetUp() override {
        ComponentRegistry::Instance().Add<Gauge>("Gauge");
        ComponentRegistry::Instance().Add<Careless>("Careless");
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and dir_ can be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "tw-layouts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The roots are saved before they are replaced; TearDown relies on this copy.
        savedRoots_ = Files::AssetRoots();
        Files::SetAssetRoots({dir_.string()});
        // Tests reuse paths such as Prefabs/A with different text, so a layout cached by an
        // earlier test must not answer for the new file.
        Layouts::ClearCache();
    }
    void TearDown() override {
        Files::SetAssetRoots(savedRoots_);
        // Cleared again so that nothing read from this folder is found by later tests once the
        // files are gone.
        Layouts::ClearCache();
        fs::remove_all(dir_);
    }
    /// Writes the layout at its quoted path ("Prefabs/A" is Prefabs/A.json).
    void Write(const std::string& path, const std::string& text) {
        // The path may name folders that do not exist yet, such as Prefabs/Deep, so they are
        // created before the file is opened.
        fs::path file = dir_ / (path + ".json");
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a test loads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    /// A layout whose root includes another one, or none when include is empty.
    void WriteIncluding(const std::string& path, const std::string& include) {
        // The include sits in a child of the root, not in the root itself, so a chain of these
        // files nests both elements and layouts. An empty include gives a leaf, which ends the
        // chain.
        Write(path, include.empty() ? R"({"format":1,"root":{"name":"Leaf"}})"
                                    : R"({"format":1,"root":{"name":"N","children":[{"layout":")" +
                                          include + R"("}]}})");
    }
    /// Loads through the game's entry point; the error when it fails.
    Element* Load(const std::string& path, std::string* error) {
        // The fixture's root() is the parent, which is why tests of failure can check that it
        // still has no children.
        return Layouts::Instantiate(path, root(), error);
    }

private:
    fs::path dir_;
    std::vector<std::string> savedRoots_;
};

// Joins paths the way the loader writes a chain in its errors: A and B give "A → B", and a single
// path stands without an arrow. The text must match the loader's separator exactly.
std::string Chain(const std::vector<std::string>& paths) {
    std::string out;
    for (auto& p : paths) out += (out.empty() ? "" : " → ") + p;
    return out;
}

TEST_F(LayoutFiles, ASelfIncludingLayoutIsALoadErrorNamingTheChain) {
    // The 47 bytes that used to overflow the stack.
    Write("Prefabs/X", R"({"format":1,"root":{"layout":"Prefabs/X"}})");
    std::string error;
    EXPECT_EQ(Load("Prefabs/X", &error), nullptr);
    EXPECT_NE(error.find("Prefabs/X → Prefabs/X"), std::string::npos) << error;
    // A refused layout must not leave part of a tree under the parent.
    EXPECT_EQ(root()->ChildCount(), 0u);
}

TEST_F(LayoutFiles, IncludesBuildUntilTheyFormACycleOrPassTheDepthLimit) {
    const int deepest = Layouts::kMaxNesting;
    struct Case {
        const char* what;
        std::vector<std::string> chain;  // each includes the next; a repeat closes a cycle
        bool builds;
    };
    std::vector<std::string> allowed, tooDeep;
    // If the limit were 3, allowed would run from L0 to L3, which is three includes, and tooDeep
    // from L0 to L4, which is four. The first file is not itself an include, hence the one extra
    // path in each list.
    for (int i = 0; i <= deepest + 1; ++i) {
        std::string p = "Prefabs/Deep/L" + std::to_string(i);
        if (i <= deepest)
            allowed.push_back(p);
        tooDeep.push_back(p);
    }
    const Case cases[] = {
        {"A includes B", {"Prefabs/A", "Prefabs/B"}, true},
        {"A includes itself", {"Prefabs/A", "Prefabs/A"}, false},
        {"A includes B, which includes A", {"Prefabs/A", "Prefabs/B", "Prefabs/A"}, false},
        {"B includes itself below A", {"Prefabs/A", "Prefabs/B", "Prefabs/B"}, false},
        {"the deepest nesting allowed", allowed, true},
        {"one deeper", tooDeep, false},
    };
    for (const auto& c : cases) {
        // The cases write different text to the same Prefabs/A and Prefabs/B, so each has to start
        // without cached layouts.
        Layouts::ClearCache();
        std::set<std::string> written;  // a repeated path keeps the file it got first
        for (size_t i = 0; i < c.chain.size(); ++i) {
            // For A, B, B the second step writes B including B. Without the set, the third step
            // would overwrite it with a leaf and the cycle would be gone. The last path becomes a
            // leaf only when it has not been written before.
            if (written.insert(c.chain[i]).second)
                WriteIncluding(c.chain[i], i + 1 < c.chain.size() ? c.chain[i + 1] : "");
        }
        std::string error;
        Element* built = Load(c.chain.front(), &error);
        EXPECT_EQ(built != nullptr, c.builds) << c.what << ": " << error;
        if (!c.builds) {
            // The chain must run from the file that was loaded to the repeated or too deep one,
            // with no step left out.
            EXPECT_NE(error.find(Chain(c.chain)), std::string::npos)
                << c.what << ": the error names the chain\n"
                << error;
        }
        // The cases share one root(), so a tree that was built is removed before the next case.
        if (built)
            Element::Destroy(built);
    }
}

TEST_F(LayoutFiles, TheNestingLimitHoldsWhenALayoutIsBuiltFromItsParsedDocument) {
    // Layouts::Build is the other entry point (the shipped-layout test uses it):
    // it must count the includes of the document it is given too.
    WriteIncluding("Prefabs/A", "Prefabs/B");
    WriteIncluding("Prefabs/B", "Prefabs/A");
    Json::Value doc;
    std::string error;
    // The document includes A from its root element, A includes B, and B includes A again, so the
    // cycle closes on the third include.
    ASSERT_TRUE(Layouts::Parse(R"({"format":1,"root":{"layout":"Prefabs/A"}})", &doc, &error));
    // No file Prefabs/Top is written: the name comes from this argument and appears in the chain
    // without its .json ending. Were the document itself not counted, the chain would start at
    // Prefabs/A.
    EXPECT_EQ(Layouts::Build(doc, "Prefabs/Top.json", &error), nullptr);
    EXPECT_NE(error.find("Prefabs/Top → Prefabs/A → Prefabs/B → Prefabs/A"), std::string::npos)
        << error;
}

// Only an include found inside itself is a cycle. Cell is used twice under Row but never below
// another Cell, so a check that merely remembered each layout already seen would refuse this
// wrongly.
TEST_F(LayoutFiles, ALayoutIncludedTwiceSideBySideIsNoCycle) {
    Write("Prefabs/Row",
          R"({"format":1,"root":{"name":"Row","children":[
              {"layout":"Prefabs/Cell","name":"a"},{"layout":"Prefabs/Cell","name":"b"}]}})");
    Write("Prefabs/Cell", R"({"format":1,"root":{"name":"Cell","children":[{"name":"dot"}]}})");
    std::string error;
    Element* row = Load("Prefabs/Row", &error);
    ASSERT_NE(row, nullptr) << error;
    // The name given beside the include replaces the included root's own name, Cell, while the
    // child dot comes from the included file.
    EXPECT_NE(row->Find("a/dot"), nullptr);
    EXPECT_NE(row->Find("b/dot"), nullptr);
}

// Both limits apply to the finished tree, so they must be counted across includes and not afresh
// for each file.
TEST_F(LayoutFiles, TheElementLimitsHoldAcrossIncludedLayouts) {
    // Ten copies of ten copies of ... : each file is small, the tree is not.
    for (int level = 0; level < 6; ++level) {
        // Six levels of ten children each multiply to 10^6 elements at the bottom. The children of
        // level 5 are plain elements, so no file refers to a Fan6 that is not there.
        std::string children;
        for (int i = 0; i < 10; ++i) {
            children +=
                std::string(i ? "," : "") + R"({"name":"c)" + std::to_string(i) + "\"" +
                (level < 5 ? R"(,"layout":"Prefabs/Fan)" + std::to_string(level + 1) + "\"" : "") +
                "}";
        }
        Write("Prefabs/Fan" + std::to_string(level),
              R"({"format":1,"root":{"name":"F","children":[)" + children + "]}}");
    }
    std::string error;
    EXPECT_EQ(Load("Prefabs/Fan0", &error), nullptr);
    EXPECT_NE(error.find("more than " + std::to_string(Layouts::kMaxElements) + " elements"),
              std::string::npos)
        << error.substr(0, 2000);

    // Two files of 60 nested elements each: within the depth limit one by
    // one, past it together.
    auto nested = [](int depth, const std::string& innermost) {
        // Wraps the innermost text in depth elements, each the sole child of the one before. A
        // depth of 2 around X gives {"name":"e","children":[{"name":"e","children":[X]}]}.
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"name":"e","children":[)";
        s += innermost;
        for (int i = 0; i < depth; ++i) s += "]}";
        return s;
    };
    Write("Prefabs/Tall", R"({"format":1,"root":)" + nested(60, "") + "}");
    Write("Prefabs/Taller",
          R"({"format":1,"root":)" + nested(60, R"({"layout":"Prefabs/Tall"})") + "}");
    // This load has to succeed first: it shows that 60 levels are allowed, so the failure that
    // follows comes from adding the two files together.
    ASSERT_NE(Load("Prefabs/Tall", &error), nullptr) << error;
    EXPECT_EQ(Load("Prefabs/Taller", &error), nullptr);
    EXPECT_NE(error.find("elements nested more than " + std::to_string(Layouts::kMaxElementDepth) +
                         " deep"),
              std::string::npos)
        << error.substr(0, 2000);
}

// Each case has one fault in otherwise valid JSON, and its error must name the file as well as the
// given piece of text.
TEST_F(LayoutFiles, HostileValuesAreLoadErrorsNamingTheFileAndThePath) {
    struct Case {
        const char* what;
        std::string body;  // the root element
        const char* expect;
    };
    // Where a child's own name is refused, the path shows Element in its place. For the numbers,
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, and 99999999999 exceeds the
    // largest 32-bit int, 2147483647. In the ambiguous reference the second dial does hold a tip,
    // yet it is not chosen: every step of a reference must match a single sibling.
    const Case cases[] = {
        {"an empty name", R"({"name":"R","children":[{"name":""}]})",
         "R/Element: key 'name' must be a name without '/'"},
        {"a name with a slash", R"({"name":"R","children":[{"name":"a/b"}]})",
         "R/Element: key 'name' must be a name without '/'"},
        {"a name that climbs", R"({"name":"R","children":[{"name":".."}]})", "key 'name' must be"},
        {"a name that is a number", R"({"name":"R","children":[{"name":7}]})",
         "key 'name' must be text"},
        {"a negative size", R"({"name":"R","size":[-1, 10]})", "R: key 'size' must be"},
        {"a position past float range", R"({"name":"R","pos":[1e39, 0]})", "R: key 'pos' must be"},
        {"a number past double range",
         R"({"name":"R","components":[{"type":"Gauge","total":1e999}]})",
         "'1e999' is not a number"},
        {"a float field past float range",
         R"({"name":"R","components":[{"type":"Gauge","level":-1e300}]})",
         "field 'level' has a bad value"},
        {"an int field past int range",
         R"({"name":"R","components":[{"type":"Gauge","steps":99999999999}]})",
         "field 'steps' has a bad value"},
        {"a reference through two siblings of one name",
         R"({"name":"R","components":[{"type":"Gauge","needle":"dial/tip"}],
             "children":[{"name":"dial"},{"name":"dial","children":[{"name":"tip"}]}]})",
         "R component Gauge field 'needle': 'dial/tip' is ambiguous: more than one 'dial' under "
         "'R'"},
        {"a reference above the root",
         R"({"name":"R","components":[{"type":"Gauge","needle":".."}]})",
         "no element '..' in this layout"},
        {"a reference of the wrong type",
         R"({"name":"R","components":[{"type":"Gauge","needle":["a"]}]})",
         "field 'needle' has a bad value"},
        {"children that are not elements", R"({"name":"R","children":[1, "x", null]})",
         "R: an element must be an object"},
        {"components that are not a list", R"({"name":"R","components":{"type":"Gauge"}})",
         "R: key 'components' must be a list"},
        {"a component without a type", R"({"name":"R","components":[{"kind":"Gauge"}]})",
         "a component needs a \"type\""},
        {"a component type that is not text", R"({"name":"R","components":[{"type":5}]})",
         "a component needs a \"type\""},
        {"an unknown component", R"({"name":"R","components":[{"type":"Gauges"}]})",
         "unknown component type 'Gauges'"},
        {"an include that is not a path", R"({"name":"R","children":[{"layout":["Prefabs/A"]}]})",
         "key 'layout' must be a layout path"},
        {"an include of a missing file", R"({"name":"R","children":[{"layout":"Prefabs/Gone"}]})",
         "Prefabs/Gone.json"},
        {"an include that climbs out of the assets",
         R"({"name":"R","children":[{"layout":"../../etc/passwd"}]})",
         "missing asset ../../etc/passwd.json"},
        {"a font size below one", R"({"name":"R","components":[{"type":"Text","fontSize":0}]})",
         "R component Text: field 'fontSize': must be at least 1, not 0"},
        {"a grid of no columns",
         R"({"name":"R","components":[{"type":"GridLayout","constraintCount":-3}]})",
         "R component GridLayout: field 'constraintCount': must be at least 1, not -3"},
        {"a component reader that throws",
         R"({"name":"R","components":[{"type":"Careless","shape":[1]}]})", "cannot be built"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same file, so without this a case could be answered from the text
        // of the one before.
        Layouts::ClearCache();
        Write("Prefabs/Hostile", R"({"format":1,"root":)" + c.body + "}");
        std::string error;
        EXPECT_EQ(Load("Prefabs/Hostile", &error), nullptr) << c.what;
        // For a missing include this asks for the including file's name, while the expected piece
        // names the file that was not found.
        EXPECT_NE(error.find("Prefabs/Hostile.json: "), std::string::npos)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_EQ(root()->ChildCount(), 0u) << "nothing is built from a broken file";
}

// These faults concern the document as a whole or its root, while the cases above hide theirs
// inside a well-formed document.
TEST_F(LayoutFiles, BrokenDocumentsAreLoadErrorsNotCrashes) {
    struct Case {
        const char* what;
        std::string text;
        const char* expect;
    };
    // The 300 brackets under "shape" are balanced and sit in a field that accepts structured data,
    // so nothing but the reader's depth limit can refuse that text.
    const Case cases[] = {
        {"nesting past the reader's limit", std::string(1000, '['), "nested deeper than"},
        {"a layout nested past the reader's limit",
         R"({"format":1,"root":{"name":"R","components":[{"type":"Careless","shape":)" +
             std::string(300, '[') + std::string(300, ']') + "}]}}",
         "nested deeper than"},
        {"a document that is a list", "[]", "not a layout"},
        {"a format of zero", R"({"format":0,"root":{}})", "layout format 0 is not a format"},
        {"a format that is text", R"({"format":"1","root":{}})", "not a layout"},
        {"a root that is not an element", R"({"format":1,"root":7})",
         "an element must be an object"},
        {"no root", R"({"format":1})", "no \"root\" element"},
        {"an unknown document key", R"({"format":1,"root":{},"extra":1})",
         "unknown layout key 'extra'"},
        {"a name twice in one object", R"({"format":1,"root":{"name":"a","name":"b"}})",
         "not valid JSON"},
        {"text after the document", R"({"format":1,"root":{}} {"format":1,"root":{}})",
         "not valid JSON"},
        {"a truncated file", R"({"format":1,"root":{"name":"R","chil)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        Layouts::ClearCache();
        Write("Prefabs/Broken", c.text);
        std::string error;
        EXPECT_EQ(Load("Prefabs/Broken", &error), nullptr) << c.what;
        EXPECT_NE(error.find("Prefabs/Broken.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(LayoutFiles, AFileWithMillionsOfFaultsReportsAFewAndCountsTheRest) {
    std::string children;
    // Each of the 5000 children carries one unknown key, so each yields one error.
    for (int i = 0; i < 5000; ++i) children += std::string(i ? "," : "") + R"({"colour":1})";
    Write("Prefabs/Noisy", R"({"format":1,"root":{"name":"R","children":[)" + children + "]}}");
    std::string error;
    EXPECT_EQ(Load("Prefabs/Noisy", &error), nullptr);
    // The message stays short however many faults there are, because only the first ones are
    // written out.
    EXPECT_LT(error.size(), 4000u);
    EXPECT_NE(error.find("unknown element key 'colour'"), std::string::npos) << error;
    // 5000 faults less the 20 that are reported leave 4980. A change to the number reported
    // changes this figure.
    EXPECT_NE(error.find("and 4980 more errors"), std::string::npos) << error;
}

}  // namespace
}  // namespace tw::test

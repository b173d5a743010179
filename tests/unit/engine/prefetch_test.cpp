/*
 * Tests the queue that loads a layout's pictures ahead of time. Each test writes layouts as JSON
 * into a temporary asset root, queues them with Prefetch::Layout and calls Prefetch::Run with a
 * loader that records the pictures it is asked for. The loader's answer steers the queue: Loaded
 * moves on, More asks again, NextFrame puts the picture off to the next Run. Asset roots, layout
 * cache and queue are static, so the fixture resets them around every test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Layout.h"
#include "engine/Prefetch.h"

namespace tw {
namespace {

class PrefetchTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    // Initialised before the constructor's body runs, so it holds the roots as they were without
    // the temporary one.
    std::vector<std::string> saved = Files::AssetRoots();

    PrefetchTest() {
        // mkdtemp overwrites the six X in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tw-prefetch-XXXXXX";
        root = mkdtemp(tmpl);
        Files::AddAssetRootFront(root.string());
        // Tests may reuse a layout path with other contents, so nothing parsed earlier may remain.
        Layouts::ClearCache();
        Prefetch::Clear();
    }
    ~PrefetchTest() override {
        Files::SetAssetRoots(saved);
        Layouts::ClearCache();
        Prefetch::Clear();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& json) {
        auto file = root / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    std::multiset<std::string> RunAll() {
        // A multiset keeps duplicates, so a picture loaded twice shows up in the comparison.
        std::multiset<std::string> loaded;
        // With a budget of 0, a Run that made no progress would loop forever; the limit of 100
        // ends that, and the Idle checks in the tests then fail.
        for (int i = 0; i < 100 && !Prefetch::Idle(); ++i)
            Prefetch::Run(0, [&](const SpriteRef& s, bool) {
                loaded.insert(s.ToString());
                return Prefetch::Step::Loaded;
            });
        return loaded;
    }
};

TEST_F(PrefetchTest, LoadsThePicturesOfALayoutAndOfTheLayoutsItIncludes) {
    Write("Prefabs/Outer", R"({ "format": 1, "root": { "name": "Outer",
        "components": [ { "type": "Image", "sprite": "Atlas/A:one" } ],
        "children": [ { "name": "In", "layout": "Prefabs/Inner" },
                      { "name": "Again", "components": [ { "type": "Image", "sprite": "Atlas/A:one" } ] } ] } })");
    Write("Prefabs/Inner", R"({ "format": 1, "root": { "name": "Inner",
        "components": [ { "type": "Image", "sprite": "Image/Two" } ] } })");
    Prefetch::Layout("Prefabs/Outer");
    Prefetch::Layout("Prefabs/Outer");  // asked twice while queued: once
    EXPECT_FALSE(Prefetch::Idle());
    // One step at a time with no time to spare: each call still makes progress.
    std::multiset<std::string> loaded = RunAll();
    EXPECT_TRUE(Prefetch::Idle());
    EXPECT_EQ(loaded, (std::multiset<std::string>{"Atlas/A:one", "Image/Two"}));
    // Asked again later, the pictures are loaded again (they may have been freed).
    Prefetch::Layout("Prefabs/Outer");
    EXPECT_EQ(RunAll().size(), 2u);
}

TEST_F(PrefetchTest, ALayoutThatIncludesItselfOrIsMissingEnds) {
    Write("Prefabs/Loop", R"({ "format": 1, "root": { "name": "Loop",
        "components": [ { "type": "Image", "sprite": "Atlas/L:x" } ],
        "children": [ { "name": "Me", "layout": "Prefabs/Loop" } ] } })");
    Prefetch::Layout("Prefabs/Loop");
    Prefetch::Layout("Prefabs/NotThere");
    // The layout that includes itself is visited once and gives its picture once. The missing one
    // adds nothing and doesn't block the queue.
    EXPECT_EQ(RunAll(), (std::multiset<std::string>{"Atlas/L:x"}));
    EXPECT_TRUE(Prefetch::Idle());
}

TEST_F(PrefetchTest, APictureTakenInStepsIsAskedForAgainAndALongStepWaitsForTheNextRun) {
    Write("Prefabs/Two", R"({ "format": 1, "root": { "name": "Two",
        "components": [ { "type": "Image", "sprite": "Image/Big" } ],
        "children": [ { "name": "B", "components": [ { "type": "Image", "sprite": "Image/Small" } ] } ] } })");
    Prefetch::Layout("Prefabs/Two");
    // The big picture takes three steps, the second of them long: it goes first in a run.
    std::vector<std::string> asked;
    int bigSteps = 0;
    auto load = [&](const SpriteRef& s, bool first) {
        asked.push_back(s.ToString() + (first ? " first" : ""));
        if (s.ToString() != "Image/Big")
            return Prefetch::Step::Loaded;
        // Puts off the long second step unless it is the first thing in a run. The step isn't
        // counted here, so bigSteps stays 1 until the picture is asked for again.
        if (bigSteps == 1 && !first)
            return Prefetch::Step::NextFrame;
        return ++bigSteps == 3 ? Prefetch::Step::Loaded : Prefetch::Step::More;
    };
    // The first request lacks the "first" mark because reading the layout came before it in this
    // run. It returns More with bigSteps at 1, and the second request returns NextFrame, which
    // ends the run with budget left.
    Prefetch::Run(10, load);  // the layout, the big one's first step, then its long one waits
    EXPECT_EQ(asked, (std::vector<std::string>{"Image/Big", "Image/Big"}));
    EXPECT_FALSE(Prefetch::Idle());
    // The big picture now opens the run, so its long step is taken and bigSteps becomes 2. The
    // next request makes it 3 and returns Loaded, and the small picture follows in the same run.
    Prefetch::Run(10, load);
    EXPECT_EQ(asked, (std::vector<std::string>{"Image/Big", "Image/Big", "Image/Big first",
                                               "Image/Big", "Image/Small"}));
    EXPECT_TRUE(Prefetch::Idle());
}

}  // namespace
}  // namespace tw

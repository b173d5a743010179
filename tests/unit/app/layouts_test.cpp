// Every layout the game ships must build: each file under assets/Prefabs is
// loaded with all of the game's component types registered.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameMode.h"
#include "app/Runner.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Layout.h"
#include "engine/sdl/MeshGraphic.h"
#include "spine/GameContext.h"

namespace {

TEST(ShippedLayouts, EveryLayoutBuildsWithoutErrors) {
    tw::Engine engine;
    tw::RegisterCoreComponents();
    tw::RegisterGameComponents();
    tw::RegisterDemoComponents();
    tw::RegisterRuntimeComponents();
    namespace fs = std::filesystem;
    fs::path prefabs = fs::path(TW_SOURCE_DIR) / "assets" / "Prefabs";
    int count = 0;
    for (auto& entry : fs::recursive_directory_iterator(prefabs)) {
        if (entry.path().extension() != ".json")
            continue;
        std::string rel = fs::relative(entry.path(), fs::path(TW_SOURCE_DIR) / "assets").string();
        std::string text, error;
        ASSERT_TRUE(tw::Files::ReadFile(entry.path().string(), &text, &error)) << error;
        Json::Value doc;
        ASSERT_TRUE(tw::Layouts::Parse(text, &doc, &error)) << rel << ": " << error;
        auto root = tw::Layouts::Build(doc, rel, &error);
        EXPECT_NE(root, nullptr) << error;
        ++count;
    }
    EXPECT_GT(count, 5) << "the game's layouts were not found under " << prefabs;
}

}  // namespace

// The drag-item levels 9, 10, 16, 17, 22 and 38, played on their shipped
// layouts (and, where a layout variant shows a fault, on a small one of the
// test's own): the edges of their rules, what several fingers do, and input
// that is not what the rules expect.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "level_fixture.h"
#include "levels/toolkit/ItemDrags.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

/// The art source of a sprite: assets/art/ATLAS/NAME.svg.
fs::path SourceOf(const SpriteRef& sprite) {
    return fs::path(TW_SOURCE_DIR) / "assets" / "art" / sprite.atlas / (sprite.name + ".svg");
}

/// Native sizes as the renderer bakes them: the width and height of the SVG source.
bool SvgSize(const SpriteRef& sprite, Vec2* size) {
    std::ifstream in(SourceOf(sprite));
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::smatch w, h;
    static const std::regex width(R"(width="([0-9.]+)\")"), height(R"(height="([0-9.]+)\")");
    if (!std::regex_search(head, w, width) || !std::regex_search(head, h, height)) {
        return false;
    }
    *size = {std::stof(w[1]), std::stof(h[1])};
    return true;
}

class DragItemLevel : public LevelTest {
protected:
    DragItemLevel() { Image::SetSpriteSizeProvider(&SvgSize); }
    ~DragItemLevel() override { Image::SetSpriteSizeProvider(nullptr); }

    /// Opens level `number` from its shipped layout as position 1.
    void OpenShipped(double number) {
        Stored(1, {number});
        Launch();
        Reopen();
    }
    /// Opens position 1 again: a fresh screen of the same level.
    void Reopen() {
        ui->OpenLevel(1);
        Frames(1);
        level = nullptr;
        for (const char* name :
             {"UILevel9", "UILevel10", "UILevel16", "UILevel17", "UILevel22", "UILevel38"}) {
            if (auto* open = dynamic_cast<Level*>(ui->GetUI(name))) {
                level = open;
            }
        }
        trace.clear();
    }

    Vec2 At(const std::string& path) const {
        Element* e = Find(path);
        EXPECT_NE(e, nullptr) << path;
        return At(e);
    }
    static Vec2 At(const Element* e) { return e ? Vec2{e->Position().x, e->Position().y} : Vec2{}; }
    /// Child i of the element at path.
    Element* ChildOf(const std::string& path, size_t i) const {
        Element* e = Find(path);
        return e && i < e->ChildCount() ? e->Child(i) : nullptr;
    }
    Image* ImageAt(const std::string& path) const {
        Element* e = Find(path);
        return e ? e->GetComponent<Image>() : nullptr;
    }
    std::string SpriteOf(const std::string& path) const {
        Image* image = ImageAt(path);
        return image ? image->GetSprite().name : "(no picture)";
    }
    bool Shown(const std::string& path) const {
        Element* e = Find(path);
        return e && e->ActiveSelf();
    }
    /// Drags the item at path so that it is let go at `drop` (it rides 150 above the finger).
    void DropItem(const std::string& path, Vec2 drop, int steps = 8) {
        DragTo(At(path), drop - Vec2{0, 150}, steps);
    }
    void DropItem(const Element* item, Vec2 drop, int steps = 8) {
        DragTo(At(item), drop - Vec2{0, 150}, steps);
    }
    int Wrongs() const { return static_cast<int>(TracedKind("wrong").size()); }
    int Corrects() const { return static_cast<int>(TracedKind("correct").size()); }
};

// --- level 9 ------------------------------------------------------------------------

constexpr const char* kGirl = "Content/trsTarget";
constexpr const char* kBalloonTarget = "Content/trsBalloonTarget";
constexpr const char* kBalloon = "Content/imgBalloon";

TEST_F(DragItemLevel, Level9TheBalloonWinsWithinTwoHundredByThreeHundredOfEitherTarget) {
    OpenShipped(9);
    ASSERT_NE(level, nullptr);
    struct Case {
        const char* target;
        Vec2 offset;
        bool wins;
    };
    const Case cases[] = {
        {kGirl, {199, 299}, true},         {kGirl, {200, 300}, true},
        {kGirl, {-200, -300}, true},       {kGirl, {201, 0}, false},
        {kGirl, {-201, 0}, false},         {kGirl, {0, -301}, false},
        {kBalloonTarget, {0, 0}, true},    {kBalloonTarget, {200, 300}, true},
        {kBalloonTarget, {201, 0}, false}, {kBalloonTarget, {0, 301}, false},
    };
    for (const Case& c : cases) {
        Reopen();
        ASSERT_NE(level, nullptr);
        const Vec2 drop = At(c.target) + c.offset;
        DropItem(kBalloon, drop);
        EXPECT_EQ(Corrects(), c.wins ? 1 : 0)
            << c.target << " + " << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(Wrongs(), c.wins ? 0 : 1) << c.target << " + " << c.offset.x << "," << c.offset.y;
        if (!c.wins) {
            EXPECT_EQ(At(kBalloon), Vec2(-330, 470)) << "a missed balloon floats back";
        }
    }
}

TEST_F(DragItemLevel, Level9TheBalloonLiftsHerAndTheScaleReadsZero) {
    OpenShipped(9);
    ASSERT_NE(level, nullptr);
    const Vec2 drop = At(kGirl) + Vec2{40, -60};
    DropItem(kBalloon, drop);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 40 90 2"});
    EXPECT_EQ(SpriteOf("Content/imgGirl"), "2");
    EXPECT_EQ(At(kBalloon), At(kBalloonTarget)) << "it floats above her hand";
    Vec2 native;
    ASSERT_TRUE(SvgSize(ImageAt(kBalloon)->GetSprite(), &native));
    EXPECT_EQ(Find(kBalloon)->Size(), native) << "it takes its own size";
    EXPECT_EQ(Find("Content/imgElectronicScale/imgScalePointer")->LocalRotation(), 0);
    EXPECT_TRUE(fs::exists(SourceOf(ImageAt("Content/imgGirl")->GetSprite())));
    Seconds(2.1f);
    EXPECT_TRUE(Traced("open UILevelPass"));
}

TEST_F(DragItemLevel, Level9EveryPropIsAWrongMoveWhereverItIsLetGoAndGoesBack) {
    OpenShipped(9);
    ASSERT_NE(level, nullptr);
    const Vec2 places[] = {At(kGirl), At(kBalloonTarget), {300, -300}};
    for (size_t prop = 0; prop < 3; ++prop) {
        Element* item = ChildOf("Content/trsItemPropGrid", prop);
        ASSERT_NE(item, nullptr);
        const Vec2 home = At(item);
        for (Vec2 drop : places) {
            trace.clear();
            DropItem(item, drop);
            EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong " + Trace::Num(drop.x) +
                                                                    " " + Trace::Num(drop.y)})
                << "prop " << prop;
            EXPECT_EQ(At(item), home) << "prop " << prop;
        }
    }
    EXPECT_EQ(SpriteOf("Content/imgGirl"), "1");
    EXPECT_FALSE(level->Solved());
}

/// Level 9 with a fourth prop in the tray: the balloon comes after all of them.
constexpr const char* kLevel9FourProps = R"({ "name": "UILevel9", "size": [1080, 1920],
    "components": [ { "type": "UILevel9" } ],
    "children": [ { "name": "Content", "size": [1080, 1920], "children": [
        { "name": "imgElectronicScale", "pos": [0, -300], "size": [480, 240],
          "children": [ { "name": "imgScalePointer", "rot": -135,
                          "components": [ { "type": "Image" } ] } ] },
        { "name": "imgGirl", "pos": [0, 150], "size": [440, 720],
          "components": [ { "type": "Image", "raycastTarget": false } ] },
        { "name": "trsTarget", "pos": [0, 150] },
        { "name": "trsBalloonTarget", "pos": [160, 595] },
        { "name": "trsItemPropGrid", "pos": [0, -560], "children": [
            { "name": "p0", "pos": [-390, 0], "size": [150, 150],
              "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] },
            { "name": "p1", "pos": [-130, 0], "size": [150, 150],
              "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] },
            { "name": "p2", "pos": [130, 0], "size": [150, 150],
              "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] },
            { "name": "p3", "pos": [390, 0], "size": [150, 150],
              "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] } ] },
        { "name": "imgBalloon", "pos": [-330, 470], "size": [150, 248],
          "components": [ { "type": "Image", "sprite": "Atlas/Level9:balloon" },
                          { "type": "ItemDrags" } ] } ] } ] })";

TEST_F(DragItemLevel, Level9TheBalloonWinsWhateverTheNumberOfPropsBeforeIt) {
    OpenLevel(9, kLevel9FourProps);
    ASSERT_NE(level, nullptr);
    // The fourth prop has the id the balloon has with three props: it does not win.
    DropItem("Content/trsItemPropGrid/p3", At(kGirl));
    EXPECT_EQ(Wrongs(), 1);
    EXPECT_EQ(Corrects(), 0);
    DropItem(kBalloon, At(kGirl));
    EXPECT_EQ(Corrects(), 1);
}

}  // namespace
}  // namespace tw::test

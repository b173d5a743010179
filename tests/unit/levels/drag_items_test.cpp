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

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "engine/sdl/StandIns.h"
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
    // A file that cannot be opened or is shorter than 512 bytes leaves the rest of the buffer as
    // NULs, so a missing source ends in the failed match below instead of an error here. The size
    // must stand within these first bytes.
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::smatch w, h;
    // The closing quote has to follow the digits directly, so "150" matches and "150px" does not.
    // The first match in the buffer counts, which means the root tag's own size must come before
    // any other width or height. The patterns are static because compiling a regex for each sprite
    // would be slow.
    static const std::regex width(R"(width="([0-9.]+)\")"), height(R"(height="([0-9.]+)\")");
    if (!std::regex_search(head, w, width) || !std::regex_search(head, h, height)) {
        return false;
    }
    *size = {std::stof(w[1]), std::stof(h[1])};
    // The caller's size is written just before this and nowhere else, so after a false result it
    // still holds what it held before.
    return true;
}

// Base of the fixtures below. Without a renderer nothing would know a sprite's native size, so it
// hands Image the SVG reader above for as long as a test lives. The derived fixtures open their
// level in SetUp and find the provider already in place.
class DragItemLevel : public LevelTest {
protected:
    DragItemLevel() {
        Image::SetSpriteSizeProvider(&SvgSize);
        opening.freshTrace = true;
    }
    // The provider is state shared by the whole process, so it is taken out again here; otherwise
    // it would carry over into tests of other fixtures.
    ~DragItemLevel() override { Image::SetSpriteSizeProvider(nullptr); }

    /// Child i of the element at path.
    Element* ChildOf(const std::string& path, size_t i) const {
        // Children are counted from 0 in layout order. A missing path and an index past the end
        // both give null, which is why the tests check the result before they read a position from
        // it.
        Element* e = Find(path);
        return e && i < e->ChildCount() ? e->Child(i) : nullptr;
    }
    // Null when the path leads nowhere. Callers that chain straight on to GetSprite rely on the
    // layout having both the element and its Image.
    Image* ImageAt(const std::string& path) const {
        Element* e = Find(path);
        return e ? e->GetComponent<Image>() : nullptr;
    }
};

// --- level 9 ------------------------------------------------------------------------

constexpr const char* kGirl = "Content/trsTarget";
// Plays two parts: the centre of the second winning area, and the place where the balloon comes to
// rest after a win in either area.
constexpr const char* kBalloonTarget = "Content/trsBalloonTarget";
constexpr const char* kBalloon = "Content/imgBalloon";

// The corners at exactly 200 and 300 win and one unit more on a single axis loses, so the limits
// are inclusive and each axis is judged by itself. A losing drop has to lie outside both areas at
// once, since either one wins; check a new case against the other target too.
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
        // The expected counts are 0 or 1 for a single drop, and a won level would take no second
        // one, so each case starts on a fresh level.
        ReopenLevel();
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
    // The drop is given relative to the target while the marker expected below is a literal, so
    // this test also notices when the target is moved in the shipped layout.
    const Vec2 drop = At(kGirl) + Vec2{40, -60};
    DropItem(kBalloon, drop);
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 40 130 2"});
    EXPECT_EQ(SpriteNameOf("Content/imgGirl"), "2");
    EXPECT_EQ(At(kBalloon), At(kBalloonTarget)) << "it floats above her hand";
    Vec2 native;
    // The expected size comes from the same reader the Image uses. The check therefore shows that
    // the balloon takes on its sprite's size, not that the SVG is read correctly.
    ASSERT_TRUE(SvgSize(ImageAt(kBalloon)->GetSprite(), &native));
    EXPECT_EQ(Find(kBalloon)->Size(), native) << "it takes its own size";
    EXPECT_EQ(Find("Content/imgElectronicScale/imgScalePointer")->LocalRotation(), 0);
    // The win picture is chosen by the level's code and does not appear in the opening scene, so a
    // missing art file would go unnoticed without this check.
    EXPECT_TRUE(fs::exists(SourceOf(ImageAt("Content/imgGirl")->GetSprite())));
    // The pass screen opens by itself some time after the win, so the test has to let that time go
    // by before it looks for it.
    Seconds(2.1f);
    EXPECT_TRUE(Traced("open UILevelPass"));
}

TEST_F(DragItemLevel, Level9EveryPropIsAWrongMoveWhereverItIsLetGoAndGoesBack) {
    OpenShipped(9);
    ASSERT_NE(level, nullptr);
    // The first two places are the very points where the balloon would win, the third is away from
    // both. A prop must get the same answer at all three.
    const Vec2 places[] = {At(kGirl), At(kBalloonTarget), {300, -300}};
    for (size_t prop = 0; prop < 3; ++prop) {
        Element* item = ChildOf("Content/trsItemPropGrid", prop);
        ASSERT_NE(item, nullptr);
        const Vec2 home = At(item);
        for (Vec2 drop : places) {
            // Three props at three places make nine drops on one level. Clearing the trace before
            // each lets the check below demand exactly one marker, at the point of this drop. The
            // next drop starts from the tray again, so it depends on the prop having gone home.
            trace.clear();
            DropItem(item, drop);
            EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong " + Trace::Num(drop.x) +
                                                                    " " + Trace::Num(drop.y)})
                << "prop " << prop;
            EXPECT_EQ(At(item), home) << "prop " << prop;
        }
    }
    EXPECT_EQ(SpriteNameOf("Content/imgGirl"), "1");
    EXPECT_FALSE(level->Solved());
}

TEST_F(DragItemLevel, Level9APropLetGoOnHerAfterTheWinChangesNothing) {
    OpenShipped(9);
    ASSERT_NE(level, nullptr);
    Element* salad = ChildOf("Content/trsItemPropGrid", 1);
    const Vec2 home = At(salad);
    // The press and the short move start the drag before the win. The salad is thus already in the
    // air when the level is solved, which is the situation under test; a press after the win would
    // test something else.
    Pointer(PointerAction::Down, home, 1);  // another finger has the salad
    Pointer(PointerAction::Move, home + Vec2{0, 60}, 1);
    DropItem(kBalloon, At(kGirl));
    ASSERT_EQ(Corrects(), 1);
    // A dragged item rides 150 above the finger, so the finger goes 150 below her centre to put
    // the salad right on it. Before the win that spot would have counted as a wrong move.
    Pointer(PointerAction::Move, At(kGirl) - Vec2{0, 150}, 1);
    Pointer(PointerAction::Up, At(kGirl) - Vec2{0, 150}, 1);
    EXPECT_EQ(Wrongs(), 0);
    EXPECT_EQ(At(salad), home) << "it just goes back to the tray";
    EXPECT_EQ(SpriteNameOf("Content/imgGirl"), "2");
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
    // Ids follow the order of the draggables: p0 to p3 take 0 to 3 and the balloon 4, where the
    // shipped three props leave it 3. A fixed winning id of 3 would fail here. The prop is tried
    // first because a drop after the win would report nothing.
    EXPECT_EQ(Wrongs(), 1);
    EXPECT_EQ(Corrects(), 0);
    DropItem(kBalloon, At(kGirl));
    EXPECT_EQ(Corrects(), 1);
}

// --- level 10 -----------------------------------------------------------------------

/// What taking an item of level 10 may change.
struct Level10Scene {
    // The fields are filled by position in kCalm, in Now and in the table of held scenes. A field
    // added or moved here has to be added or moved at the same place in all three, or values slide
    // silently into the wrong flag.
    std::string face, blanket;
    // Each arm has two pictures, a plain one and one that covers him, and the expected scenes show
    // exactly one of each pair.
    bool armLeft, armLeftOcclude, armRight, armRightOcclude, fold, radioShadow, coconutShadow;
    bool operator==(const Level10Scene&) const = default;
};
// Lets a failed comparison print readable scenes. The flags of a pair stand side by side, so the
// calm scene reads "face1 blanket1 armLeft 10 armRight 10 fold 0 shadows 11".
std::ostream& operator<<(std::ostream& os, const Level10Scene& s) {
    return os << s.face << " " << s.blanket << " armLeft " << s.armLeft << s.armLeftOcclude
              << " armRight " << s.armRight << s.armRightOcclude << " fold " << s.fold
              << " shadows " << s.radioShadow << s.coconutShadow;
}

class Level10 : public DragItemLevel {
protected:
    // One number serves as item id, as index into kItems and as the index of the item's own box in
    // the grid. The three orders must stay the same, or Place(id, id) would no longer mean an item
    // on its own box.
    enum Id { kRadio, kClothes1, kBall, kClothes2, kCoconut };
    static constexpr const char* kItems[] = {"imgRadio", "imgClothes1", "imgBall", "imgClothes2",
                                             "imgCoconut"};
    void SetUp() override {
        OpenShipped(10);
        ASSERT_NE(level, nullptr);
    }
    /// The picture of box i.
    Element* Box(int i) const {
        // The picture is the box's first child. A box that is missing or empty gives null.
        Element* box = ChildOf("trsItemPropGrid", static_cast<size_t>(i));
        return box && box->ChildCount() > 0 ? box->Child(0) : nullptr;
    }
    void Place(int id, int box, Vec2 offset = {}) { DropItem(kItems[id], At(Box(box)) + offset); }

    using Scene = Level10Scene;
    // Reads the scene from the live elements at the moment of the call, so one call before and one
    // after an action can be compared as whole scenes.
    Scene Now() const {
        return {SpriteNameOf("ImgBody/imgFace"), SpriteNameOf("imgBlanket"),
                Active("ImgBody/imgArmLeft"),    Active("ImgBody/imgArmLeftOcclude"),
                Active("imgArmRight"),           Active("imgArmRightOcclude"),
                Active("imgBlanketFold"),        Active("imgRadioShadow"),
                Active("imgCoconutShadow")};
    }
    // The scene with no item taken. A drop that misses must lead back to exactly this, provided
    // that no garment is still held or already in its box.
    static inline const Scene kCalm{"face1", "blanket1", true, false, true,
                                    false,   false,      true, true};
    /// Presses item id and drags it a little: its drag has begun.
    void Take(int id, int finger = 0) {
        // The finger stays down afterwards. The caller has to lift the same finger, or the item
        // remains held into the next step.
        const Vec2 at = At(kItems[id]);
        Pointer(PointerAction::Down, at, finger);
        Pointer(PointerAction::Move, at + Vec2{0, -30}, finger);
    }
};

TEST_F(Level10, TheFifthPlacedItemWinsWhateverTheOrder) {
    // Forward, backward and two mixed orders, so that each run but the first starts and ends with
    // a different item than the layout order would.
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {3, 0, 4, 1, 2}, {2, 4, 1, 3, 0}};
    for (const auto& order : orders) {
        ReopenLevel();
        ASSERT_NE(level, nullptr);
        for (size_t n = 0; n < order.size(); ++n) {
            const int id = order[n];
            Place(id, id);
            EXPECT_FALSE(Active(kItems[id])) << "item " << id << " is in its box";
            EXPECT_EQ(At(kItems[id]), At(Box(id)));
            EXPECT_EQ(Box(id)->GetComponent<Image>()->GetColor(), Color::White());
            // With five items the win may come at n = 4 and no earlier. Checking after each
            // placement catches a level that is solved too soon as well as one that is not solved
            // at all.
            EXPECT_EQ(Corrects(), n + 1 == order.size() ? 1 : 0) << "after " << n + 1 << " items";
        }
        EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -300 2"});
        EXPECT_EQ(Wrongs(), 0);
    }
}

TEST_F(Level10, AnItemCountsWithin100OfItsOwnBoxOnly) {
    struct Case {
        int item, box;
        Vec2 offset;
        bool placed;
    };
    // The corner (100, 100) is about 141 away from the middle and still counts, so the area is a
    // square and not a circle. The last two rows drop an item on the exact middle of another
    // item's box, which shows that nearness alone is not enough.
    const Case cases[] = {
        {kCoconut, kCoconut, {100, 100}, true}, {kCoconut, kCoconut, {-100, -100}, true},
        {kCoconut, kCoconut, {101, 0}, false},  {kCoconut, kCoconut, {0, -101}, false},
        {kBall, kRadio, {0, 0}, false},         {kClothes1, kClothes2, {0, 0}, false},
    };
    for (const Case& c : cases) {
        ReopenLevel();
        ASSERT_NE(level, nullptr);
        const Vec2 home = At(kItems[c.item]);
        // The unfilled tint is read from the layout before the drop, because a filled box turns
        // white and a miss has to leave the tint as it was.
        const Color unfilled = Box(c.box)->GetComponent<Image>()->GetColor();
        Place(c.item, c.box, c.offset);
        const std::string what = std::string(kItems[c.item]) + " on box " + std::to_string(c.box);
        EXPECT_EQ(Active(kItems[c.item]), !c.placed) << what;
        EXPECT_EQ(Wrongs(), c.placed ? 0 : 1) << what;
        if (!c.placed) {
            EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 0 -300"}) << what;
            EXPECT_EQ(At(kItems[c.item]), home) << what;
            EXPECT_EQ(Box(c.box)->GetComponent<Image>()->GetColor(), unfilled) << what;
            EXPECT_EQ(Now(), kCalm) << what;
        }
    }
}

TEST_F(Level10, TakingAnItemChangesTheSceneAndAWrongDropTakesItBack) {
    ASSERT_EQ(Now(), kCalm);
    struct Case {
        int id;
        Scene held;
    };
    // The rows follow the field order of the scene. The radio and the coconut take away just their
    // own shadow, the ball changes nothing, and the two garments alarm him: clothes1 swaps the
    // left arm, clothes2 the right arm, the blanket and the fold.
    const Case cases[] = {
        {kRadio, {"face1", "blanket1", true, false, true, false, false, false, true}},
        {kClothes1, {"face2", "blanket1", false, true, true, false, false, true, true}},
        {kBall, kCalm},
        {kClothes2, {"face2", "blanket2_1", true, false, false, true, true, true, true}},
        {kCoconut, {"face1", "blanket1", true, false, true, false, false, true, false}},
    };
    // The level is not reopened between the cases, so each one starts from the scene the previous
    // wrong drop restored. That is also why the five misses add up below.
    for (const Case& c : cases) {
        const Vec2 home = At(kItems[c.id]);
        Take(c.id);
        EXPECT_EQ(Now(), c.held) << "holding item " << c.id;
        Up({300, 600});  // nowhere near a box
        EXPECT_EQ(Now(), kCalm) << "after item " << c.id << " went back";
        EXPECT_EQ(At(kItems[c.id]), home);
    }
    EXPECT_EQ(Wrongs(), 5);
    for (const auto& sprite :
         {SpriteRef{"Atlas/Level10", "face2"}, SpriteRef{"Atlas/Level10", "blanket2_1"}}) {
        EXPECT_TRUE(fs::exists(SourceOf(sprite))) << sprite.name;
    }
}

TEST_F(Level10, TheJeansMissedWhileTheTShirtIsInItsBoxLeaveHimAlarmed) {
    Place(kClothes1, kClothes1);
    // Both garments set the same face, so the face cannot simply be restored when one of them goes
    // back. Here the jeans undo the blanket, the fold and the right arm, while the face and the
    // left arm still belong to the T-shirt in its box.
    Take(kClothes2);
    Up({300, 600});
    const Scene s = Now();
    EXPECT_EQ(s.face, "face2");
    EXPECT_EQ(s.blanket, "blanket1") << "the blanket is spread over him again";
    EXPECT_FALSE(s.fold);
    EXPECT_TRUE(s.armRight);
    EXPECT_FALSE(s.armRightOcclude);
    EXPECT_TRUE(s.armLeftOcclude) << "without his T-shirt he still covers his chest";
}

TEST_F(Level10, HisFaceStaysAlarmedWhileAnotherFingerStillHoldsTheOtherGarment) {
    Take(kClothes1, 1);
    Take(kClothes2, 0);
    Up({300, 600}, 0);  // the jeans go back, the T-shirt is still away
    EXPECT_EQ(Now().face, "face2");
    EXPECT_TRUE(Now().armLeftOcclude);
    // With the second garment back nothing holds the alarmed face any longer, and the whole scene
    // is calm again. Each of the two releases was a miss of its own.
    Pointer(PointerAction::Up, {300, 600}, 1);  // now the T-shirt goes back too
    EXPECT_EQ(Now(), kCalm);
    EXPECT_EQ(Wrongs(), 2);
}

/// Level 10 with a box too few: the coconut has no box to go to.
constexpr const char* kLevel10FourBoxes = R"({ "name": "UILevel10", "size": [1080, 1920],
    "components": [ { "type": "UILevel10" } ],
    "children": [
      { "name": "trsItemPropGrid", "pos": [0, -500], "children": [
          { "name": "box0", "pos": [-432, 0], "children": [ { "name": "p", "components": [ { "type": "Image" } ] } ] },
          { "name": "box1", "pos": [-216, 0], "children": [ { "name": "p", "components": [ { "type": "Image" } ] } ] },
          { "name": "box2", "pos": [0, 0], "children": [ { "name": "p", "components": [ { "type": "Image" } ] } ] },
          { "name": "box3", "pos": [216, 0] } ] },
      { "name": "ImgBody", "children": [
          { "name": "imgFace", "components": [ { "type": "Image" } ] },
          { "name": "imgArmLeftOcclude" }, { "name": "imgArmLeft" } ] },
      { "name": "imgBlanket", "components": [ { "type": "Image" } ] },
      { "name": "imgArmRightOcclude" }, { "name": "imgArmRight" }, { "name": "imgBlanketFold" },
      { "name": "imgRadioShadow" }, { "name": "imgCoconutShadow" },
      { "name": "imgClothes1", "pos": [-300, 300], "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] },
      { "name": "imgClothes2", "pos": [-100, 300], "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] },
      { "name": "imgBall", "pos": [100, 300], "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] },
      { "name": "imgRadio", "pos": [300, 300], "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] },
      { "name": "imgCoconut", "pos": [0, 0], "components": [ { "type": "Image" }, { "type": "ItemDrags" } ] } ] })";

TEST_F(DragItemLevel, Level10WithoutABoxForAnItemSaysSoAndTheItemJustMisses) {
    // The capture has to exist before the level opens, because the complaints about the boxes are
    // made while it opens and are checked before the first drop.
    LogLines log;
    OpenLevel(10, kLevel10FourBoxes);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(log.With({"UILevel10", "box 3", "no picture"}).size(), 1u);
    EXPECT_EQ(log.With({"UILevel10", "4 boxes for 5 items"}).size(), 1u);
    // The boxes stand 216 apart, so (432, -500) is where a fifth one would be and (216, -500) is
    // box 3, which has no picture. Neither spot can take its item, and both drops are ordinary
    // misses.
    DropItem("imgCoconut", {432, -500});
    DropItem("imgClothes2", {216, -500});
    EXPECT_EQ(Wrongs(), 2);
    EXPECT_TRUE(Active("imgCoconut"));
    DropItem("imgBall", {0, -500});
    EXPECT_FALSE(Active("imgBall")) << "the boxes that are there still work";
}

// --- level 16 -----------------------------------------------------------------------

class Level16 : public DragItemLevel {
protected:
    void SetUp() override {
        OpenShipped(16);
        ASSERT_NE(level, nullptr);
    }
    Vec2 Him() const { return At("itemPerson"); }
    bool ButtonShown() const { return Active("btnCopy"); }
};

TEST_F(Level16, PressesOfFourTenthsOfASecondNeverBringUpTheCopyButton) {
    // Three presses make 1.2 seconds of holding in total, well past the half second needed. The
    // button stays away only if the hold time starts again with each press.
    for (int press = 0; press < 3; ++press) {
        Down(Him());
        Seconds(0.4f);
        Up(Him());
        Seconds(0.3f);
    }
    EXPECT_FALSE(ButtonShown());
}

TEST_F(Level16, HalfASecondOfPressBringsUpTheButtonWhichStaysAfterTheRelease) {
    Down(Him());
    // The two waits bracket the limit: 0.45 seconds is too short, 0.55 is enough.
    Seconds(0.45f);
    EXPECT_FALSE(ButtonShown());
    Seconds(0.1f);
    EXPECT_TRUE(ButtonShown());
    Up(Him());
    Seconds(1);
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(Active("trsCopy"));
    EXPECT_TRUE(TracedKind("correct").empty()) << "the button alone solves nothing";
}

TEST_F(Level16, TheCopyButtonSeatsHisCopyAndSolvesTheLevelOnce) {
    Down(Him());
    Seconds(0.6f);
    Up(Him());
    // The button's place is read after the hold has brought it up, so the tap goes to where it is
    // shown now.
    const Vec2 button = At("btnCopy");
    Down(button);
    Up(button);
    EXPECT_TRUE(Active("trsCopy"));
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 0 -230 2"})
        << "the marker shows 100 below the empty seat";
    // The second tap hits the same spot on the solved level and must not be reported as another
    // win.
    Down(button);
    Up(button);
    EXPECT_EQ(Corrects(), 1);
}

TEST_F(Level16, AHoldThatDragsHimCountsAndHeStaysWhereHeIsLetGo) {
    const Vec2 start = Him();
    Down(start);
    for (int i = 1; i <= 40; ++i) {  // two thirds of a second of dragging
        Move(start + Vec2{4.0f * i, -3.0f * i});
    }
    EXPECT_TRUE(ButtonShown());
    // The same point as the last move of the loop: 40 steps of (4, -3) make (160, -120). The
    // release adds no movement, so his final place comes from the drag alone.
    const Vec2 finger = start + Vec2{160, -120};
    Up(finger);
    EXPECT_EQ(Him(), (finger + Vec2{0, 150}));
    EXPECT_TRUE(TracedKind("wrong").empty());
}

TEST_F(Level16, HeIsNeverLetGoOutOfReach) {
    DragTo(Him(), {-360, 950});  // he would ride 150 above the top of the screen
    // Without the limit he would end at y = 1100, above the screen's edge at 960. The bar begins
    // at 750 and half his height is 210, which leaves his middle at 540; x was within reach and
    // stays -360.
    EXPECT_EQ(Him(), Vec2(-360, 750 - 210)) << "his top stays below the HUD bar";
    Down(Him());
    Seconds(0.6f);
    Up(Him());
    EXPECT_TRUE(ButtonShown()) << "he can still be held there";
}

TEST_F(Level16, TheButtonCaptionFollowsTheLanguage) {
    EXPECT_EQ(Find("btnCopy/txtCopy")->GetComponent<Text>()->text, "Copy");
    // The record changes before the event goes out, so whoever answers the event already reads the
    // new language.
    record().curLanguage = Language::CN;
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    Frames(1);
    EXPECT_EQ(Find("btnCopy/txtCopy")->GetComponent<Text>()->text, "复制");
}

// --- level 17 -----------------------------------------------------------------------

class Level17 : public DragItemLevel {
protected:
    static constexpr const char* kMoney = "BG/imgMoney";
    void SetUp() override {
        OpenShipped(17);
        ASSERT_NE(level, nullptr);
    }
    Vec2 Box() const { return At("BG/trsMoney"); }
};

TEST_F(Level17, MoneyLetGoElsewhereLiesThereQuietlyAndCanBeTakenAgain) {
    const Vec2 statue = At("BG/imgStatue");
    DropItem(kMoney, statue);
    EXPECT_EQ(At(kMoney), statue) << "it stays where it was let go";
    // Unlike the props of level 9, money that misses costs nothing: it stays put and gives neither
    // marker nor sound.
    EXPECT_TRUE(TracedKind("wrong").empty());
    EXPECT_TRUE(TracedKind("sound").empty());
    EXPECT_EQ(SpriteNameOf(kMoney), "cash");
    // The offset is well inside the box but off its middle. The marker expected next does not
    // follow it: (-170, -490) is measured from the box at (-170, -390), not from the drop at
    // (-230, -320).
    DropItem(kMoney, Box() + Vec2{-60, 70});
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct -170 -490 2"})
        << "the marker shows 100 below the box";
    EXPECT_EQ(At(kMoney), At("BG/trsTarget"));
    EXPECT_EQ(SpriteNameOf(kMoney), "money");
    Vec2 native;
    ASSERT_TRUE(SvgSize(ImageAt(kMoney)->GetSprite(), &native));
    EXPECT_EQ(Find(kMoney)->Size(), native);
    EXPECT_EQ(SpriteNameOf("BG/imgStatue"), "man2");
    EXPECT_TRUE(fs::exists(SourceOf(ImageAt("BG/imgStatue")->GetSprite())));
}

TEST_F(Level17, TheBoxTakesTheMoneyWithin100OfItsSlot) {
    struct Case {
        Vec2 offset;
        bool wins;
    };
    // The square is inclusive, as the corner cases at exactly 100 show, and a miss leaves the
    // wrong count at zero.
    for (const Case& c : {Case{{100, 100}, true}, Case{{-100, -100}, true}, Case{{101, 0}, false},
                          Case{{0, 101}, false}}) {
        ReopenLevel();
        ASSERT_NE(level, nullptr);
        DropItem(kMoney, Box() + c.offset);
        EXPECT_EQ(Corrects(), c.wins ? 1 : 0) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(Wrongs(), 0);
    }
}

TEST_F(Level17, MoneyLetGoOutOfReachIsKeptWhereTheFingerCanTakeItAgain) {
    struct Case {
        // The finger is where the release happens, the kept point is where the note must lie
        // afterwards. Between the two come the 150 the note rides above the finger and then the
        // limits of the reachable area.
        const char* where;
        Vec2 finger;
        Vec2 kept;
    };
    // The note is 150 x 100; it must rest on the screen between the HUD bars
    // (y 750 at the top, -585 at the bottom, where the HUD's buttons begin).
    const Case cases[] = {
        {"past the top of the screen", {300, 900}, {300, 700}},
        {"under the bottom bar", {-100, -950}, {-100, -535}},
        {"beyond the right edge", {800, 0}, {465, 150}},
        {"far off the screen", {-100000, -100000}, {-465, -535}},
    };
    // Half the note is 75 by 50, so its middle may go to 540 - 75 = 465 on either side, up to 750
    // - 50 = 700 and down to -585 + 50 = -535. A finger at (800, 0) holds the note at (800, 150);
    // x is cut to 465 and y stays 150.
    for (const Case& c : cases) {
        ReopenLevel();
        ASSERT_NE(level, nullptr);
        DragTo(At(kMoney), c.finger);
        EXPECT_EQ(At(kMoney), c.kept) << c.where;
        // This second drag has to pick the note up at its kept place, so it fails if the note
        // ended off the screen or under something that takes the press.
        DropItem(kMoney, Box());
        EXPECT_EQ(Corrects(), 1) << "taken again from " << c.where;
    }
}

// --- level 22 -----------------------------------------------------------------------

class Level22 : public DragItemLevel {
protected:
    void SetUp() override {
        OpenShipped(22);
        ASSERT_NE(level, nullptr);
    }
    /// Her width now, as a share of her width at the start.
    float Width() const { return Find("Content/imgGirl")->LocalScale().x; }
    /// Both fingers at y = 140, each `half` from x = 0 (their distance is 2 * half).
    void Fingers(float half, PointerAction action = PointerAction::Move) {
        // Finger 0 acts before finger 1. Callers approach a distance in small steps, because the
        // level refuses a large change of distance within one frame.
        Pointer(action, {-half, 140}, 0);
        Pointer(action, {half, 140}, 1);
    }
    void Lift(float half) { Fingers(half, PointerAction::Up); }
    // Recognises the win by its marker at her middle, not by her picture, so the tests can check
    // the picture separately.
    bool Slim() const { return Traced("correct 0 140 2"); }
};

TEST_F(Level22, SpreadingFirstChangesNothingThenAPinch160PixelsCloserWins) {
    // The distance goes from 300 out to 400, and the squeeze is counted from the 400. Counted from
    // the first touch, the later distance of 250 would be a squeeze of just 50.
    Fingers(150, PointerAction::Down);
    Fingers(200);  // 100 apart more: she is as wide as she gets
    EXPECT_EQ(Width(), 1);
    Fingers(175);
    Fingers(150);
    Fingers(125);  // 150 closer than where the pinch began
    // This fits a loss of 1/800 of her width per pixel: 1 - 150/800 = 0.8125, a value a float
    // holds exactly. At 160 pixels the same rate gives 0.8, the point where she turns slim.
    EXPECT_EQ(Width(), 0.8125f);
    EXPECT_FALSE(Slim());
    Fingers(120);  // 160 closer
    EXPECT_TRUE(Slim());
    EXPECT_EQ(SpriteNameOf("Content/imgGirl"), "Thin");
    EXPECT_EQ(Width(), 1) << "the slim picture is drawn at her full scale";
    EXPECT_TRUE(fs::exists(SourceOf(ImageAt("Content/imgGirl")->GetSprite())));
    // The pinch has stopped: more squeezing changes nothing and reports nothing.
    Fingers(60);
    Fingers(10);
    Lift(10);
    EXPECT_EQ(Width(), 1);
    EXPECT_EQ(Corrects(), 1);
}

TEST_F(Level22, TheDesktopShiftDragIsAPinchThatWorks) {
    // Shift held at the press: the second finger joins at the press point and moves
    // mirrored, so dragging out spreads the fingers and dragging back pinches them.
    sdl::StandIns desktop;
    const auto screen = [this](Vec2 world) {
        return engine.input().mapping().WorldToScreen(world);
    };
    desktop.MouseDown(screen({0, 140}), true, engine.input());
    Frames(1);
    // The mirrored finger is at -x, so the distance is 2x: this loop spreads the fingers to 200,
    // and on the way back x = 20 brings them to 40, which is the 160 needed. The loop then stops
    // by itself.
    for (float x = 10; x <= 100; x += 10) {
        desktop.MouseMove(screen({x, 140}), engine.input());
        Frames(1);
    }
    EXPECT_EQ(Width(), 1);
    for (float x = 90; x >= 10 && !Slim(); x -= 10) {
        desktop.MouseMove(screen({x, 140}), engine.input());
        Frames(1);
    }
    desktop.MouseUp(screen({10, 140}), engine.input());
    Frames(1);
    EXPECT_TRUE(Slim()) << "fingers 200 apart brought to 40";
}

TEST_F(Level22, OneFingerNeverSqueezesHer) {
    Pointer(PointerAction::Down, {-150, 140}, 0);
    // The finger travels 200 pixels in total, more than the 160 a pinch needs, so counting the
    // movement of one finger would show in her width.
    for (float x = -150; x < 100; x += 50) {
        Pointer(PointerAction::Move, {x, 140}, 0);
    }
    EXPECT_EQ(Width(), 1);
}

/// Finger sequences that are no pinch of the same two fingers; each would make her
/// slim at once if the distance were not taken afresh (or the frame not refused).
TEST_F(Level22, FingersThatChangeOrJumpSolveNothing) {
    LogLines log(spdlog::level::info);
    struct Step {
        PointerAction action;
        Vec2 at;
        int finger;
        /// Queued in the same frame as the next step.
        bool withNext = false;
    };
    using enum PointerAction;
    // The logged text is part of the message the level must write for the case; null means that
    // the log is not looked at.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* logged;
    };
    const Case cases[] = {
        {"a third finger takes the place of a lifted second",
         {{Down, {-150, 140}, 0},
          {Down, {150, 140}, 1},
          {Down, {-140, 140}, 2},
          {Up, {150, 140}, 1},
          {Move, {-135, 140}, 2}},
         "follows fingers 0 and 2"},
        {"the second finger is lifted and put down again beside the first",
         {{Down, {-150, 140}, 0},
          {Down, {150, 140}, 1},
          {Up, {150, 140}, 1},
          {Down, {-140, 140}, 1},
          {Move, {-135, 140}, 1}},
         nullptr},
        {"the first finger is lifted and put down again beside the second",
         {{Down, {-150, 140}, 0},
          {Down, {150, 140}, 1},
          {Up, {-150, 140}, 0},
          {Down, {140, 140}, 0},
          {Move, {135, 140}, 0}},
         "follows fingers 1 and 0"},
        {"a finger jumps across in one frame",
         {{Down, {-150, 140}, 0},
          {Down, {150, 140}, 1},
          {Move, {-140, 140}, 1},
          {Move, {-135, 140}, 1}},
         "jumped from 300 to 10 px"},
        {"both fingers jump together by the whole squeeze",
         {{Down, {-150, 140}, 0},
          {Down, {150, 140}, 1},
          {Move, {-70, 140}, 0, true},
          {Move, {70, 140}, 1}},
         "jumped from 300 to 140 px"},
        {"a finger comes down off the screen",
         {{Down, {-150, 140}, 0},
          {Down, {5000, 140}, 1},
          {Move, {150, 140}, 1},
          {Move, {-140, 140}, 1}},
         nullptr},
    };
    for (const Case& c : cases) {
        ReopenLevel();
        ASSERT_NE(level, nullptr);
        for (const Step& s : c.steps) {
            // Events are queued directly so that two of them can share a frame. In the case where
            // both fingers jump, the distance must fall from 300 to 140 at once; a frame in
            // between would split it into two smaller steps.
            engine.input().QueuePointer(
                {s.action, s.finger, engine.input().mapping().WorldToScreen(s.at)});
            if (!s.withNext) {
                Frames(1);
            }
        }
        EXPECT_FALSE(Slim()) << c.what;
        // She turns slim at 0.8, so a width above it shows that none of the false squeeze was
        // counted as a full one.
        EXPECT_GT(Width(), 0.8f) << c.what;
        if (c.logged) {
            // The capture runs through all the cases, so a message must be worded for its own
            // case; a text that an earlier case also logs would be found here without proving
            // anything.
            EXPECT_FALSE(log.With({"UILevel22", c.logged}).empty()) << c.what;
        }
        // The cases end with different fingers still down. All three are lifted, or a leftover
        // finger would be one of the pair followed in the next case.
        for (int finger = 0; finger < 3; ++finger) {
            Pointer(Up, {0, 0}, finger);
        }
    }
    // After all that, an honest pinch still works.
    ReopenLevel();
    Fingers(150, PointerAction::Down);
    // The distance falls from 300 to 100 in steps of 40, passing the needed 160 at 140, and no
    // step is large enough to be refused as a jump.
    for (float half = 130; half >= 50; half -= 20) {
        Fingers(half);
    }
    EXPECT_TRUE(Slim());
}

TEST_F(Level22, APinchOnAScreenShownOverTheLevelSolvesNothing) {
    // Added to the root after the level, the full-size image lies over it and takes the presses.
    // The pinch below is the same one that wins once the dialog is gone, so the dialog alone makes
    // the difference.
    Element* dialog = engine.Root()->CreateChild("dialog");
    dialog->SetSize({1080, 1920});
    dialog->AddComponent<Image>();
    Fingers(150, PointerAction::Down);
    for (float half = 130; half >= 50; half -= 20) {
        Fingers(half);
    }
    EXPECT_FALSE(Slim());
    EXPECT_EQ(Width(), 1);
    // Both fingers are lifted before the dialog goes, so the next pinch starts with new presses
    // that reach the level.
    Lift(50);
    Element::Destroy(dialog);
    Frames(1);
    Fingers(150, PointerAction::Down);
    for (float half = 130; half >= 50; half -= 20) {
        Fingers(half);
    }
    EXPECT_TRUE(Slim());
}

TEST_F(Level22, APropLetGoOnHerAfterTheWinChangesNothing) {
    Element* apple = ChildOf("Content/trsItemPropGrid", 1);
    const Vec2 home = At(apple);
    Fingers(150, PointerAction::Down);
    // The two pinching fingers go down first, as the level follows the first two; the third can
    // then hold the apple without disturbing the squeeze.
    Pointer(PointerAction::Down, home, 2);  // a third finger takes the apple
    Pointer(PointerAction::Move, home + Vec2{0, 60}, 2);
    for (float half = 130; half >= 50; half -= 20) {
        Fingers(half);
    }
    ASSERT_TRUE(Slim());
    Pointer(PointerAction::Move, At("Content/trsTarget") - Vec2{0, 150}, 2);
    Pointer(PointerAction::Up, At("Content/trsTarget") - Vec2{0, 150}, 2);
    EXPECT_EQ(Wrongs(), 0);
    EXPECT_EQ(At(apple), home);
}

TEST_F(Level22, APropOnHerIsAWrongMoveAndEveryPropGoesBack) {
    for (size_t prop = 0; prop < 3; ++prop) {
        Element* item = ChildOf("Content/trsItemPropGrid", prop);
        ASSERT_NE(item, nullptr);
        const Vec2 home = At(item);
        trace.clear();
        // The marker (100, -10) puts her target at (0, 140). An x offset of exactly 100 still
        // counts as on her, and the drop one unit further right does not, so the wrong count stays
        // at 1.
        const Vec2 onHer = At("Content/trsTarget") + Vec2{100, -150};
        DropItem(item, onHer);
        EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong 100 -10"}) << prop;
        EXPECT_EQ(At(item), home);
        DropItem(item, onHer + Vec2{1, 0});  // just beside her: back home without a marker
        EXPECT_EQ(Wrongs(), 1) << prop;
        EXPECT_EQ(At(item), home);
    }
    EXPECT_EQ(Width(), 1);
}

// --- level 38 -----------------------------------------------------------------------

class Level38 : public DragItemLevel {
protected:
    static constexpr const char* kRail = "Content/Scroll View/Viewport/trsItemClothesGrid";
    void SetUp() override {
        OpenShipped(38);
        ASSERT_NE(level, nullptr);
    }
    // The index is the garment's place among the rail's children, and a garment being dragged is
    // moved to the end of them. Fetch the elements you need before a drag starts, not during it.
    Element* Dress(size_t id) const { return ChildOf(kRail, id); }
    // Finds a garment by name, which does not depend on the order of the children.
    Element* DressNamed(const std::string& name) const {
        return Find(std::string(kRail) + "/" + name);
    }
    /// A point of the rail's bar, above the garments, `x` from the middle.
    Vec2 Bar(float x) const { return At("Content/Scroll View") + Vec2{x, 120}; }
    /// Slides the rail to the left as far as it goes, dragging its bar above the garments.
    void SlideLeft() { DragTo(Bar(300), Bar(-200), 12); }
    Vec2 Her() const { return At("Content/trsTarget"); }
};

TEST_F(Level38, DressZeroOnHerShowsHerInItWithAWrongMoveAndGoesBackToTheRail) {
    Element* coat = Dress(0);
    ASSERT_NE(coat, nullptr);
    // The place is taken relative to the rail, so it describes the garment's slot there and not a
    // point on the screen.
    const Vec3 home = coat->LocalPosition();
    DropItem(coat, Her() + Vec2{-30, 40});
    EXPECT_EQ(SpriteNameOf("Content/imgWomen"), "1");
    EXPECT_EQ(TracedKind("wrong"), std::vector<std::string>{"wrong -30 330"});
    EXPECT_EQ(coat->LocalPosition(), home);
    EXPECT_FALSE(level->Solved());
}

TEST_F(Level38, EveryDressIsPutOnButOnlyTheRedOneWins) {
    for (size_t id = 0; id < 5; ++id) {
        ReopenLevel();
        ASSERT_NE(level, nullptr);
        if (id >= 3) {
            SlideLeft();  // the red dress and the blouse are off the screen at first
        }
        Element* dress = Dress(id);
        ASSERT_NE(dress, nullptr);
        // Read after the slide, because the rail carries its garments along and home is now a
        // different point on the screen.
        const Vec2 home = At(dress);
        DropItem(dress, Her());
        // The woman's pictures are numbered one higher than the garments, as "0" is her picture
        // before she wears one of them. Garment 3, the winner, gives "4".
        EXPECT_EQ(SpriteNameOf("Content/imgWomen"), std::to_string(id + 1)) << id;
        EXPECT_TRUE(fs::exists(SourceOf(ImageAt("Content/imgWomen")->GetSprite()))) << id;
        EXPECT_EQ(Corrects(), id == 3 ? 1 : 0) << id;
        EXPECT_EQ(Wrongs(), id == 3 ? 0 : 1) << id;
        EXPECT_EQ(At(dress), home) << "back in its place on the (slid) rail: " << id;
        if (id == 3) {
            // The red dress also paused the screen: the rail no longer slides back.
            DragTo(Bar(-200), Bar(300), 12);
            EXPECT_EQ(At(dress), home);
        }
    }
}

TEST_F(Level38, TheRedDressIsOffTheScreenUntilTheRailSlides) {
    Element* red = DressNamed("itemReddress");
    ASSERT_NE(red, nullptr);
    // The tests pick the winner by index 3. This ties that index to the named element, so a
    // reordered rail is noticed here first.
    EXPECT_EQ(red, Dress(3));
    EXPECT_GT(At(red).x, 540) << "its middle starts beyond the right edge";
    SlideLeft();
    // Half the screen less half the dress: the whole garment is in view, not just its middle.
    EXPECT_LT(std::fabs(At(red).x), 540 - red->Size().x / 2);
}

// The arrow on the rail's bar slides the rail on one garment a tap, up to the rail's end,
// and goes once the end is in; it sits clear of every garment.
TEST_F(Level38, TheArrowSlidesTheRailOnAndGoesOnceItsEndIsIn) {
    Element* arrow = Find("Content/Scroll View/btnMore");
    ASSERT_NE(arrow, nullptr);
    Element* red = Dress(3);
    const float redStart = At(red).x;
    for (size_t id = 0; id < 5; ++id) {
        const Vec2 d = At(arrow) - At(Dress(id));
        // Two upright boxes are clear of each other when their middles are further apart than half
        // their summed sizes on at least one axis, hence the "or".
        EXPECT_TRUE(std::fabs(d.x) > (arrow->Size().x + Dress(id)->Size().x) / 2 ||
                    std::fabs(d.y) > (arrow->Size().y + Dress(id)->Size().y) / 2)
            << "the arrow covers garment " << id;
    }
    Down(At(arrow));
    Up(At(arrow));
    // The rail glides, so the new place can be read only after the movement has had time to end.
    Frames(30);
    EXPECT_NEAR(At(red).x, redStart - 310, 0.5f);
    EXPECT_TRUE(arrow->ActiveSelf());
    Down(At(arrow));
    Up(At(arrow));
    Frames(30);
    // Both distances count from the start: the first tap moved the rail 310 and the second just
    // 190 more, because the rail had reached its end.
    EXPECT_NEAR(At(red).x, redStart - 500, 0.5f) << "no further than the rail's end";
    EXPECT_LT(std::fabs(At(red).x), 540 - red->Size().x / 2);
    EXPECT_FALSE(arrow->ActiveSelf()) << "nothing more to bring in";
    DropItem(red, Her());
    EXPECT_EQ(Corrects(), 1);
}

TEST_F(Level38, AGarmentCountsOnlyWithinItsBoxOnHer) {
    struct Case {
        Vec2 offset;
        bool onHer;
    };
    // The limits differ by axis, 100 across and 150 up and down, both inclusive. A miss leaves
    // picture "0" and gives no marker.
    for (const Case& c : {Case{{100, 150}, true}, Case{{-100, -150}, true}, Case{{101, 0}, false},
                          Case{{0, 151}, false}}) {
        ReopenLevel();
        ASSERT_NE(level, nullptr);
        DropItem(Dress(1), Her() + c.offset);
        EXPECT_EQ(SpriteNameOf("Content/imgWomen"), c.onHer ? "2" : "0")
            << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(Wrongs(), c.onHer ? 1 : 0) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(Level38, TheDressBeingDraggedIsDrawnInFrontOfTheOthers) {
    Element* coat = Dress(0);
    const Vec2 home = At(coat);
    Down(At(coat));
    Move(At(coat) + Vec2{0, 40});
    Element* rail = Find(kRail);
    // Children are drawn in order, so the last child lies in front. The position check at the end
    // makes sure that this reordering does not shift the garment's slot on the rail.
    EXPECT_EQ(rail->Child(rail->ChildCount() - 1), coat);
    Up(At(coat) - Vec2{0, 150});
    EXPECT_EQ(At(coat), home) << "in front, but still in its place";
}

TEST_F(Level38, ADressLetGoOnHerByAnotherFingerAfterTheWinChangesNothing) {
    SlideLeft();
    // Both garments are fetched before either is dragged, while their indices still match their
    // ids.
    Element* red = Dress(3);
    Element* blouse = Dress(4);
    const Vec2 blouseHome = At(blouse);
    // Finger 1 takes the blouse while finger 0 brings the red dress.
    Pointer(PointerAction::Down, blouseHome, 1);
    Pointer(PointerAction::Move, blouseHome + Vec2{0, 60}, 1);
    DropItem(red, Her());
    ASSERT_EQ(Corrects(), 1);
    // The blouse comes down on her very middle, where it would have dressed her and counted as a
    // wrong move had the level still been open.
    Pointer(PointerAction::Move, Her() - Vec2{0, 150}, 1);
    Pointer(PointerAction::Up, Her() - Vec2{0, 150}, 1);
    EXPECT_EQ(SpriteNameOf("Content/imgWomen"), "4") << "she keeps the red dress";
    EXPECT_EQ(Wrongs(), 0);
    EXPECT_EQ(At(blouse), blouseHome);
}

}  // namespace
}  // namespace tw::test

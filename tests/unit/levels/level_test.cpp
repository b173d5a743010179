// What every level shares: the box test, the once-only success report, misses,
// drags in three styles, keeping a let-go element in reach and a layout that
// lacks a part.

#include "engine/Image.h"
#include "level_fixture.h"
#include "levels/toolkit/Drag.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

// The last two arguments of Within are half sizes measured from the centre t, the first for x and
// the second for y. With 50 and 50 around (100, -200) the corner (150, -150) is still in and x =
// 150.5 is out. The cases with 100 and 200 would fail if the two were swapped.
TEST(BoxTest, TheBorderCountsAsInside) {
    struct Case {
        Vec3 p;
        float a, b;
        bool inside;
    };
    const Vec3 t{100, -200, 0};
    const Case cases[] = {
        {{100, -200, 0}, 50, 50, true},     {{150, -150, 0}, 50, 50, true},
        {{50, -250, 0}, 50, 50, true},      {{150.5f, -200, 0}, 50, 50, false},
        {{100, -149.5f, 0}, 50, 50, false}, {{200, -400, 0}, 100, 200, true},
        {{201, -400, 0}, 100, 200, false},  {{100, -401, 0}, 100, 200, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Level::Within(c.p, t, c.a, c.b), c.inside)
            << c.p.x << "," << c.p.y << " within (" << c.a << ", " << c.b << ")";
    }
}

// The expected places pin the reach to x from -540 to 540 and y from -585 to 750, applied to the
// element's edges and not its centre. A 100 wide element at x = 540 would end at 590, so it moves
// 50 left to 490. One 1200 wide cannot fit between the sides, so its centre goes to x = 0.
TEST(KeepInReach, BringsALetGoElementBackWhollyInsideTheReach) {
    struct Case {
        Vec3 at;
        Vec2 size;
        Vec3 kept;
    };
    const Case cases[] = {
        {{100, 200, 0}, {100, 100}, {100, 200, 0}},      // inside: stays
        {{540, 0, 0}, {100, 100}, {490, 0, 0}},          // past the right edge
        {{-600, -900, 0}, {200, 100}, {-440, -535, 0}},  // off the bottom left corner
        {{0, 760, 0}, {10, 40}, {0, 730, 0}},            // under the top bar
        {{300, 0, 0}, {1200, 100}, {0, 0, 0}},           // wider than the reach: middle
    };
    for (const Case& c : cases) {
        auto e = Element::Create();
        e->SetSize(c.size);
        e->SetPosition(c.at);
        Level::KeepInReach(e.get());
        EXPECT_EQ(e->Position(), c.kept) << c.at.x << "," << c.at.y;
    }
    Level::KeepInReach(nullptr);  // nothing to keep: no crash
}

// The group is measured by the box around both elements, and one shift is applied to both. With
// the left one at 450 the box runs from 400 to 600, 60 past the edge at 540, so both move 60 left.
// Keeping each element in reach by itself would move just the right one and close the gap.
TEST(KeepInReach, BringsAGroupBackAsOneKeepingItsShape) {
    struct Case {
        const char* what;
        Vec3 left;  // the group: two 100 x 100 elements side by side, 100 apart
        Vec3 keptLeft;
    };
    const Case cases[] = {
        {"inside", {0, 0, 0}, {0, 0, 0}},
        {"past the right edge", {450, 0, 0}, {390, 0, 0}},
        {"off the top left corner", {-700, 900, 0}, {-490, 700, 0}},
        {"under the bottom buttons", {0, -600, 0}, {0, -535, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = Element::Create(), b = Element::Create();
        a->SetSize({100, 100});
        b->SetSize({100, 100});
        a->SetPosition(c.left);
        b->SetPosition(c.left + Vec3{100, 0, 0});
        Element* const group[] = {a.get(), b.get()};
        Level::KeepInReach(group);
        EXPECT_EQ(a->Position(), c.keptLeft);
        EXPECT_EQ(b->Position(), c.keptLeft + Vec3(100, 0, 0)) << "the group kept its shape";
    }
    // A group wider than the reach sits in its middle, still in one piece.
    auto a = Element::Create(), b = Element::Create();
    a->SetSize({600, 100});
    b->SetSize({600, 100});
    // The box runs from 600 to 1800 with its centre at 1200, so both elements move by -1200, to
    // -300 and 300. At 1200 wide it exceeds the 1080 of the reach.
    a->SetPosition({900, 0, 0});
    b->SetPosition({1500, 0, 0});
    Element* const wide[] = {a.get(), b.get()};
    Level::KeepInReach(wide);
    EXPECT_EQ(a->Position(), Vec3(-300, 0, 0));
    EXPECT_EQ(b->Position(), Vec3(300, 0, 0));
}

// The styles differ in y alone: Raised adds 100 and Item adds 150. DropItem and DropPiece in the
// fixture take the same 150 off their drop point, so a change to the Item offset must be made
// there too.
TEST(DragStyles, EachStyleSetsItsElementAtItsPlaceAboveTheFinger) {
    const Vec3 finger{10, 20, 0};
    EXPECT_EQ(FollowPosition(DragStyle::Exact, finger), Vec3(10, 20, 0));
    EXPECT_EQ(FollowPosition(DragStyle::Raised, finger), Vec3(10, 120, 0));
    EXPECT_EQ(FollowPosition(DragStyle::Item, finger), Vec3(10, 170, 0));
}

/// A level with one draggable chip that wins on the target and misses elsewhere.
class UILevel901 final : public Level {
public:
    TW_COMPONENT(UILevel901)
    Part<Element> chip{this, "Content/chip"};
    // The path is looked up below the level's own element. A layout without it leaves the level
    // incomplete, which the last test of this fixture relies on.
    Part<Element> trsTarget{this, "Content/trsTarget"};
    // Counts the presses that reach the chip, so a test can tell that a solved level ignores the
    // finger even where the trace shows nothing.
    int presses = 0;
    void Wire() override {
        Drag(chip.element(), DragStyle::Exact)
            .OnPress([this](const DragEvent&) { ++presses; })
            .OnDrop([this](const DragEvent& drop) {
                // The drop is judged by where the chip is and not by the finger; with the Exact
                // style the two agree. The 50 is a half size: a drop at (40, 340) is 40 off the
                // target at (0, 300) on both axes and wins.
                if (!Within(chip.element(), trsTarget.element(), 50)) {
                    return drop.Miss();
                }
                Solve(drop.pointer);
            });
    }
};

// The component type must be the name the fixture registers. The target's size of 10 by 10 plays
// no part in the win, which uses the target's position and the 50 in the drop handler.
constexpr const char* kChipLevel = R"({ "name": "UILevel901", "size": [1080, 1920],
    "components": [ { "type": "UILevel901" } ],
    "children": [ { "name": "Content", "size": [1080, 1920], "children": [
        { "name": "chip", "pos": [0, -400], "size": [120, 120],
          "components": [ { "type": "Image" } ] },
        { "name": "trsTarget", "pos": [0, 300], "size": [10, 10] } ] } ] })";

class ChipLevel : public LevelTest {
protected:
    // Registered in the constructor, before a test body can open a layout that names this type.
    ChipLevel() { ComponentRegistry::Instance().Add<UILevel901>("UILevel901"); }
    // The cast is unchecked: use it after a test has found level not null, with a layout whose
    // root carries UILevel901.
    UILevel901* chip() { return static_cast<UILevel901*>(level); }
};

TEST_F(ChipLevel, AMissReturnsTheChipAndCountsEachTime) {
    OpenLevel(901, kChipLevel);
    ASSERT_NE(level, nullptr);
    DragTo({0, -400}, {300, 0});
    EXPECT_EQ(Find("Content/chip")->Position(), Vec3(0, -400, 0)) << "back at its start";
    // Starts from the first place again, so this drag picks the chip up only if the miss before it
    // really put the chip back.
    DragTo({0, -400}, {-300, 0});
    EXPECT_EQ(CountTraced("wrong 300 0") + CountTraced("wrong -300 0"), 2);
    EXPECT_EQ(ui->curLevelFaultsTimes, 2);
}

TEST_F(ChipLevel, SuccessIsReportedOnceAndTheLevelThenIgnoresTheFinger) {
    OpenLevel(901, kChipLevel);
    ASSERT_NE(level, nullptr);
    DragTo({0, -400}, {40, 340});
    EXPECT_EQ(TracedKind("correct"), std::vector<std::string>{"correct 40 340 2"});
    EXPECT_TRUE(level->Solved());
    // However often the rules would find it solved again, nothing more is reported.
    level->Solve({0, 0, 0});
    // Calling Solve and Miss directly goes round the drag, so this shows that the two reports are
    // themselves closed after a success, not just the input.
    level->Miss({0, 0, 0});
    const int pressesBefore = chip()->presses;
    // Begins where the chip was dropped, so an unsolved level would take this press and count it.
    DragTo({40, 340}, {500, 500});
    EXPECT_EQ(TracedKind("correct").size(), 1u);
    EXPECT_TRUE(TracedKind("wrong").empty());
    EXPECT_EQ(chip()->presses, pressesBefore) << "a solved level took a press";
}

TEST_F(ChipLevel, ASecondFingerCannotTakeOrDropTheHeldChip) {
    OpenLevel(901, kChipLevel);
    ASSERT_NE(level, nullptr);
    Down({0, -400}, 0);
    Move({0, -300}, 0);
    Down({0, -300}, 1);  // lands on the held chip
    Move({400, 400}, 1);
    Up({400, 400}, 1);
    EXPECT_EQ(Find("Content/chip")->Position(), Vec3(0, -300, 0));
    EXPECT_TRUE(TracedKind("wrong").empty()) << "the other finger's release was a drop";
    Up({0, -300}, 0);
    // Finger 0 still owned the chip, so its release is the one drop. At (0, -300) the chip is 600
    // below the target, hence a miss.
    EXPECT_EQ(TracedKind("wrong").size(), 1u);
}

TEST_F(ChipLevel, TheLevelKnowsItsPlaceAndItsSheet) {
    OpenLevel(901, kChipLevel);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->place().position, 1);
    EXPECT_EQ(level->place().number, 901);
    EXPECT_EQ(level->LevelSprite("face2"), (SpriteRef{"Atlas/Level901", "face2"}));
}

TEST_F(ChipLevel, ALayoutWithoutAPartIsSkippedAndNamesWhatIsMissing) {
    std::string broken = kChipLevel;
    // The 11 characters are the nine of the name and its two quotes. The element stays in the
    // layout under another name, so the JSON remains valid and just the lookup of the part fails.
    broken.replace(broken.find("\"trsTarget\""), 11, "\"elsewhere\"");
    Layout("Prefabs/Level/UILevel901", R"({ "format": 1, "root": )" + broken + " }");
    // A second level has to be stored behind the broken one, or there would be nothing to move on
    // to. This is also why the test does not use OpenLevel, which stores a single level.
    Stored(1, {901, 1});
    LogLines log;
    Launch();
    ui->OpenLevel(1);
    EXPECT_FALSE(ui->GetUIIsOpened("UILevel901")) << "the broken level is not kept";
    EXPECT_EQ(CountTraced("open UILevel901"), 0) << "the broken screen was shown";
    EXPECT_EQ(ui->curLevel, 2) << "the next position stands in, as after a gap";
    EXPECT_TRUE(ui->GetUIActive("UILevel1"));
    EXPECT_EQ(log.With({"Prefabs/Level/UILevel901", "Content/trsTarget: no element"}).size(), 1u);
}

}  // namespace
}  // namespace tw::test

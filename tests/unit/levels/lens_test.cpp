// The toolkit's lens (levels/toolkit/Lens.h) on a small level of its own: where
// a release finds the spot (the box's border inside), what finding it does, and
// that a lens let go anywhere else stays where the player can take it again.

#include <cmath>
#include <string>

#include "engine/Element.h"
#include "engine/Image.h"
#include "level_fixture.h"
#include "levels/toolkit/Lens.h"

namespace tw::test {
namespace {

/// A lens with a frame over a spot, and a count of the moves a chained handler saw.
class UILevel6102 final : public Level {
public:
    TW_COMPONENT(UILevel6102)
    Part<Image> lens{this, "Content/lens"};
    Part<Image> frame{this, "Content/lens/frame"};
    Part<Element> spot{this, "Content/spot"};
    int moves = 0;

    void Wire() override {
        DragLens(*this, lens.get(), frame.get(), spot.element(), 50)
            .OnMove([this](const DragEvent&) { ++moves; });
    }
};

constexpr const char* kLensLevel = R"({ "name": "UILevel6102", "size": [1080, 1920],
    "components": [ { "type": "UILevel6102" } ],
    "children": [ { "name": "Content", "size": [1080, 1920], "children": [
        { "name": "spot", "pos": [100, 200], "size": [10, 10] },
        { "name": "lens", "pos": [0, -300], "size": [200, 200],
          "components": [ { "type": "Image" } ],
          "children": [ { "name": "frame", "pos": [0, -50], "size": [240, 320],
                          "components": [ { "type": "Image" } ] } ] } ] } ] })";

class LensTest : public LevelTest {
protected:
    LensTest() { RegisterLevelType<UILevel6102>("UILevel6102"); }
    void Open() {
        OpenLevel(6102, kLensLevel);
        ASSERT_NE(level, nullptr);
        screen = static_cast<UILevel6102*>(level);
    }
    Vec2 LensAt() const {
        const Vec3 p = Find("Content/lens")->Position();
        return {p.x, p.y};
    }
    /// Lets the lens go at `at`: it rides 100 above the finger.
    void LensTo(Vec2 at) { DragTo(LensAt(), at - Vec2{0, 100}); }
    UILevel6102* screen = nullptr;
};

TEST_F(LensTest, LetGoWithinReachOfTheSpotItSnapsOnAndWinsAtTheFinger) {
    struct Case {
        Vec2 offset;  // from the spot, where the lens is let go
        bool finds;
    };
    const Case cases[] = {
        {{0, 0}, true},      {{50, 50}, true},     {{-50, -50}, true},
        {{50.5f, 0}, false}, {{0, -50.5f}, false}, {{-200, 100}, false},
    };
    for (const Case& c : cases) {
        Open();
        trace.clear();
        const Vec2 at = Vec2{100, 200} + c.offset;
        LensTo(at);
        Frames(2);
        const std::string where = std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
        EXPECT_EQ(TracedKind("correct").size(), c.finds ? 1u : 0u) << where;
        EXPECT_TRUE(TracedKind("wrong").empty()) << where;
        EXPECT_TRUE(Near(LensAt(), c.finds ? Vec2{100, 200} : at)) << where;
        EXPECT_EQ(screen->lens->raycastTarget, !c.finds) << where;
        EXPECT_EQ(screen->frame->raycastTarget, !c.finds) << where;
        EXPECT_GT(screen->moves, 0) << "a chained handler still hears the moves";
    }
}

TEST_F(LensTest, TheWinningMarkerIsAtTheFingerAndTheLensTakesNoFingerAfter) {
    Open();
    LensTo({120, 180});
    ASSERT_EQ(TracedKind("correct").size(), 1u);
    EXPECT_EQ(TracedKind("correct")[0], "correct 120 80 2");
    DragTo({100, 200}, {-300, -300});
    Frames(2);
    EXPECT_TRUE(Near(LensAt(), {100, 200})) << "found, it stays on the spot";
    EXPECT_EQ(TracedKind("correct").size(), 1u);
}

TEST_F(LensTest, ALensLetGoBeyondTheHudComesBackWithinReachAndCanBeTakenAgain) {
    Open();
    LensTo({300, 900});  // its middle under the top bar
    const Vec2 kept = LensAt();
    EXPECT_TRUE(Near(kept, {300, Level::kReachTop - 100})) << kept.x << "," << kept.y;
    LensTo({-600, -900});  // off the lower left corner
    EXPECT_TRUE(Near(LensAt(), {-Level::kReachX + 100, Level::kReachBottom + 100}));
    LensTo({100, 200});
    EXPECT_EQ(TracedKind("correct").size(), 1u) << "taken again, it finds the spot";
    EXPECT_TRUE(TracedKind("wrong").empty());
}

}  // namespace
}  // namespace tw::test

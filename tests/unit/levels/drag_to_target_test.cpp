// The drag-to-target levels as they ship: each test opens the level's own
// layout and plays it with the finger, one event per frame.

#include <string>

#include "engine/Animator.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "level_fixture.h"

namespace tw::test {
namespace {

class DragLevel : public LevelTest {
protected:
    /// Opens the shipped layout of level `number` as position 1.
    void Open(double number) {
        Stored(1, {number});
        Launch();
        ui->OpenLevel(1);
        Frames(1);
        level = dynamic_cast<Level*>(ui->GetUI("UILevel" + std::to_string(int(number))));
        ASSERT_NE(level, nullptr) << "level " << number << " did not open";
        ASSERT_TRUE(level->Complete());
        Frames(1);
    }
    Element* E(const std::string& path) const {
        Element* e = Find(path);
        EXPECT_NE(e, nullptr) << path;
        return e;
    }
    Vec2 At(const std::string& path) const {
        Element* e = E(path);
        return e ? e->Position().xy() : Vec2{};
    }
    std::string SpriteOf(const std::string& path) const {
        Element* e = E(path);
        Image* image = e ? e->GetComponent<Image>() : nullptr;
        return image ? image->sprite.ToString() : "";
    }
    float AlphaOf(const std::string& path) const {
        Element* e = E(path);
        Image* image = e ? e->GetComponent<Image>() : nullptr;
        return image ? image->GetAlpha() : -1;
    }
    /// Drags the element at `path` (pressed at its position) by `by`.
    void DragBy(const std::string& path, Vec2 by) {
        const Vec2 from = At(path);
        DragTo(from, from + by);
    }
    size_t Wrongs() const { return TracedKind("wrong").size(); }
    size_t Corrects() const { return TracedKind("correct").size(); }
};

// --- Level 3: the bottle, the cow and the baby -------------------------------------

class Level3 : public DragLevel {
protected:
    void SetUp() override { Open(3); }
    static constexpr const char* kBottle = "Content/imgBabyBottle";
    /// Drops the bottle on the udder and waits until it is full.
    void FillAtTheCow() {
        DragTo(At(kBottle), At("Content/trsTarget"));
        Seconds(2);
    }
};

TEST_F(Level3, TheBabyBeforeTheCowIsAWrongMove) {
    const Vec2 start = At(kBottle);
    DragTo(start, At("Content/babyTarget"));
    EXPECT_EQ(Wrongs(), 1u);
    EXPECT_EQ(Corrects(), 0u);
    EXPECT_EQ(At(kBottle), start) << "the bottle went back to the grass";
    Seconds(2);
    EXPECT_EQ(SpriteOf(kBottle), "Atlas/Level3:baby_bottle0") << "nothing was filled";
    EXPECT_EQ(SpriteOf("Content/imgBaby").substr(0, 18), "Atlas/Level3:baby_");
    EXPECT_NE(SpriteOf("Content/imgBaby"), "Atlas/Level3:baby_3");
}

TEST_F(Level3, TheUdderTakesTheBottleWithin100AcrossAnd200Up) {
    struct Case {
        Vec2 off;
        bool fills;
    };
    // The misses first: the first drop inside fills the bottle and ends phase one.
    const Case cases[] = {{{101, 0}, false},
                          {{-101, 150}, false},
                          {{0, 201}, false},
                          {{50, -201}, false},
                          {{-100, -200}, true}};
    const Vec2 start = At(kBottle);
    for (const Case& c : cases) {
        trace.clear();
        DragTo(start, At("Content/trsTarget") + c.off);
        EXPECT_EQ(Wrongs(), c.fills ? 0u : 1u) << c.off.x << "," << c.off.y;
        EXPECT_EQ(At(kBottle), c.fills ? At("Content/trsTarget") : start)
            << c.off.x << "," << c.off.y << ": snapped under the udder, or back on the grass";
    }
}

TEST_F(Level3, TheBottleFillsAtTheUdderAndCannotBeTakenAwayMeanwhile) {
    auto* cow = E("Content/imgCrow")->GetComponent<Animator>();
    EXPECT_FALSE(cow->enabled()) << "the cow stands still until it is milked";
    DragTo(At(kBottle), At("Content/trsTarget"));
    Seconds(1.2f);
    EXPECT_TRUE(cow->enabled()) << "the cow chews while the milk runs";
    EXPECT_GT(AlphaOf("Content/imgCrowMilk"), 0);
    EXPECT_EQ(AlphaOf("Content/imgBabyBottle/imgNipple"), 0) << "the teat is off";
    // Picked up while filling: the bottle stays put and nothing is judged.
    DragTo(At(kBottle), At("Content/babyTarget"));
    EXPECT_EQ(At(kBottle), At("Content/trsTarget"));
    EXPECT_EQ(Wrongs(), 0u);
    Seconds(0.5f);
    EXPECT_EQ(SpriteOf(kBottle), "Atlas/Level3:baby_bottle3");
    Seconds(3);
    EXPECT_FALSE(cow->enabled());
    EXPECT_EQ(AlphaOf("Content/imgCrowMilk"), 0);
    EXPECT_EQ(AlphaOf("Content/imgCrowMilk/imgCrowMilk_1"), 0);
    EXPECT_EQ(AlphaOf("Content/imgBabyBottle/imgNipple"), 1) << "the teat is back on";
}

TEST_F(Level3, AfterTheFillingAMissReturnsTheBottleToTheCow) {
    FillAtTheCow();
    DragTo(At(kBottle), At("Content/babyTarget") + Vec2{201, 0});
    EXPECT_EQ(Wrongs(), 1u);
    EXPECT_EQ(At(kBottle), At("Content/trsTarget")) << "back under the udder, not on the grass";
    EXPECT_EQ(SpriteOf(kBottle), "Atlas/Level3:baby_bottle3") << "still full";
}

TEST_F(Level3, TheFullBottleCalmsTheBabyOnce) {
    FillAtTheCow();
    const Vec2 drop = At("Content/babyTarget") + Vec2{200, -200};
    DragTo(At(kBottle), drop);
    Frames(2);
    EXPECT_EQ(TracedKind("correct"),
              std::vector<std::string>{"correct " + std::to_string(int(drop.x)) + " " +
                                       std::to_string(int(drop.y)) + " 2"});
    EXPECT_EQ(SpriteOf("Content/imgBaby"), "Atlas/Level3:baby_3");
    EXPECT_FALSE(E("Content/imgBaby")->GetComponent<Animator>()->enabled());
    EXPECT_EQ(AlphaOf(kBottle), 0);
    EXPECT_EQ(AlphaOf("Content/imgBabyBottle/imgNipple"), 0);
    Seconds(2.5f);
    EXPECT_TRUE(Traced("open UILevelPass"));
    EXPECT_EQ(Wrongs(), 0u);
}

}  // namespace
}  // namespace tw::test

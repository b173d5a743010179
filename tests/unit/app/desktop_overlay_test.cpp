// What the window shows besides the game: where the help label goes in the
// scene, what the F1 help says, and the finger pads of the touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DesktopOverlay.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Input.h"

namespace {

using tw::Element;

TEST(HelpLabel, GoesJustBelowThePopUpContainerAndCatchesNoTouch) {
    tw::Engine engine;
    Element* scene = engine.Root()->CreateChild("MainScene");
    scene->CreateChild("Canvas");
    Element* pop = scene->CreateChild("PopCanvas");
    scene->CreateChild("AudioManager");
    Element* label = tw::PlaceHelpLabel(pop);
    ASSERT_NE(label, nullptr);
    std::vector<std::string> order;
    for (const auto& child : scene->Children()) {
        order.push_back(child->Name());
    }
    // Drawn after the screens and before every pop-up and its dimming.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "DesktopHelpLabel", "PopCanvas",
                                               "AudioManager"}));
    // World y runs from 960 at the top to -960 at the bottom, so this leaves the label the lowest
    // 60 units.
    EXPECT_LT(label->Position().y, -900) << "at the bottom edge, below the HUD's buttons";
    std::vector<tw::Graphic*> graphics;
    label->GetComponentsInChildren<tw::Graphic>(graphics, true);
    // Keeps the loop below from passing without having checked a single graphic.
    ASSERT_FALSE(graphics.empty());
    for (const tw::Graphic* g : graphics) {
        EXPECT_FALSE(g->raycastTarget) << "the label must not take a tap meant for the game";
    }
    EXPECT_EQ(tw::PlaceHelpLabel(nullptr), nullptr);
}

TEST(HelpText, SaysThatPiecesRideAboveTheFingerAndNamesTheLevelKeysWhenThereAreAny) {
    auto says = [](const std::vector<std::string>& lines, const std::string& what) {
        // The words must stand together within one line; a phrase wrapped over two help lines
        // would not be found.
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    const auto withKeys = tw::DesktopHelpLines(true);
    const auto withoutKeys = tw::DesktopHelpLines(false);
    EXPECT_TRUE(says(withKeys, "ride above the finger"));
    EXPECT_TRUE(says(withoutKeys, "ride above the finger"));
    EXPECT_TRUE(says(withKeys, "PageUp / PageDown"));
    EXPECT_FALSE(says(withoutKeys, "PageUp"));
}

TEST(FingerMarks, APadForEveryTouchThatIsDownAndNoneForOneThatEnded) {
    tw::Engine engine;
    tw::Input& in = engine.input();
    // World coordinates start at the centre (540, 960) with y upwards. So a, at pixel (640, 760),
    // becomes (100, 200), and b, at (240, 1010), becomes (-300, -50).
    const tw::Vec2 a{540 + 100, 960 - 200}, b{540 - 300, 960 + 50};  // screen pixels
    in.QueuePointer({tw::PointerAction::Down, 0, a});
    in.QueuePointer({tw::PointerAction::Down, 1, b});
    // Queued events reach the touch list only when the engine steps.
    engine.Step(1.0f / 60);
    auto marks = tw::TouchMarks(in);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].world, (tw::Vec2{100, 200}));
    EXPECT_EQ(marks[1].world, (tw::Vec2{-300, -50}));
    in.QueuePointer({tw::PointerAction::Up, 1, b});
    engine.Step(1.0f / 60);
    marks = tw::TouchMarks(in);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].world, (tw::Vec2{100, 200}));

    tw::FingerMarks pads;
    pads.Show(marks);
    size_t shown = 0;
    for (const auto& child : pads.root()->Children()) {
        shown += child->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2u) << "one pad and its ring";
    // An empty list must hide the pads of the previous call, whose elements may stay under the
    // root as long as they are inactive.
    pads.Show({});
    for (const auto& child : pads.root()->Children()) {
        EXPECT_FALSE(child->ActiveSelf());
    }
}

}  // namespace

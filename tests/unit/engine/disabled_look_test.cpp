// A control that cannot be used shows it: its picture takes the disabled tint.

#include "engine/Controls.h"
#include "engine/Image.h"
#include "engine_fixture.h"

namespace tw::test {
namespace {

class DisabledLook : public EngineTest {};

TEST_F(DisabledLook, PictureFollowsTheControlsOwnFlagAndTheGroupsAbove) {
    Element* panel = root()->CreateChild("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    Element* e = panel->CreateChild("confirm");
    auto* image = e->AddComponent<Image>();
    // Three different channel values, so a tint applied to the wrong channel would show.
    image->color = Color{0.2f, 0.8f, 0.4f, 1};
    auto* button = e->AddComponent<Button>();

    Frames(1);
    EXPECT_EQ(image->DrawColor(), image->color);

    // The flag alone does not recolour the picture at once; the tint is checked after the next
    // frame.
    button->SetInteractable(false);
    Frames(1);
    Color d = button->disabledColor;
    // The drawn colour is the product of colour and tint per channel, and alpha is 1 * d.a.
    EXPECT_EQ(image->DrawColor(), (Color{0.2f * d.r, 0.8f * d.g, 0.4f * d.b, d.a}));
    EXPECT_EQ(image->color, (Color{0.2f, 0.8f, 0.4f, 1})) << "the layout's colour is kept";

    button->SetInteractable(true);
    // The button's own flag is on again, so the tint can now come only from the group above.
    group->interactable = false;
    Frames(1);
    EXPECT_EQ(image->tint, d);
    group->interactable = true;
    Frames(1);
    EXPECT_EQ(image->tint, Color::White());
}

TEST_F(DisabledLook, TargetGraphicElsewhereTakesTheTint) {
    Element* e = root()->CreateChild("toggle");
    auto* toggle = e->AddComponent<Toggle>();
    Element* card = e->CreateChild("card");
    auto* image = card->AddComponent<Image>();
    // The toggle's own element has no Image, so the tint must follow this reference to the child.
    toggle->targetGraphic = card;
    toggle->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(image->tint, toggle->disabledColor);
}

}  // namespace
}  // namespace tw::test

// Level 86, "How do you know Pinocchio is lying?": the wooden boy stands in
// Geppetto's workshop with an innocent smile; a magnifying glass, a
// thermometer and a microphone lie on the bench. Any of them dragged and let
// go is a wrong move, and all three go back to the bench. The answer is his
// nose: held and dragged (it stays on his face), it grows one unit longer with
// every move of the finger, whichever way it goes, up to 140; at 140 he looks
// caught, a leaf sprouting from its tip. Let go at 120 or longer, the level is
// solved at the nose; let go shorter, nothing happens and it keeps its length.

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel86 final : public Level {
public:
    TW_COMPONENT(UILevel86)

    Part<Element> prop1{this, "Image (1)"};
    Part<Element> prop2{this, "Image (2)"};
    Part<Element> prop3{this, "Image (3)"};
    Part<Element> bizi{this, "man/bizi"};
    Part<Image> man{this, "man"};
    /// The man with the long nose.
    SpriteRef manTwo;

    /// The nose stops growing at this width, and he looks caught.
    static constexpr float kLongNose = 140;
    /// Let go at this width or longer, the lie shows.
    static constexpr float kLyingNose = 120;

    Vec3 pro1Pos{}, pro2Pos{}, pro3Pos{};

    void Fields(FieldIO& io) override { io.Field("manTwo", manTwo); }

    void Wire() override {
        pro1Pos = prop1->LocalPosition();
        pro2Pos = prop2->LocalPosition();
        pro3Pos = prop3->LocalPosition();
        for (Element* prop : {prop1.element(), prop2.element(), prop3.element()}) {
            Drag(prop, DragStyle::Exact).OnDrop([this](const DragEvent& drop) { PointUp(drop); });
        }
        Drag(bizi.element(), DragStyle::Still)
            .OnMove([this](const DragEvent&) { Stretch(); })
            .OnDrop([this](const DragEvent& drop) { PointUp(drop); });
    }

private:
    /// One drag event of the nose: one unit longer, up to the long nose.
    void Stretch() {
        Vec2 size = bizi->Size();
        if (size.x < kLongNose) {
            size.x += 1;
            bizi->SetSize(size);
        }
        if (size.x >= kLongNose && !(man->sprite == manTwo)) {
            man->SetSprite(manTwo);
        }
    }

    void PointUp(const DragEvent& drop) {
        if (drop.element == bizi.element()) {
            if (bizi->Size().x >= kLyingNose) {
                Solve(NoseMiddle());
            }
            return;  // too short to tell: it keeps its length
        }
        const Vec3 at = drop.element->Position();
        prop1->SetLocalPosition(pro1Pos);
        prop2->SetLocalPosition(pro2Pos);
        prop3->SetLocalPosition(pro3Pos);
        Miss(at);
    }

    /// The middle of the nose on the screen (it grows from his face outwards).
    Vec3 NoseMiddle() const {
        float xMin, yMin, w, h;
        bizi->LocalRect(xMin, yMin, w, h);
        const Vec2 middle = bizi->LocalToWorld({xMin + w / 2, yMin + h / 2});
        return {middle.x, middle.y, 0};
    }
};

TW_LEVEL(UILevel86)

}  // namespace tw

// Level 65, "Find the green bubble.": five soap bubbles float over the bath,
// blue, yellow, pink, red and purple, and none of them is green. Any bubble
// may be dragged; what counts is where it is let go. When the yellow and the
// blue bubble then lie less than 100 apart, the one let go flows into the
// other, which turns green, and the level is solved. Otherwise every bubble
// floats back to where it started, with a wrong move.
//
// The rules tell blue from yellow by their pictures, "1" and "2" of the
// level's sheet; the green picture is the layout's. The merge is the winning
// move: from then on nothing else is judged, and a bubble another finger
// still holds stays where it is, so the merge flows into the bubble where it
// is seen.

#include <array>
#include <string_view>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel65 final : public Level {
public:
    TW_COMPONENT(UILevel65)

    Part<Image> blue{this, "Content/blue"};
    Part<Image> yellow{this, "Content/yellow"};
    Part<Image> fen{this, "Content/fen"};
    Part<Image> red{this, "Content/red"};
    Part<Image> purple{this, "Content/purple"};
    /// The green bubble's picture.
    SpriteRef green;

    /// Blue and yellow closer than this (local) merge.
    static constexpr float kMergeDistance = 100;
    static constexpr std::string_view kBlue = "1";
    static constexpr std::string_view kYellow = "2";

    void Fields(FieldIO& io) override { io.Field("green", green); }

    void Wire() override {
        const std::array<Element*, 5> bubbles = {blue.element(), yellow.element(), fen.element(),
                                                 red.element(), purple.element()};
        for (size_t i = 0; i < bubbles.size(); ++i) {
            starts[i] = {bubbles[i], bubbles[i]->LocalPosition()};
            Drag(bubbles[i], DragStyle::Exact).OnDrop([this](const DragEvent& drop) {
                PoinkUp(drop);
            });
        }
    }

private:
    struct Start {
        ElementRef bubble;
        Vec3 local;
    };
    std::array<Start, 5> starts{};

    void PoinkUp(const DragEvent& drop) {
        if ((blue->element()->LocalPosition() - yellow->element()->LocalPosition()).Length() >=
            kMergeDistance) {
            return LevelUnPass(drop.pointer);
        }
        const std::string& picture = drop.element->GetComponent<Image>()->sprite.name;
        if (picture == kBlue) {
            LevelPass(blue.get(), yellow.get());
        } else if (picture == kYellow) {
            LevelPass(yellow.get(), blue.get());
        }
        // Another bubble let go while the two already touch: nothing happens.
    }

    void LevelPass(Image* from, Image* into) {
        StopDrags(Held::StayPut);
        StartRoutine("merge", Merge(from, into));
    }

    Routine Merge(Image* from, Image* into) {
        co_await Tweens::LocalMove(from->element(), into->element()->LocalPosition(), 0.3f);
        co_await Tweens::Fade(from, 0, 0.3f);
        Element::Destroy(from->element());
        into->SetSprite(green);
        Solve({0, 0, 0});
    }

    void LevelUnPass(Vec3 at) {
        for (const Start& s : starts) {
            if (Element* e = s.bubble.get()) {
                e->SetLocalPosition(s.local);
            }
        }
        Miss(at);
    }
};

TW_LEVEL(UILevel65)

}  // namespace tw

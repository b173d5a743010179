// Level 84, "Click on the fruits from smallest to biggest.": a market table holds
// a strawberry, an apple, a pineapple and a watermelon, and with them a pumpkin
// and a carrot, which are no fruit. A tap on a produce gives it the next number, a
// badge on it; a tap on a numbered one takes its number back, and the numbers
// above it move down one, so the badges always read 1 to `index` without gaps.
// Clear takes every number back. Confirm goes through the produce in list order:
// a numbered pumpkin or carrot is a wrong move at its badge at once; otherwise the
// four fruits numbered 1 to 4 from small to big win at Confirm, and anything else
// is a wrong move there. The numbers stay after a wrong move.
//
// Each produce button is named after its kind (PropEnum); its first child
// "badge" shows the number in its child "Text", in the picture spriteList[k - 1]
// for number k.

#include <spdlog/spdlog.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "levels/toolkit/AnswerLevel.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/PropEnum.h"

namespace tw {

class UILevel84 final : public Level {
public:
    TW_COMPONENT(UILevel84)
    UILevel84() : Level(ScreenOptions{.openAnimation = false}) {}

    /// A produce button, its badge and the badge's number; `shown` is the number on
    /// the badge, 0 while it is hidden.
    struct Prop {
        Prop(Level* level, PropEnum kind)
            : kind(kind),
              button(level, Path(kind)),
              badge(level, Path(kind) + "/badge"),
              number(level, Path(kind) + "/badge/Text") {}
        static std::string Path(PropEnum kind) {
            return "GameObject/" + std::string(PropEnumName(kind));
        }
        PropEnum kind;
        Part<Button> button;
        Part<Image> badge;
        Part<Text> number;
        int shown = 0;
    };

    /// In the order Confirm checks them.
    std::array<Prop, 6> propList{{{this, PropEnum::pinggup},
                                  {this, PropEnum::nangua},
                                  {this, PropEnum::boluo},
                                  {this, PropEnum::xigua},
                                  {this, PropEnum::luobo},
                                  {this, PropEnum::caomei}}};
    Key clean{this, "clean", [this] { CleanUI(); }};
    Key ok{this, "ok", [this] { Ok(); }};
    /// The badge pictures, one per number (set in the layout).
    std::vector<SpriteRef> spriteList;

    /// How many produce are numbered.
    int index = 0;

    void Fields(FieldIO& io) override { io.Field("spriteList", spriteList); }

    void OnCreateUI() override {
        if (spriteList.size() < propList.size()) {
            spdlog::error("{}: {} badge pictures for {} numbers; the others keep theirs", Name(),
                          spriteList.size(), propList.size());
        }
        CleanUI();  // nothing is numbered at the start, whatever the layout shows
    }

    void Wire() override {
        for (Prop& prop : propList) {
            WireKey(*this, prop.button.get(), [this, &prop] { AddorSubNumber(prop); });
        }
    }

    void AddorSubNumber(Prop& prop) {
        if (prop.shown == 0) {
            ++index;
            return Number(prop, index);
        }
        const int old = prop.shown;
        --index;
        prop.shown = 0;
        prop.badge.element()->SetActive(false);
        for (Prop& other : propList) {
            if (other.shown > old) {
                Number(other, other.shown - 1);
            }
        }
    }

    void CleanUI() {
        index = 0;
        for (Prop& prop : propList) {
            prop.shown = 0;
            prop.badge.element()->SetActive(false);
        }
    }

    void Ok() {
        int sum = 0;
        for (const Prop& prop : propList) {
            if (prop.shown == 0) {
                continue;
            }
            if (prop.kind == PropEnum::nangua || prop.kind == PropEnum::luobo) {
                return Miss(prop.number.element()->Position());  // no fruit
            }
            sum += prop.shown == static_cast<int>(prop.kind) ? 1 : 0;
        }
        const Vec3 at = ok.element()->Position();
        if (sum == 4) {
            return Solve(at);
        }
        Miss(at);
    }

private:
    /// Shows number k on prop's badge, in the badge picture for k.
    void Number(Prop& prop, int k) {
        prop.shown = k;
        prop.number->SetText(std::to_string(k));
        if (static_cast<size_t>(k) <= spriteList.size()) {
            prop.badge->SetSprite(spriteList[k - 1]);
        }
        prop.badge.element()->SetActive(true);
    }
};

TW_LEVEL(UILevel84)

}  // namespace tw

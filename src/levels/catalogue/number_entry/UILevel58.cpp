// Level 58, "How many apples are there on the tree?": four apples show on the
// tree and three more hide behind its crown. Shaking the phone (a frame-to-frame
// jump of more than 0.8 g along y) three times drops every apple of list_Apples to
// the grass in front of the tree; only then does confirming 7 win, at the confirm
// button. Before that, or with any other number, confirming is a wrong move there.
// The arrows set the number from 0 to 99 and Clear sets 0.
//
// The first reading only starts the comparison (no jump from a reading never
// made), a reading that is not a number is skipped, and once the apples are down
// further shakes change nothing. Each of the first two shakes sways the tree so
// the player feels them count.

#include <spdlog/spdlog.h>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Fields.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "levels/catalogue/number_entry/NumberEntry.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel58 final : public Level {
public:
    TW_COMPONENT(UILevel58)

    Part<Button> BtnLeftArrow{this, "Content/BtnLeftArrow"};
    Part<Button> BtnRightArrow{this, "Content/BtnRightArrow"};
    Part<Text> txtNumber{this, "Content/Number/txtNumber"};
    Part<Button> BtnClear{this, "Content/BtnClear"};
    Part<Text> txtClear{this, "Content/BtnClear/txtClear"};
    Part<Button> BtnOK{this, "Content/BtnOK"};
    Part<Text> txtOK{this, "Content/BtnOK/txtOK"};
    Part<Element> trsTree{this, "Content/Tree"};
    /// The apples that fall, set in the layout.
    std::vector<ElementRef> list_Apples;

    static constexpr int32_t kAnswer = 7;
    static constexpr int32_t kLargest = 99;
    static constexpr float kShakeJump = 0.8f;
    static constexpr int kShakesToDrop = 3;
    /// Local y of the grass at the tree's foot, where the apples land.
    static constexpr float kGroundY = -320;

    int32_t temp_Number = 0;
    float previousAccY = 0;
    float currentAccY = 0;
    float offsetAccY = 0;
    int numberofshaking = 0;
    bool isDropOut = false;

    void Fields(FieldIO& io) override { io.Field("list_Apples", list_Apples); }

    void OnCreateUI() override {
        if (list_Apples.empty()) {
            spdlog::warn("{}: list_Apples is empty; shaking drops nothing", Name());
        }
    }

    void Wire() override {
        temp_Number = 0;
        previousAccY = currentAccY = offsetAccY = 0;
        numberofshaking = 0;
        isDropOut = false;
        ShowNumber();
        SetCaptions();
        Listen(OnBus(EventName::OnLanguageChange), [this] { SetCaptions(); });
        Key(*this, BtnLeftArrow.get(), [this] {
            if (temp_Number > 0) {
                --temp_Number;
                ShowNumber();
            }
        });
        Key(*this, BtnRightArrow.get(), [this] {
            if (temp_Number < kLargest) {
                ++temp_Number;
                ShowNumber();
            }
        });
        Key(*this, BtnClear.get(), [this] {
            temp_Number = 0;
            ShowNumber();
        });
        Key(*this, BtnOK.get(), [this] { Confirm(); });
    }

    void Tick(float) override {
        const auto reading = motion.Read(Name());
        if (!reading) {
            return;
        }
        const float a = reading->y;
        if (!haveReading) {
            haveReading = true;
            previousAccY = currentAccY = a;
            return;
        }
        offsetAccY = a - previousAccY;
        previousAccY = currentAccY = a;
        if (offsetAccY > kShakeJump && !isDropOut) {
            ++numberofshaking;
            if (numberofshaking == kShakesToDrop) {
                DropApples();
            } else {
                SwayTree();
            }
        }
    }

    void Confirm() {
        const Vec3 at = BtnOK.element()->Position();
        if (isDropOut && temp_Number == kAnswer) {
            Solve(at);
        } else {
            Miss(at);
        }
    }

private:
    void ShowNumber() { txtNumber->SetText(std::to_string(temp_Number)); }

    void SetCaptions() {
        SetCaption(txtClear.get(), 323);
        SetCaption(txtOK.get(), 322);
    }

    void SwayTree() {
        Element* tree = trsTree.element();
        Tweens::Kill(tree);
        tree->SetLocalRotation(0);
        Tweens::LocalRotate(tree, numberofshaking % 2 ? 4.0f : -4.0f, 0.08f)
            .SetLoops(2, LoopType::Yoyo);
    }

    void DropApples() {
        Element* tree = trsTree.element();
        Tweens::Kill(tree);
        tree->SetLocalRotation(0);
        for (const ElementRef& ref : list_Apples) {
            if (Element* apple = ref.get()) {
                Tweens::LocalMove(apple, {apple->LocalPosition().x, kGroundY, 0}, 0.1f);
                apple->SetAsLastSibling();
            }
        }
        isDropOut = true;
    }

    MotionReader motion;
    bool haveReading = false;
};

TW_LEVEL(UILevel58)

}  // namespace tw

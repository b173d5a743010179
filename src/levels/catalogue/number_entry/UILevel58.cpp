// Level 58, "How many apples are there on the tree?": four apples show on the
// tree and three more hide behind its crown. Shaking the phone (a frame-to-frame
// jump of more than 0.8 g along y) three times drops every apple of list_Apples to
// the grass in front of the tree; only then does confirming 7 win, at the confirm
// button. Before that, or with any other number, confirming is a wrong move there.
// The arrows set the number from 0 to 99 and Clear sets 0.
//
// The first reading only starts the comparison (no jump from a reading never
// made), a reading that is not a number is skipped, and once the apples are down
// further shakes change nothing. Each of the first two shakes jolts the tree
// sideways so the player feels them count (moved, not turned: a turned tree of
// this size costs the software renderer most of a frame to draw).

#include <spdlog/spdlog.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Fields.h"
#include "engine/Tween.h"
#include "levels/toolkit/AnswerLevel.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/MotionReader.h"

namespace tw {

class UILevel58 final : public CountLevel {
public:
    TW_COMPONENT(UILevel58)
    UILevel58()
        : CountLevel("7",
                     {.box = "Content/Number/txtNumber",
                      .ok = "Content/BtnOK",
                      .clear = "Content/BtnClear",
                      .add = "Content/BtnRightArrow",
                      .reduce = "Content/BtnLeftArrow"},
                     kLargest, ScreenOptions{}) {}

    Part<Element> trsTree{this, "Content/Tree"};
    /// The apples that fall, set in the layout.
    std::vector<ElementRef> list_Apples;

    static constexpr uint64_t kLargest = 99;
    static constexpr float kShakeJump = 0.8f;
    static constexpr int kShakesToDrop = 3;
    /// Local y of the grass at the tree's foot, where the apples land.
    static constexpr float kGroundY = -320;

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
        treeHome = trsTree->LocalPosition();
    }

    void Tick(float) override {
        const auto reading = motion.Read();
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

private:
    /// Seven counts only once the apples are down; the mark shows at the confirm button.
    bool Ready() const override { return isDropOut; }
    Vec3 MarkAt() const override { return OkPosition(); }

    /// How far and how long (each way) a shake jolts the tree.
    static constexpr float kJolt = 14, kJoltSeconds = 0.08f;

    void SwayTree() {
        Element* tree = trsTree.element();
        Tweens::Kill(tree);
        tree->SetLocalPosition(treeHome);
        Tweens::LocalMoveX(tree, treeHome.x + (numberofshaking % 2 ? kJolt : -kJolt), kJoltSeconds)
            .SetLoops(2, LoopType::Yoyo);
    }

    void DropApples() {
        Element* tree = trsTree.element();
        Tweens::Kill(tree);
        tree->SetLocalPosition(treeHome);
        for (const ElementRef& ref : list_Apples) {
            if (Element* apple = ref.get()) {
                Tweens::LocalMove(apple, {apple->LocalPosition().x, kGroundY, 0}, 0.1f);
                apple->SetAsLastSibling();
            }
        }
        isDropOut = true;
    }

    MotionReader motion{this};
    bool haveReading = false;
    /// Where the tree stands when no shake jolts it.
    Vec3 treeHome{};
};

TW_LEVEL(UILevel58)

}  // namespace tw

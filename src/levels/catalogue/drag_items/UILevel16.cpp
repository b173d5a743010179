// Level 16, "Find four people for playing mahjong.": three players sit at a
// mahjong table and the near chair is empty. Holding a finger on the player at
// the left for half a second brings up a "Copy" button; pressing it seats a
// copy of him in the empty chair, and the level is solved. The press counts
// from the moment the finger goes down, whether or not it drags him; letting go
// sooner starts the count again at the next press.
//
// He can be dragged about freely and stays where he is let go, but never out
// of reach: a drop that would leave him off the screen or under the HUD puts
// him at the nearest place the finger can still press him.

#include "engine/Controls.h"
#include "engine/Element.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel16 final : public Level {
public:
    TW_COMPONENT(UILevel16)

    Part<Element> trsTarget{this, "trsTarget"};
    Part<Button> btnCopy{this, "btnCopy"};
    Part<Element> trsCopy{this, "trsCopy"};
    Part<ItemDrags> itemPerson{this, "itemPerson"};

    /// Seconds a press must last before the copy button shows.
    static constexpr float kLongPress = 0.5f;

    bool isPress = false;
    float pressTime = 0;

    void OnOpenUI() override {
        trsCopy->SetActive(false);
        itemPerson->SetPress([this](bool down) { OnPress(down); });
        itemPerson->SetData(0, nullptr,
                            [this](int32_t, Vec3) { KeepInReach(itemPerson.element()); });
    }

    void Wire() override {
        Listen(btnCopy->onClick, [this] { OnCopy(); });
    }

    void Tick(float dt) override {
        if (!isPress) {
            return;
        }
        pressTime += dt;
        if (pressTime >= kLongPress) {
            btnCopy->element()->SetActive(true);
            isPress = false;  // the time starts again only at the next release
        }
    }

private:
    void OnPress(bool down) {
        isPress = down;
        if (!down) {
            pressTime = 0;
        }
    }

    void OnCopy() {
        trsCopy->SetActive(true);
        Solve(trsTarget->Position() - Vec3{0, 100, 0});
    }
};

TW_LEVEL(UILevel16)

}  // namespace tw

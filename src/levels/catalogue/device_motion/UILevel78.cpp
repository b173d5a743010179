// Level 78, "Bring them together.": a shy boy and a girl sit at the two ends of
// a park bench; a flower, a cake and a game console lie on the picnic blanket in
// front of them. The gifts change nothing: one dropped on the boy or on the girl
// (within 100 across and 200 up or down) is a wrong move there, and every gift
// goes back to the blanket. Tilting the phone to the right (x >= 0.5 g) slides
// the boy 10 units along the bench in every tilted frame; on the first tilted
// frame after he has reached the spot beside her (trsTarget) the two fade into
// the picture of the couple side by side (0.5 s), and then the level is solved,
// marked below the middle of the screen.
//
// The arrival is the winning move (StopDrags): a gift still held goes back
// unjudged and nothing counts as a wrong move during the fade. A reading no
// phone's sensor gives (hundreds of g) is skipped, so a broken sensor moves nobody.

#include <array>
#include <cstdint>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/MotionReader.h"

namespace tw {

class UILevel78 final : public Level {
public:
    TW_COMPONENT(UILevel78)

    Part<Image> imgGirl{this, "imgBench/imgGirl"};
    Part<Image> imgBoy{this, "imgBench/imgBoy"};
    Part<Image> imgTogether{this, "imgBench/imgTogether"};
    Part<Element> trsTarget{this, "imgBench/trsTarget"};
    Part<ItemDrags> imgFlower{this, "imgFlower"};
    Part<ItemDrags> imgFood{this, "imgFood"};
    Part<ItemDrags> imgGameConsole{this, "imgGameConsole"};

    /// Units the boy slides in each tilted frame.
    static constexpr float kStep = 10;
    /// Seconds of the cross-fade into the couple.
    static constexpr float kFade = 0.5f;

    /// The gifts by id: the flower 0, the cake 1, the game console 2.
    std::array<ItemDrags*, 3> itemDrags{};
    bool isCorrect = false;

    void OnOpenUI() override {
        itemDrags = {imgFlower.get(), imgFood.get(), imgGameConsole.get()};
        for (size_t id = 0; id < itemDrags.size(); ++id) {
            itemDrags[id]->SetData(
                static_cast<int32_t>(id), [](int32_t) { /* OnBiginDrag: nothing */ },
                [this](int32_t item, Vec3 at) { OnEndDrag(item, at); });
        }
        imgTogether->SetColor({1, 1, 1, 0});
        imgTogether->element()->SetActive(false);
    }

    void Tick(float) override {
        if (isCorrect || !motion.TiltedRight()) {
            return;
        }
        Element* boy = imgBoy.element();
        if (boy->Position().x < trsTarget->Position().x) {
            boy->SetLocalPosition(boy->LocalPosition() + Vec3{kStep, 0, 0});
            return;
        }
        StopDrags();
        isCorrect = true;
        StartRoutine("together", Together());
    }

private:
    /// A gift dropped on one of them is a wrong move; every gift goes back.
    void OnEndDrag(int32_t id, Vec3 at) {
        if (Within(at, imgBoy->element()->Position(), 100, 200) ||
            Within(at, imgGirl->element()->Position(), 100, 200)) {
            Miss(at);
        }
        itemDrags[static_cast<size_t>(id)]->InitPos();
    }

    Routine Together() {
        imgTogether->element()->SetActive(true);
        co_await All(Tweens::Fade(imgGirl.get(), 0, kFade), Tweens::Fade(imgBoy.get(), 0, kFade),
                     Tweens::Fade(imgTogether.get(), 1, kFade));
        imgGirl->element()->SetActive(false);
        imgBoy->element()->SetActive(false);
        Solve({0, -300, 0});
    }

    MotionReader motion{this, MotionReader::kPhoneRange};
};

TW_LEVEL(UILevel78)

}  // namespace tw

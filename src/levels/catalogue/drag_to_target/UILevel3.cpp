// Level 3, "Take good care of the baby.": the baby cries for milk. The empty
// bottle first goes under the cow's udder, where the cow chews and the milk
// runs in; only the full bottle calms the baby.
//
// Phases: waiting for the cow -> filling -> waiting for the baby. While the
// bottle fills it stays at the udder (it cannot be picked up), so the filling
// always ends with the bottle where the milk went in, and a miss after it
// brings the bottle back to the cow, not to the grass.

#include <string>

#include "audio/AudioManager.h"
#include "engine/Animator.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel3 final : public Level {
public:
    TW_COMPONENT(UILevel3)

    Part<Animator> imgCrow{this, "Content/imgCrow"};
    Part<Image> imgCrowMilk{this, "Content/imgCrowMilk"};
    Part<Image> imgCrowMilk_1{this, "Content/imgCrowMilk/imgCrowMilk_1"};
    Part<Element> trsTarget{this, "Content/trsTarget"};
    Part<Element> babyTarget{this, "Content/babyTarget"};
    Part<Image> imgBabyBottle{this, "Content/imgBabyBottle"};
    Part<Image> imgNipple{this, "Content/imgBabyBottle/imgNipple"};
    Part<Image> imgBaby{this, "Content/imgBaby"};
    Part<Animator> babyAnimator{this, "Content/imgBaby"};

    /// The bottle is full: the baby is the target now.
    bool changeStatus = false;
    /// The teat may come back on the bottle after the filling.
    bool isCanFade = true;

    void OnCreateUI() override { imgCrow->SetEnabled(false); }

    void Wire() override {
        bottle_ =
            &Drag(imgBabyBottle.element(), DragStyle::Exact).OnDrop([this](const DragEvent& drop) {
                Dropped(drop);
            });
    }

private:
    void Dropped(const DragEvent& drop) {
        Element* bottle = imgBabyBottle.element();
        if (!changeStatus) {
            if (!Within(bottle, trsTarget.element(), 100, 200)) {
                return drop.Miss();
            }
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->PlayAudio(SoundsEffect::CowCry);
            }
            SnapLocal(bottle, trsTarget.element());
            bottle_->SetEnabled(false);
            StartRoutine("fill", Fill());
            return;
        }
        if (!Within(bottle, babyTarget.element(), 200)) {
            return drop.Miss();  // back at the udder, where the last press took it
        }
        StartRoutine("feed", Feed(drop.pointer));
    }

    Routine Fill() {
        co_await Tweens::Fade(imgNipple.get(), 0, 1);
        Tweens::Fade(imgCrowMilk.get(), 1, 1);
        Tweens::Fade(imgCrowMilk_1.get(), 1, 1);
        imgCrow->SetEnabled(true);
        // The three filling steps are timed from the same moment, so they run in
        // one frame, in order, and the last one leaves the bottle full.
        co_await WaitSeconds{0.5f};
        for (int i = 1; i <= 3; ++i) {
            SetLevelSprite(imgBabyBottle.get(), "baby_bottle" + std::to_string(i));
        }
        changeStatus = true;
        bottle_->SetEnabled(true);
        Tweens::Kill(imgCrowMilk.element());
        Tweens::Kill(imgCrowMilk_1.element());
        co_await All(Tweens::Fade(imgCrowMilk.get(), 0, 1),
                     Tweens::Fade(imgCrowMilk_1.get(), 0, 1));
        if (isCanFade) {
            Tweens::Fade(imgNipple.get(), 1, 1);
        }
        imgCrow->SetEnabled(false);
    }

    Routine Feed(Vec3 at) {
        bottle_->SetEnabled(false);
        babyAnimator->SetEnabled(false);
        isCanFade = false;
        Tweens::Kill(imgNipple.element());
        Tweens::Kill(imgBabyBottle.element());
        co_await All(Tweens::Fade(imgNipple.get(), 0, 0), Tweens::Fade(imgBabyBottle.get(), 0, 0));
        SetLevelSprite(imgBaby.get(), "baby_3");
        Solve(at);
    }

    Dragger* bottle_ = nullptr;
};

TW_LEVEL(UILevel3)

}  // namespace tw

// Level 80, "Shake to get 6": a die lies on a games table. Shaking the phone (x
// or y more than 0.5 g above what it read before the first frame) throws it: the
// die tumbles through its rolling animation (two seconds, played once), its face
// shows 1.6 s after the throw, and when the animation has ended the roll is
// judged below the middle of the screen: a six solves the level, any other face
// is a wrong move and the next shake throws again. Shaking during a roll starts
// nothing. The first three rolls show a random face; from the fourth on the die
// always shows six, so luck runs out by then.
//
// The throw of a six is the winning move (StopDrags): from then on the HUD sells
// nothing while the die rolls. Closed mid-roll, the level takes its roll with it:
// the animation, its end and the face's wait all belong to the screen. Readings
// no phone's sensor gives (hundreds of g) are skipped: a broken sensor throws
// nothing.

#include <cstdint>
#include <string>

#include "engine/Animator.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/MotionReader.h"

namespace tw {

class UILevel80 final : public Level {
public:
    TW_COMPONENT(UILevel80)

    Part<SequencePlayer> aniDice{this, "AniDice"};
    Part<Image> imgDice{this, "AniDice/imgDice"};

    /// Rolls that show a random face; every later roll shows six.
    static constexpr int32_t kRandomRolls = 3;
    /// The face shows this long before the roll's nominal end.
    static constexpr float kFaceEarly = 0.4f;

    /// The face of the roll under way.
    int32_t temp_Result = 0;
    /// The roll's nominal length in seconds (the animation's own length).
    float aniTime = 2;
    bool isPlayAni = false;
    /// Rolls started.
    int32_t playNumber = 0;

    void OnOpenUI() override { temp_Result = 0; }

    void Wire() override { lastAcceleration.TakeReference(); }

    void Tick(float) override {
        if (!isPlayAni && lastAcceleration.Shaken()) {
            PlayAnim("animation");
        }
    }

private:
    void PlayAnim(const std::string& animName) {
        isPlayAni = true;
        GetResult();
        if (temp_Result == 6) {
            StopDrags();
        }
        StartRoutine("startPlayAni", startPlayAni());
        if (!aniDice->Play(animName, Guard([this] { AnimationState_Complete(); }))) {
            AnimationState_Complete();  // no such animation (logged): the roll ends at once
        }
    }

    /// Draws this roll's face and puts it on the hidden face picture.
    void GetResult() {
        imgDice->element()->SetActive(false);
        temp_Result = playNumber < kRandomRolls ? Engine::Current()->random().Range(1, 7) : 6;
        SetLevelSprite(imgDice.get(), "dice2_" + std::to_string(temp_Result));
        ++playNumber;
    }

    Routine startPlayAni() {
        co_await WaitSeconds{aniTime - kFaceEarly};
        imgDice->element()->SetActive(true);
    }

    /// The roll's animation has ended: a six wins, any other face is a wrong move.
    void AnimationState_Complete() {
        imgDice->element()->SetActive(true);  // shown already, unless the wait was cut short
        if (temp_Result == 6) {
            Solve({0, -300, 0});
            return;
        }
        Miss({0, -300, 0});
        isPlayAni = false;
    }

    /// Shakes are measured from the reading before the first frame.
    MotionReader lastAcceleration{this, MotionReader::kPhoneRange};
};

TW_LEVEL(UILevel80)

}  // namespace tw

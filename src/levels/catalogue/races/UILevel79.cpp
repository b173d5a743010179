// Level 79, "Help the tortoise win the race.": a rabbit and a tortoise wait on
// the start line of a two-lane runway, the finish on the right. Start sends the
// rabbit to its finish (local x 395) in 5 s and the tortoise to its own (355)
// in 7 s. Left alone the rabbit arrives first: the wrong marker shows in the
// middle of the screen and both animals are back on their marks for another
// race. A finger on the rabbit holds it: its run pauses where it is and goes
// on from there when the finger lifts, and both animals stop flipping their
// pictures meanwhile (the tortoise keeps walking). Held for more than 2 s in
// all, the rabbit is late: the tortoise arrives first and the level is solved.
// When both would arrive in the same frame the tortoise, started first, wins.

#include "engine/Tween.h"
#include "levels/catalogue/races/RaceLevel.h"

namespace tw {

class UILevel79 final : public RaceLevel {
public:
    TW_COMPONENT(UILevel79)

    static constexpr float kRabbitFinish = 395, kRabbitSeconds = 5;
    static constexpr float kTortoiseFinish = 355, kTortoiseSeconds = 7;

    /// The tortoise has won.
    bool status = false;

    void Wire() override { WireRace(rabbit.element()); }

private:
    /// Stops a race: no flipping, no running, both animals on their marks.
    void SetRest() {
        StopAnimations();
        Tweens::Kill(rabbit.element());
        Tweens::Kill(tortoise.element());
        BackToMarks();
    }

    void BeginStarMove() override {
        SetRest();
        StopAllRoutines();
        StartAnimations();
        Tweens::LocalMoveX(tortoise.element(), kTortoiseFinish, kTortoiseSeconds)
            .OnComplete([this] { TortoiseWins(); });
        Tweens::LocalMoveX(rabbit.element(), kRabbitFinish, kRabbitSeconds).OnComplete([this] {
            RabbitWins();
        });
    }

    void TortoiseWins() {
        Tweens::Kill(rabbit.element());
        StopAllRoutines();
        status = true;
        Solve({0, 0, 0});
    }

    void RabbitWins() {
        Miss({0, 0, 0});
        SetRest();
    }

    /// The rabbit's run pauses, keeping its progress; the tortoise walks on.
    void PoinkDown() override {
        Tweens::Pause(rabbit.element());
        StopAnimations();
    }

    void PoinkUp() override {
        if (!status) {
            StartAnimations();
        }
        Tweens::Resume(rabbit.element());
    }
};

TW_LEVEL(UILevel79)

}  // namespace tw

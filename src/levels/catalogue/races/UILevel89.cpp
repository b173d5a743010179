// Level 89, "Help the tortoise win the race 2.": the same runway, but now the
// tortoise walks on its own. Start sends the rabbit to its finish (local x 395)
// in 7 s; the tortoise walks 60 units a second and wins on the frame its local
// x reaches 365. Each press on the tortoise is one sprint: 400 units a second
// until the finger lifts or 0.08 s have passed, whichever comes first, so a
// finger kept down sprints once and the player must tap again and again. The
// rabbit arriving first is a miss at the middle of the screen: both animals go
// back to their marks and stand until the next start. The finish is tested on
// every frame, race or not, and the tortoise wins a frame it shares with the
// rabbit's arrival. After the win nothing moves and nothing reacts.

#include "engine/Tween.h"
#include "levels/catalogue/races/RaceLevel.h"

namespace tw {

class UILevel89 final : public RaceLevel {
public:
    TW_COMPONENT(UILevel89)

    static constexpr float kRabbitFinish = 395, kRabbitSeconds = 7;
    static constexpr float kTortoiseFinish = 365;
    static constexpr float kWalk = 60, kSprint = 400, kSprintSeconds = 0.08f;

    /// The tortoise's speed, world units a second.
    float speed = kWalk;
    /// Seconds of the current sprint.
    float dalyTime = 0;
    /// The tortoise has reached the finish.
    bool endStatus = false;
    /// A race is running.
    bool startStatus = false;
    /// A sprint is running.
    bool speedBool = false;
    /// The level has been reported solved.
    bool isPass = false;

    void Wire() override { WireRace(tortoise.element()); }

    void Tick(float dt) override {
        if (isPass) {
            return;
        }
        if (startStatus) {
            if (speedBool) {
                dalyTime += dt;
                if (dalyTime >= kSprintSeconds) {
                    speedBool = false;
                    speed = kWalk;
                }
            }
            if (endStatus) {
                speed = 0;
            }
            tortoise.element()->SetPosition(tortoise.element()->Position() +
                                            Vec3{speed * dt, 0, 0});
        }
        if (tortoise.element()->LocalPosition().x >= kTortoiseFinish) {
            Tweens::Kill(rabbit.element());
            endStatus = true;
            StopAllRoutines();
            Solve({0, 0, 0});
            isPass = true;
        }
    }

private:
    /// Stops a race: no flipping, the rabbit stops, both animals on their marks.
    void SetRest() {
        startStatus = false;
        StopAnimations();
        Tweens::Kill(rabbit.element());
        BackToMarks();
    }

    void BeginStarMove() override {
        if (endStatus) {
            return;
        }
        SetRest();
        StopAllRoutines();
        StartAnimations();
        startStatus = true;
        Tweens::LocalMoveX(rabbit.element(), kRabbitFinish, kRabbitSeconds).OnComplete([this] {
            Miss({0, 0, 0});
            SetRest();
        });
    }

    void PoinkDown() override {
        if (endStatus) {
            return;
        }
        speedBool = true;
        speed = kSprint;
        dalyTime = 0;
    }

    void PoinkUp() override {
        if (endStatus) {
            return;
        }
        speed = kWalk;
        speedBool = false;
    }
};

TW_LEVEL(UILevel89)

}  // namespace tw

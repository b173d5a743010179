#pragma once
// The engine: the scene root, the frame step and the services every element
// can reach (tweens, routines, input, event dispatch, trigger contacts, the
// random source). One engine per run; tests make a fresh one each.
//
// A frame step runs, in order:
//   1. input dispatch
//   2. Start of new components
//   3. the stages after start (the game's "event-bus pump")
//   4. Update of every active component
//   5. the stages after update (the game's "server step")
//   6. trigger contacts, 7. tweens, 8. routines
//   9. the freeing of elements destroyed during the frame.
// A stage belongs to a component: it runs while that component has started and
// is active and enabled, and ends with it.
//
// While `holdGameTime` says so the game is in the background, as a phone's game
// is while a full-screen advertisement shows: a frame step advances no game
// time and runs nothing of the scene (no Start, Update, stage, trigger, tween or
// routine) except the subtree of `foreground`, the advertisement's own screen
// where there is one, which gets the frame's time and the frame's input. With no
// foreground the input of a held frame is dropped, as the advertisement takes it.
// The afterStep hooks run on every frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Fields.h"
#include "engine/Input.h"

namespace tw {

class Tweens;
class Routines;
class EventSystem;
class TriggerWorld;

/// The one random source for all game randomness; seedable so runs repeat.
class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    /// Integer in [min, max) like the engines games are written for; max <= min gives min.
    int Range(int min, int max);
    /// Float in [min, max].
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

/// Points of the frame step where named stages run (see the frame order above).
enum class FrameStage { AfterStart, AfterUpdate };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this run (the most recently constructed live one).
    static Engine* Current();

    /// The scene root: a 1080 x 1920 element at the world origin.
    Element* Root() const { return root_.get(); }

    /// Advances the game by one frame of dt seconds.
    void Step(float dt);
    int64_t Frame() const { return frame_; }
    /// Game time in seconds since start.
    double Time() const { return time_; }
    float DeltaTime() const { return dt_; }
    /// The time of the frame as given to Step, whether or not the game time moved.
    float FrameTime() const { return frameTime_; }
    /// Scales dt for tweens, routines and Update (0 pauses the game).
    float timeScale = 1;
    /// Asked at the start of every frame step: true holds the game time (see above).
    std::function<bool()> holdGameTime;
    /// What still runs while the game time is held.
    ElementRef foreground;
    /// Whether the last frame step held the game time.
    bool GameTimeHeld() const { return held_; }

    Tweens& tweens() { return *tweens_; }
    Routines& routines() { return *routines_; }
    Input& input() { return input_; }
    EventSystem& events() { return *events_; }
    TriggerWorld& triggers() { return *triggers_; }
    Random& random() { return random_; }

    /// Called after each frame step (the runtime draws, the runner traces).
    std::vector<std::function<void()>> afterStep;

    /// Runs fn(dt) at that point of every frame while owner has started and is active
    /// and enabled; the stage ends when owner is destroyed. Stages of one point run in
    /// the order they were added.
    void AddStage(FrameStage at, std::string name, Component* owner,
                  std::function<void(float dt)> fn);
    /// Names of the live stages at a point, in running order.
    std::vector<std::string> StageNames(FrameStage at) const;

    // Internal, used by Element.
    void Bury(std::shared_ptr<Element> e);
    void ForgetElement(Element* e);

private:
    struct Stage {
        FrameStage at;
        std::string name;
        ComponentRef<Component> owner;
        std::function<void(float)> fn;
    };
    void RunComponents(Element* from, float dt);
    /// The frame step of a held frame (see above).
    void StepHeld(float dt);
    /// The stages of owners within `from`'s subtree.
    void RunStages(FrameStage at, Element* from, float dt);

    std::vector<Stage> stages_;

    std::shared_ptr<Element> root_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Routines> routines_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<TriggerWorld> triggers_;
    Input input_;
    Random random_;
    int64_t frame_ = 0;
    double time_ = 0;
    float dt_ = 1.0f / 60.0f;
    float frameTime_ = 1.0f / 60.0f;
    bool held_ = false;
    std::vector<std::shared_ptr<Element>> graveyard_;
    std::vector<Component*> scratch_;  // reused every frame: no allocation per step
    std::vector<Element*> walk_;
    Engine* previous_ = nullptr;
};

}  // namespace tw

#pragma once
// The engine: the scene root, the frame step and the services every element
// can reach (tweens, routines, input, event dispatch, trigger contacts, the
// random source). One engine per run; tests make a fresh one each.
//
// A frame step runs, in order: input dispatch, Start of new components,
// Update of every active component, trigger contacts, tweens, routines, and
// last the freeing of elements destroyed during the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/Element.h"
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
    /// Scales dt for tweens, routines and Update (0 pauses the game).
    float timeScale = 1;

    Tweens& tweens() { return *tweens_; }
    Routines& routines() { return *routines_; }
    Input& input() { return input_; }
    EventSystem& events() { return *events_; }
    TriggerWorld& triggers() { return *triggers_; }
    Random& random() { return random_; }

    /// Called after each frame step (the runtime draws, the runner traces).
    std::vector<std::function<void()>> afterStep;

    // Internal, used by Element.
    void Bury(std::shared_ptr<Element> e);
    void ForgetElement(Element* e);

private:
    void RunComponents(float dt);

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
    std::vector<std::shared_ptr<Element>> graveyard_;
    std::vector<Component*> scratch_;  // reused every frame: no allocation per step
    std::vector<Element*> walk_;
    Engine* previous_ = nullptr;
};

}  // namespace tw

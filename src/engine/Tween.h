#pragma once
// The tween service. A tween belongs to its target element: it holds a weak
// handle, checks it every step and quietly ends when the element is destroyed.
// Tweens are data with a step function; kill, pause and resume go by target.
//
// Timing: a tween's start value is read when it starts playing (after its
// delay), so it picks up from wherever other code or tweens left the target.
// A tween created while the service steps (from a callback) takes its first
// step in the next frame; one created elsewhere steps in the current frame.
// A tween of duration 0 completes on its first step (after its delay).
// Callbacks run inside the step and may create, kill or pause tweens and
// destroy elements, including their own tween's target.
//
//   tw::Tweens::LocalMoveY(panel, 0, 0.3f).SetEase(tw::Ease::OutBack).OnComplete([] {...});
//   tw::DoDelay(element, 2.0f, [] {...});
//   tw::Tweens::Kill(element);

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"

namespace tw {

class Element;
class Graphic;
class CanvasGroup;
struct TweenData;

enum class LoopType { Restart, Yoyo, Incremental };

/// How a tween that someone waits for ended (see Routine: `co_await tween`).
struct TweenWatch {
    enum class State { Running, Completed, Ended };
    /// Completed: it reached its end (or was killed with complete=true). Ended: it
    /// stopped short, because it was killed or its target went away.
    State state = State::Running;
};

/// A handle to a running tween; stays safe to use after the tween has ended.
class Tween {
public:
    Tween() = default;
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// loops = -1 repeats forever; 1 plays once (the default).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    /// Plays from the given value to the current one: the target jumps to the
    /// given value now and animates back to where it was.
    Tween& From();

    /// Ends the tween; with complete=true it first jumps to its end (the end of
    /// its last loop, or of the current loop when it loops forever) and calls
    /// OnComplete. Killing an ended tween does nothing.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;
    /// What a waiter reads to learn how the tween ends; a handle whose tween is
    /// no longer known (never made, or swept after it ended) reads Ended.
    std::shared_ptr<const TweenWatch> Watch() const;
    uint64_t id() const { return id_; }

private:
    friend class Tweens;
    explicit Tween(uint64_t id) : id_(id) {}
    TweenData* data() const;
    uint64_t id_ = 0;
};

class Tweens {
public:
    Tweens();
    ~Tweens();

    // World and local position. A one-axis move writes only that axis, so an
    // x and a y tween can run on one element at once.
    static Tween Move(Element* e, Vec3 world, float duration);
    static Tween MoveX(Element* e, float worldX, float duration);
    static Tween MoveY(Element* e, float worldY, float duration);
    static Tween LocalMove(Element* e, Vec3 local, float duration);
    static Tween LocalMoveX(Element* e, float x, float duration);
    static Tween LocalMoveY(Element* e, float y, float duration);
    static Tween Scale(Element* e, Vec3 scale, float duration);
    static Tween Scale(Element* e, float uniform, float duration);
    /// Angles are interpolated as numbers: 0 to 360 turns once, counter-clockwise.
    static Tween Rotate(Element* e, float worldDegrees, float duration);
    static Tween LocalRotate(Element* e, float degrees, float duration);
    static Tween Size(Element* e, Vec2 size, float duration);
    /// Alpha of a picture or text, or of a group.
    static Tween Fade(Graphic* g, float alpha, float duration);
    static Tween Fade(CanvasGroup* g, float alpha, float duration);
    static Tween Color(Graphic* g, tw::Color color, float duration);
    /// A float from `from` to `to`, handed to setter each step; owned by `owner`.
    static Tween Value(Element* owner, float from, float to, float duration,
                       std::function<void(float)> setter);
    /// Moves from where the element is when the tween starts through the points
    /// (world positions), in straight lines at an even speed.
    static Tween Path(Element* e, std::vector<Vec3> worldPoints, float duration);
    /// Does nothing for `seconds`, then completes; owned by `owner`.
    static Tween Delay(Element* owner, float seconds);

    /// Every tween of this target; complete=true jumps each to its end first.
    static int Kill(Element* target, bool complete = false);
    static int Pause(Element* target);
    static int Resume(Element* target);
    static bool IsTweening(Element* target);
    static void KillAll();
    /// Tweens that have not ended (paused ones included).
    int ActiveCount() const;

    /// Advances every tween by dt (the engine calls this once per frame).
    void Step(float dt);

private:
    friend class Tween;
    /// The service of the current engine; null (and an error logged) without one.
    static Tweens* Service();
    static Tween Make(Element* target, std::unique_ptr<TweenData> data);
    Tween Add(std::unique_ptr<TweenData> data);
    TweenData* Find(uint64_t id) const;
    int ForTarget(Element* target, const std::function<void(TweenData&)>& fn);
    void Sweep();

    // Ordered by id (ids only grow and the sweep keeps the order), so a
    // handle finds its tween by binary search.
    std::vector<std::unique_ptr<TweenData>> tweens_;
    std::vector<std::unique_ptr<TweenData>> doomed_;  // reused by every sweep
    bool stepping_ = false;
};

/// A timer bound to an element: calls back after `seconds` of game time unless
/// the element is destroyed first.
Tween DoDelay(Element* owner, float seconds, std::function<void()> callback);

}  // namespace tw

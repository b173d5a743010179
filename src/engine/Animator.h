#pragma once
// Named animation states made of keyed steps, and a one-shot sequence player
// on the same machinery.
//
// A state is JSON, as layouts write it:
//   { "name": "Open", "loop": false, "length": 1.5,
//     "steps": [
//       { "t": 0,   "sprite": "Atlas/Level7:box_open", "nativeSize": true },
//       { "t": 0,   "active": true, "path": "ImgBox1" },
//       { "t": 0.2, "tween": "localMove", "to": [0, 80], "duration": 0.5, "ease": "OutBack",
//                   "path": "ImgBox1" },
//       { "t": 1.5, "event": "EndOfGuessing", "arg": "" } ] }
// A step does exactly one thing at time t (seconds from the state's start):
//   sprite  set the sprite of the Image on the element (or its child `path`),
//           "nativeSize": true also gives it the sprite's size;
//   active  show or hide the element at `path` (the animator's own element
//           cannot be hidden by its own steps);
//   tween   "move" (world), "localMove", "scale", "rotate" (local z degrees),
//           "fade" (alpha of the CanvasGroup, else of the Graphic) or "color"
//           to "to" over "duration" with "ease" (default OutQuad);
//   event   call OnAnimationEvent(event, arg) on the components of the
//           animator's element that implement IAnimationEventReceiver.
// `length` defaults to the end of the last step (tweens included). A looping
// state starts over at its length; a state that does not loop stops there
// and reports that it finished.
//
// Timing: the first Update after Play runs the steps at t = 0 without
// advancing; each later Update advances by dt x speed and runs every step
// whose time has come, in time order (steps of equal time in written order).
// Step callbacks may play another state, disable the animator or destroy the
// element; the remaining steps of that Update are then dropped.

#include <json/value.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Controls.h"
#include "engine/Ease.h"
#include "engine/Fields.h"
#include "engine/Tween.h"

namespace tw {

struct AnimationStep {
    enum class Kind { Sprite, Active, Tween, Event };
    enum class TweenKind { Move, LocalMove, Scale, Rotate, Fade, Color };
    float time = 0;
    Kind kind = Kind::Event;
    std::string path;  ///< child path from the animator's element; empty: the element
    SpriteRef sprite;
    bool nativeSize = false;
    bool active = true;
    TweenKind tween = TweenKind::Move;
    Vec3 to;          ///< move, localMove, scale; rotate uses to.x
    float alpha = 1;  ///< fade
    tw::Color color;  ///< color
    float duration = 0;
    Ease ease = kDefaultEase;
    std::string event, arg;
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    float length = 0;
    std::vector<AnimationStep> steps;  ///< sorted by time
};

using AnimationClips = std::vector<std::shared_ptr<const AnimationClip>>;

/// Parses a list of state objects; false with a message naming the state and
/// the step when anything is wrong (nothing is returned then).
bool ParseAnimationClips(const Json::Value& json, AnimationClips* out, std::string* error);

/// Plays one clip on behalf of a component: the step machine shared by
/// Animator and SequencePlayer.
class ClipPlayer {
public:
    void Play(std::shared_ptr<const AnimationClip> clip, bool loop);
    /// Forgets the clip and kills the tweens it started.
    void Stop();
    /// Runs the steps that are due; true when a clip that does not loop
    /// reached its end in this call.
    bool Advance(Component& owner, float dt);
    void PauseTweens();
    void ResumeTweens();
    void KillTweens();

    const AnimationClip* clip() const { return clip_.get(); }
    bool playing() const { return playing_; }
    float time() const { return time_; }

private:
    void Fire(Component& owner, const AnimationStep& step);
    Element* Target(Component& owner, const AnimationStep& step);
    void Warn(const Component& owner, const AnimationStep& step, const std::string& what);

    std::shared_ptr<const AnimationClip> clip_;
    bool loop_ = false;
    bool playing_ = false;
    bool started_ = false;
    float time_ = 0;
    size_t next_ = 0;
    uint64_t serial_ = 0;  // bumped by Play and Stop, so a running Advance notices
    std::vector<Tween> tweens_;
    std::set<const AnimationStep*> warned_;
};

class Animator : public Component {
public:
    TW_COMPONENT(Animator)
    /// Played when the animator starts, unless something was played before.
    std::string defaultState;
    float speed = 1;
    /// Called with the state's name when a state that does not loop ends.
    Listeners<const std::string&> onStateFinished;

    /// Starts a state from its beginning (also the one playing now); false
    /// and an error for an unknown state.
    bool Play(const std::string& state);
    void Stop();
    /// The state playing or last played; empty when none.
    std::string GetCurrentState() const;
    bool IsPlaying() const { return player_.playing(); }
    /// Seconds into the current state.
    float StateTime() const { return player_.time(); }
    bool HasState(const std::string& state) const;
    /// The steps of a state (what a layout check reads), or null for an unknown state.
    const AnimationClip* FindState(const std::string& state) const;
    /// Replaces the states; false with the reason (old states kept) when invalid.
    bool SetStates(const Json::Value& states, std::string* error = nullptr);

    void Start() override;
    void Update(float dt) override;
    void OnEnable() override { player_.ResumeTweens(); }
    void OnDisable() override { player_.PauseTweens(); }
    void OnDestroy() override { player_.KillTweens(); }
    void Describe(FieldIO& io) override;

private:
    Json::Value states_{Json::arrayValue};
    AnimationClips clips_;
    ClipPlayer player_;
    bool played_ = false;
};

/// Plays named one-shot sequences and reports each one's end (the stand-in
/// for skeletal animation). Sequences use the state format above; `loop` is
/// ignored, a sequence always plays once.
class SequencePlayer : public Component {
public:
    TW_COMPONENT(SequencePlayer)
    float speed = 1;

    /// Plays a sequence from its start, replacing the one playing (whose end
    /// callback is then dropped); false and an error for an unknown name.
    bool Play(const std::string& name, std::function<void()> onEnd = {});
    void Stop();
    bool IsPlaying() const { return player_.playing(); }
    std::string Current() const;
    bool HasSequence(const std::string& name) const;
    bool SetSequences(const Json::Value& sequences, std::string* error = nullptr);

    void Update(float dt) override;
    void OnEnable() override { player_.ResumeTweens(); }
    void OnDisable() override { player_.PauseTweens(); }
    void OnDestroy() override { player_.KillTweens(); }
    void Describe(FieldIO& io) override;

private:
    Json::Value sequences_{Json::arrayValue};
    AnimationClips clips_;
    ClipPlayer player_;
    std::function<void()> onEnd_;
};

}  // namespace tw

/*
 * Turns JSON lists of named states into time-sorted clips, then plays them step by step for two
 * components. Parsing checks a whole list before anything is replaced, so a bad list leaves the
 * old clips in use. Both components hand their scaled frame time to a ClipPlayer, whose Advance
 * finds the steps that are due and lets Fire apply them to the element, one of its children or its
 * components. Fire can run outside code that calls back into the same player, so Advance compares
 * a serial number after each step and stops when Play or Stop has changed it. Clips are shared
 * pointers, so a running clip outlives the replacement of the list it came from.
 */
#include "engine/Animator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/Element.h"
#include "engine/Events.h"
#include "engine/Graphic.h"
#include "engine/Image.h"

namespace tw {

namespace {

// In the order of the Ease enum.
constexpr std::array<std::string_view, 25> kEaseNames = {
    "Linear",     "InSine",       "OutSine",    "InOutSine", "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic",    "OutCubic",  "InOutCubic",
    "InQuart",    "OutQuart",     "InOutQuart", "InExpo",    "OutExpo",
    "InOutExpo",  "InBack",       "OutBack",    "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
// Fails the build when an ease is added after InOutBounce's slot without a name here. It compares
// only the count; the order has to be kept by hand, because ParseStep casts an index in this table
// straight to Ease.
static_assert(static_cast<size_t>(Ease::InOutBounce) + 1 == kEaseNames.size());

// The order must match AnimationStep::TweenKind, since ParseStep casts the index found here to
// that enum.
constexpr std::array<std::string_view, 6> kTweenNames = {"move",   "localMove", "scale",
                                                         "rotate", "fade",      "color"};

constexpr float kTimeSlack = 1e-5f;  // float time that lands a hair short of a key still fires it

std::string PathOf(const Component& c) {
    return c.element() ? c.element()->Path() : "?";
}

// Refuses infinities and NaN as well as non-numbers. The value is already written to out when the
// finite check fails, so callers must go by the result.
bool Number(const Json::Value& v, float* out) {
    if (!v.isNumeric())
        return false;
    *out = v.asFloat();
    return std::isfinite(*out);
}

// Accepts two or three numbers; with two, z becomes zDefault, so [0, 80] with a default of 0 gives
// (0, 80, 0). The output is untouched on failure.
bool ReadTo(const Json::Value& v, Vec3* out, float zDefault) {
    if (!v.isArray() || v.size() < 2 || v.size() > 3)
        return false;
    float x, y, z = zDefault;
    if (!Number(v[0], &x) || !Number(v[1], &y) || (v.size() == 3 && !Number(v[2], &z))) {
        return false;
    }
    *out = {x, y, z};
    return true;
}

// Reads "#RRGGBB", "#RRGGBBAA" or a list of three or four numbers. For example "#ff8000" gives red
// 1, green 128/255 (about 0.502), blue 0 and, with no alpha digits, alpha 1.
bool ReadColor(const Json::Value& v, Color* out) {
    if (v.isString()) {
        std::string s = v.asString();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return false;
        // With every character after '#' known to be a hex digit, the sscanf calls below cannot
        // stop early and leave r, g or b unset.
        for (size_t i = 1; i < s.size(); ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                return false;
        }
        unsigned r, g, b, a = 255;
        std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
        if (s.size() == 9)
            std::sscanf(s.c_str() + 7, "%2x", &a);
        *out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    if (!v.isArray() || (v.size() != 3 && v.size() != 4))
        return false;
    // Filled on the side so that a bad later component does not leave a half-written colour in
    // out. With three numbers the alpha keeps Color's own default.
    Color c;
    if (!Number(v[0], &c.r) || !Number(v[1], &c.g) || !Number(v[2], &c.b) ||
        (v.size() == 4 && !Number(v[3], &c.a))) {
        return false;
    }
    *out = c;
    return true;
}

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, const std::string& s) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == s)
            return static_cast<int>(i);
    }
    return -1;
}

// Fills one step from its JSON object. The error returns use the comma operator: the message is
// assigned to why first, then false is returned. The step may be partly filled by then, so the
// caller has to drop it.
bool ParseStep(const Json::Value& j, AnimationStep* step, std::string* why) {
    if (!j.isObject())
        return *why = "a step must be an object", false;
    static const std::map<std::string, std::vector<std::string>> kKeys = {
        {"sprite", {"t", "sprite", "path", "nativeSize"}},
        {"active", {"t", "active", "path"}},
        {"tween", {"t", "tween", "path", "to", "duration", "ease"}},
        {"event", {"t", "event", "arg"}},
    };
    std::string kind;
    // The key that names the action also decides the kind, and exactly one may be present. A step
    // with both 'active' and 'event' is refused rather than one of them being picked.
    for (auto& [k, keys] : kKeys) {
        if (!j.isMember(k))
            continue;
        if (!kind.empty())
            return *why = "a step has both '" + kind + "' and '" + k + "'", false;
        kind = k;
    }
    if (kind.empty())
        return *why = "a step needs one of 'sprite', 'active', 'tween', 'event'", false;
    // A key that belongs to another kind is refused too, such as 'ease' in a sprite step, so a
    // misspelt or misplaced key shows up as an error instead of being ignored.
    for (const auto& key : j.getMemberNames()) {
        const auto& allowed = kKeys.at(kind);
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            return *why = "unknown key '" + key + "' in the " + kind + " step", false;
        }
    }
    // 't' may be left out; the step then keeps its default time of 0 and runs on the first update.
    if (j.isMember("t") && (!Number(j["t"], &step->time) || step->time < 0)) {
        return *why = "'t' must be a number of seconds, 0 or more", false;
    }
    if (j.isMember("path")) {
        if (!j["path"].isString())
            return *why = "'path' must be a child path", false;
        step->path = j["path"].asString();
    }
    if (kind == "sprite") {
        step->kind = AnimationStep::Kind::Sprite;
        if (!j["sprite"].isString())
            return *why = "'sprite' must be \"atlas:name\"", false;
        step->sprite = SpriteRef::Parse(j["sprite"].asString());
        if (j.isMember("nativeSize")) {
            if (!j["nativeSize"].isBool())
                return *why = "'nativeSize' must be true or false", false;
            step->nativeSize = j["nativeSize"].asBool();
        }
    } else if (kind == "active") {
        step->kind = AnimationStep::Kind::Active;
        if (!j["active"].isBool())
            return *why = "'active' must be true or false", false;
        step->active = j["active"].asBool();
        // Hiding the animator's own element would deactivate the animator, and Advance stops
        // running steps once its owner is inactive, so the steps after it would not be reached.
        if (step->path.empty() && !step->active) {
            return *why = "an active step cannot hide the animator's own element", false;
        }
    } else if (kind == "event") {
        step->kind = AnimationStep::Kind::Event;
        if (!j["event"].isString() || j["event"].asString().empty()) {
            return *why = "'event' must be a hook name", false;
        }
        step->event = j["event"].asString();
        if (j.isMember("arg")) {
            if (!j["arg"].isString())
                return *why = "'arg' must be text", false;
            step->arg = j["arg"].asString();
        }
    } else {
        step->kind = AnimationStep::Kind::Tween;
        int t = j["tween"].isString() ? IndexOf(kTweenNames, j["tween"].asString()) : -1;
        if (t < 0) {
            return *why = "'tween' must be move, localMove, scale, rotate, fade or color", false;
        }
        step->tween = static_cast<AnimationStep::TweenKind>(t);
        if (!j.isMember("duration") || !Number(j["duration"], &step->duration) ||
            step->duration < 0) {
            return *why = "a tween step needs a 'duration' of 0 or more seconds", false;
        }
        if (j.isMember("ease")) {
            int e = j["ease"].isString() ? IndexOf(kEaseNames, j["ease"].asString()) : -1;
            if (e < 0)
                return *why = "unknown 'ease'", false;
            step->ease = static_cast<Ease>(e);
        }
        // A missing 'to' reads as null here, which each reader below refuses, so no separate
        // presence check is needed.
        const Json::Value& to = j["to"];
        bool ok = false;
        switch (step->tween) {
            case AnimationStep::TweenKind::Move:
            case AnimationStep::TweenKind::LocalMove:
                ok = ReadTo(to, &step->to, 0);
                break;
            // One number scales x and y alike and leaves z at 1: 1.5 gives (1.5, 1.5, 1). A list
            // sets the axes separately: [2, 3] gives (2, 3, 1).
            case AnimationStep::TweenKind::Scale: {
                float s;
                if (Number(to, &s)) {
                    step->to = {s, s, 1};
                    ok = true;
                } else {
                    ok = ReadTo(to, &step->to, 1);
                }
                break;
            }
            case AnimationStep::TweenKind::Rotate:
                ok = Number(to, &step->to.x);
                break;
            case AnimationStep::TweenKind::Fade:
                ok = Number(to, &step->alpha);
                break;
            case AnimationStep::TweenKind::Color:
                ok = ReadColor(to, &step->color);
                break;
        }
        if (!ok)
            return *why = "'to' does not suit a " + j["tween"].asString() + " tween", false;
    }
    return true;
}

// Builds one clip: checks the keys, parses the steps in written order, sorts them by time and
// settles the length. On failure the clip may be half filled and has to be dropped.
bool ParseClip(const Json::Value& j, AnimationClip* clip, std::string* why) {
    if (!j.isObject())
        return *why = "a state must be an object", false;
    for (const auto& key : j.getMemberNames()) {
        if (key != "name" && key != "loop" && key != "length" && key != "steps") {
            return *why = "unknown key '" + key + "'", false;
        }
    }
    if (!j["name"].isString() || j["name"].asString().empty()) {
        return *why = "a state needs a \"name\"", false;
    }
    clip->name = j["name"].asString();
    if (j.isMember("loop")) {
        if (!j["loop"].isBool())
            return *why = "'loop' must be true or false", false;
        clip->loop = j["loop"].asBool();
    }
    const Json::Value& steps = j["steps"];
    if (!steps.isNull() && !steps.isArray())
        return *why = "'steps' must be a list", false;
    float end = 0;
    for (Json::ArrayIndex i = 0; i < steps.size(); ++i) {
        AnimationStep step;
        std::string stepWhy;
        if (!ParseStep(steps[i], &step, &stepWhy)) {
            // The index counts steps as written, since sorting happens only after all of them have
            // parsed.
            return *why = "step " + std::to_string(i) + ": " + stepWhy, false;
        }
        // Only tween steps have a duration, so other kinds end at their own time. A tween at 0.2
        // lasting 0.5 ends at 0.7; with an event at 1.5 the clip's end is 1.5.
        end = std::max(end, step.time + step.duration);
        clip->steps.push_back(std::move(step));
    }
    // Advance walks the steps with a single index and stops at the first one not yet due, so they
    // must be in time order. The stable sort keeps steps of equal time in written order.
    std::stable_sort(
        clip->steps.begin(), clip->steps.end(),
        [](const AnimationStep& a, const AnimationStep& b) { return a.time < b.time; });
    clip->length = end;
    // A written length replaces the computed end. A longer one adds a wait before the finish or
    // the next round; a shorter one ends the clip while tweens it started may still be running.
    if (j.isMember("length")) {
        if (!Number(j["length"], &clip->length) || clip->length < 0) {
            return *why = "'length' must be a number of seconds, 0 or more", false;
        }
    }
    return true;
}

}  // namespace

// A null value counts as an empty list and succeeds with no clips. The output is assigned only
// after every state has parsed, so a failure leaves it as it was; error may be null.
bool ParseAnimationClips(const Json::Value& json, AnimationClips* out, std::string* error) {
    auto fail = [&](const std::string& msg) {
        if (error)
            *error = msg;
        return false;
    };
    if (!json.isNull() && !json.isArray())
        return fail("the states must be a list");
    AnimationClips clips;
    for (Json::ArrayIndex i = 0; i < json.size(); ++i) {
        auto clip = std::make_shared<AnimationClip>();
        std::string why;
        if (!ParseClip(json[i], clip.get(), &why)) {
            std::string name = json[i].isObject() && json[i]["name"].isString()
                                   ? " '" + json[i]["name"].asString() + "'"
                                   : "";
            return fail("state " + std::to_string(i) + name + ": " + why);
        }
        // Names are the only way to look a clip up, and lookups take the first match, so a second
        // clip of the same name could never be played.
        for (auto& c : clips) {
            if (c->name == clip->name)
                return fail("two states are named '" + clip->name + "'");
        }
        clips.push_back(std::move(clip));
    }
    *out = std::move(clips);
    return true;
}

// --- ClipPlayer ------------------------------------------------------------------

void ClipPlayer::Play(std::shared_ptr<const AnimationClip> clip, bool loop) {
    KillTweens();
    clip_ = std::move(clip);
    loop_ = loop;
    playing_ = clip_ != nullptr;
    started_ = false;
    time_ = 0;
    next_ = 0;
    // Tells an Advance further up the call stack, whose step led here, that its clip and position
    // are no longer current.
    ++serial_;
    // The set holds addresses of steps, so it is emptied with each play; a new clip's step could
    // otherwise share an address with an old one and have its warning swallowed.
    warned_.clear();
}

// Leaves clip_ and time_ in place, so the name of the last clip and the time reached can still be
// read afterwards.
void ClipPlayer::Stop() {
    KillTweens();
    playing_ = false;
    ++serial_;
}

void ClipPlayer::PauseTweens() {
    for (Tween& t : tweens_) t.Pause();
}

void ClipPlayer::ResumeTweens() {
    for (Tween& t : tweens_) t.Play();
}

void ClipPlayer::KillTweens() {
    // The list is moved out first, so a kill that led back into this player would find it empty
    // and could not upset the loop.
    std::vector<Tween> tweens = std::move(tweens_);
    tweens_.clear();
    for (Tween& t : tweens) t.Kill();
}

// Moves the clip on by dt and fires what is due. The first call after Play adds no time, so steps
// at 0 run before the clock moves, however long that frame was.
bool ClipPlayer::Advance(Component& owner, float dt) {
    if (!playing_ || !clip_)
        return false;
    std::shared_ptr<const AnimationClip> clip = clip_;  // a step may replace it
    uint64_t serial = serial_;
    if (started_)
        time_ += dt;
    else
        started_ = true;
    // Drops handles of tweens that are no longer active; otherwise a looping clip would add to the
    // list on every round.
    std::erase_if(tweens_, [](const Tween& t) { return !t.IsActive(); });
    while (true) {
        while (next_ < clip->steps.size() && clip->steps[next_].time <= time_ + kTimeSlack) {
            // The index moves on before the step fires, because the step may call Play, which sets
            // next_ to 0 for the new clip; advancing it afterwards would skip that clip's first
            // step.
            const AnimationStep& step = clip->steps[next_++];
            Fire(owner, step);
            // The serial differs when the step played or stopped something. If the owner was only
            // disabled, next_ already points past this step, so a later Advance carries on from
            // there.
            if (serial != serial_ || !owner.IsActiveAndEnabled())
                return false;
        }
        if (time_ + kTimeSlack < clip->length)
            return false;
        // The time is set to exactly the length, so StateTime does not report the overshoot of the
        // last frame.
        if (!loop_) {
            playing_ = false;
            time_ = clip->length;
            return true;
        }
        next_ = 0;
        if (clip->length <= 0)
            return false;  // a zero-length loop runs its steps once per update
        // Carries the overshoot into the next round: with a length of 1.5, a time of 1.6 becomes
        // about 0.1, and steps up to there run in this same call. A dt longer than several rounds
        // plays each of them.
        time_ -= clip->length;
    }
}

// An empty path means the owner's own element. Null tells Fire to skip the step; a missing child
// is also logged.
Element* ClipPlayer::Target(Component& owner, const AnimationStep& step) {
    Element* self = owner.element();
    if (!self)
        return nullptr;
    if (step.path.empty())
        return self;
    Element* e = self->Find(step.path);
    if (!e)
        Warn(owner, step, "no child '" + step.path + "'");
    return e;
}

void ClipPlayer::Warn(const Component& owner, const AnimationStep& step, const std::string& what) {
    if (!warned_.insert(&step).second)
        return;  // once per step and play
    spdlog::warn("{} on '{}', state '{}' at {}s: {}", owner.TypeName(), PathOf(owner),
                 clip_ ? clip_->name : "?", step.time, what);
}

// Applies one step. The step belongs to a clip that Advance keeps alive for the duration of the
// call, so it stays valid even if a receiver plays something else.
void ClipPlayer::Fire(Component& owner, const AnimationStep& step) {
    using Kind = AnimationStep::Kind;
    using TK = AnimationStep::TweenKind;
    if (step.kind == Kind::Event) {
        Element* self = owner.element();
        if (!self)
            return;
        // Receivers may destroy the element or add and remove components, so the element is
        // watched through a weak pointer and the receivers are listed before the first one is
        // called.
        std::weak_ptr<Element> alive = self->weak_from_this();
        std::vector<Component*> receivers;
        for (auto& c : self->Components()) {
            if (dynamic_cast<IAnimationEventReceiver*>(c.get()))
                receivers.push_back(c.get());
        }
        bool taken = false;
        for (Component* c : receivers) {
            if (alive.expired() || self->IsDestroyed())
                return;
            // Compares addresses only, without touching the component, since one removed by an
            // earlier receiver may no longer exist.
            bool stillThere = std::any_of(self->Components().begin(), self->Components().end(),
                                          [c](auto& cc) { return cc.get() == c; });
            if (!stillThere || !c->IsActiveAndEnabled())
                continue;
            // The call stands on the left of || so that it is made even when an earlier receiver
            // has already taken the event; each receiver still present and enabled gets it.
            taken =
                dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(step.event, step.arg) ||
                taken;
        }
        if (!taken)
            Warn(owner, step, "no component takes the event '" + step.event + "'");
        return;
    }
    Element* target = Target(owner, step);
    if (!target)
        return;
    switch (step.kind) {
        case Kind::Sprite: {
            auto* image = target->GetComponent<Image>();
            if (!image) {
                Warn(owner, step, "'" + target->Path() + "' has no Image for the sprite");
                return;
            }
            image->SetSprite(step.sprite);
            if (step.nativeSize)
                image->SetNativeSize();
            return;
        }
        case Kind::Active:
            target->SetActive(step.active);
            return;
        case Kind::Tween:
            break;
        case Kind::Event:
            return;
    }
    Tween t;
    switch (step.tween) {
        case TK::Move:
            t = Tweens::Move(target, step.to, step.duration);
            break;
        case TK::LocalMove:
            t = Tweens::LocalMove(target, step.to, step.duration);
            break;
        case TK::Scale:
            t = Tweens::Scale(target, step.to, step.duration);
            break;
        case TK::Rotate:
            t = Tweens::LocalRotate(target, step.to.x, step.duration);
            break;
        case TK::Fade:
            // A CanvasGroup is preferred over a Graphic when the element has both.
            if (auto* group = target->GetComponent<CanvasGroup>()) {
                t = Tweens::Fade(group, step.alpha, step.duration);
            } else if (auto* g = target->GetComponent<Graphic>()) {
                t = Tweens::Fade(g, step.alpha, step.duration);
            } else {
                Warn(owner, step, "'" + target->Path() + "' has nothing to fade");
                return;
            }
            break;
        case TK::Color:
            if (auto* g = target->GetComponent<Graphic>()) {
                t = Tweens::Color(g, step.color, step.duration);
            } else {
                Warn(owner, step, "'" + target->Path() + "' has no Graphic to colour");
                return;
            }
            break;
    }
    t.SetEase(step.ease);
    // Kept so that disabling the owner can pause the tween and Play, Stop or destruction can kill
    // it.
    tweens_.push_back(t);
}

// --- Animator --------------------------------------------------------------------

bool Animator::SetStates(const Json::Value& states, std::string* error) {
    AnimationClips clips;
    std::string why;
    if (!ParseAnimationClips(states, &clips, &why)) {
        spdlog::error("Animator on '{}': {}; states not changed", PathOf(*this), why);
        if (error)
            *error = why;
        return false;
    }
    states_ = states;
    clips_ = std::move(clips);
    return true;
}

bool Animator::HasState(const std::string& state) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](auto& c) { return c->name == state; });
}

// The clip belongs to the animator; don't hold the pointer across SetStates, which may free it.
const AnimationClip* Animator::FindState(const std::string& state) const {
    for (const auto& c : clips_) {
        if (c->name == state)
            return c.get();
    }
    return nullptr;
}

// An unknown name leaves the current state running and played_ unchanged, so defaultState can
// still start later.
bool Animator::Play(const std::string& state) {
    for (auto& c : clips_) {
        if (c->name == state) {
            played_ = true;
            player_.Play(c, c->loop);
            if (!IsActiveAndEnabled())
                player_.PauseTweens();
            return true;
        }
    }
    spdlog::error("Animator on '{}': no state '{}'", PathOf(*this), state);
    return false;
}

void Animator::Stop() {
    player_.Stop();
}

std::string Animator::GetCurrentState() const {
    return player_.clip() ? player_.clip()->name : std::string();
}

void Animator::Start() {
    // A Play made before Start wins over defaultState.
    if (!played_ && !defaultState.empty())
        Play(defaultState);
}

void Animator::Update(float dt) {
    if (!player_.Advance(*this, dt * speed))
        return;
    // The player has already stopped by now and the name is passed as a copy, so a listener may
    // play the next state from here.
    onStateFinished.Invoke(GetCurrentState());
}

void Animator::Describe(FieldIO& io) {
    Json::Value states = states_;
    io.Field("states", states);
    std::string why;
    // Parses only when the field came back different from the stored JSON, so describing unchanged
    // states does not rebuild the clips.
    if (states != states_ && !SetStates(states, &why))
        io.Fail("states", why);
    io.Field("defaultState", defaultState);
    io.Field("speed", speed);
}

// --- SequencePlayer --------------------------------------------------------------

bool SequencePlayer::SetSequences(const Json::Value& sequences, std::string* error) {
    AnimationClips clips;
    std::string why;
    if (!ParseAnimationClips(sequences, &clips, &why)) {
        spdlog::error("SequencePlayer on '{}': {}; sequences not changed", PathOf(*this), why);
        if (error)
            *error = why;
        return false;
    }
    sequences_ = sequences;
    clips_ = std::move(clips);
    return true;
}

bool SequencePlayer::HasSequence(const std::string& name) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](auto& c) { return c->name == name; });
}

bool SequencePlayer::Play(const std::string& name, std::function<void()> onEnd) {
    for (auto& c : clips_) {
        if (c->name == name) {
            // Replaces the previous callback without calling it. This happens only once the name
            // is found, so a failed Play leaves the running sequence and its callback alone.
            onEnd_ = std::move(onEnd);
            // Passes false whatever the clip's own loop flag says, since a looping clip would
            // never reach its end and onEnd would not be called.
            player_.Play(c, false);
            if (!IsActiveAndEnabled())
                player_.PauseTweens();
            return true;
        }
    }
    spdlog::error("SequencePlayer on '{}': no sequence '{}'", PathOf(*this), name);
    return false;
}

void SequencePlayer::Stop() {
    // A stopped sequence does not count as ended, so its callback is dropped uncalled.
    onEnd_ = nullptr;
    player_.Stop();
}

// Unlike Animator::GetCurrentState, this is empty as soon as the sequence ends or is stopped.
std::string SequencePlayer::Current() const {
    return player_.playing() && player_.clip() ? player_.clip()->name : std::string();
}

void SequencePlayer::Update(float dt) {
    if (!player_.Advance(*this, dt * speed))
        return;
    // Taken out first: the callback may play the next sequence.
    std::function<void()> onEnd = std::move(onEnd_);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly to keep the
    // callback from running twice.
    onEnd_ = nullptr;
    if (onEnd)
        onEnd();
}

void SequencePlayer::Describe(FieldIO& io) {
    Json::Value sequences = sequences_;
    io.Field("sequences", sequences);
    std::string why;
    if (sequences != sequences_ && !SetSequences(sequences, &why))
        io.Fail("sequences", why);
    io.Field("speed", speed);
}

}  // namespace tw

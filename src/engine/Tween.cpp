// The tween service.
//
// What it guarantees:
// - A tween never keeps its element alive and never touches it after it is
//   destroyed: each step locks the weak handle, checks the element is not
//   destroyed and, for fades and colours, that the component is still on it.
//   A tween whose target is gone ends without calling back.
// - Callbacks (OnUpdate, OnComplete, a Value setter) may create, kill, pause
//   or resume tweens and destroy elements. The step walks the list by index
//   up to the length it had when the step began, so tweens added by a
//   callback wait for the next frame; ended tweens are only marked and are
//   swept after the walk. The data of a tween is a unique_ptr, so its address
//   stays put while the list grows.
// - A tween completes at most once: it is marked ended before its callbacks
//   run, so killing it (or its target's tweens) from inside them is harmless.
// - Handles are ids from one counter for the whole process, so a handle kept
//   from an ended tween (or an earlier engine) never reaches another tween.

#include "engine/Tween.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"

namespace tw {

namespace {

std::atomic<uint64_t> gNextTweenId{1};

// Frame times are summed in floats; a tween or wait counts as arrived when it
// is this close, so 60 steps of 1/60 s make exactly one second.
constexpr float kTimeEpsilon = 1e-4f;

enum class TweenKind {
    Move,
    MoveX,
    MoveY,
    LocalMove,
    LocalMoveX,
    LocalMoveY,
    Scale,
    Rotate,
    LocalRotate,
    Size,
    FadeGraphic,
    FadeGroup,
    Color,
    Value,
    Path,
    Delay,
};

struct Values {
    float v[4] = {0, 0, 0, 0};
};

Values Of(Vec3 p) {
    return {{p.x, p.y, p.z, 0}};
}
Values Of(Vec2 p) {
    return {{p.x, p.y, 0, 0}};
}
Values Of(float f) {
    return {{f, 0, 0, 0}};
}
Values Of(tw::Color c) {
    return {{c.r, c.g, c.b, c.a}};
}

}  // namespace

struct TweenData {
    uint64_t id = 0;
    TweenKind kind = TweenKind::Delay;
    std::weak_ptr<Element> target;
    const Element* targetKey = nullptr;  // compared by Kill/Pause/Resume, never dereferenced
    Component* component = nullptr;      // the Graphic or CanvasGroup of a fade or colour
    Values start, end;                   // end as given; start read when playing starts
    std::vector<Vec3> points;            // path: the given points, then the whole line
    std::vector<float> lengths;          // path: distance from the line's start to each point
    std::function<void(float)> setter;
    std::function<void()> onComplete, onUpdate;
    std::shared_ptr<TweenWatch> watch;  // made when someone waits for the tween
    float duration = 0;
    float delayLeft = 0;
    float elapsed = 0;  // within the current loop
    int64_t loop = 0;   // index of the current loop
    int loops = 1;      // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool captured = false;  // start value known (playing, or set up by From)
    bool started = false;   // the delay is over
    bool paused = false;
    bool dead = false;
    bool completed = false;  // ended by reaching its end (dead as well)
};

namespace {

bool HasComponent(const Element& e, const Component* c) {
    for (auto& owned : e.Components()) {
        if (owned.get() == c)
            return true;
    }
    return false;
}

/// The target, if it is still there to be animated.
std::shared_ptr<Element> Alive(const TweenData& d) {
    std::shared_ptr<Element> e = d.target.lock();
    if (!e || e->IsDestroyed())
        return nullptr;
    if (d.component && !HasComponent(*e, d.component))
        return nullptr;
    return e;
}

// --- the kinds of tween ---------------------------------------------------------
//
// One row per kind: its name for log lines, how it reads the current value of
// its target and how it writes a value. Value and Delay tweens read nothing
// (Value starts from its given `from`), Delay writes nothing.

Graphic& GraphicOf(const TweenData& d) {
    return *static_cast<Graphic*>(d.component);
}
CanvasGroup& GroupOf(const TweenData& d) {
    return *static_cast<CanvasGroup*>(d.component);
}

struct KindRow {
    TweenKind kind;
    const char* name;
    Values (*read)(const TweenData& d, Element& e);
    void (*write)(const TweenData& d, Element& e, const float* v);
};

Values ReadNothing(const TweenData&, Element&) {
    return {};
}

constexpr KindRow kKinds[] = {
    {TweenKind::Move, "Move", [](const TweenData&, Element& e) { return Of(e.Position()); },
     [](const TweenData&, Element& e, const float* v) {
         e.SetPosition({v[0], v[1], v[2]});
     }},
    {TweenKind::MoveX, "MoveX", [](const TweenData&, Element& e) { return Of(e.Position().x); },
     [](const TweenData&, Element& e, const float* v) {
         Vec3 p = e.Position();
         e.SetPosition({v[0], p.y, p.z});
     }},
    {TweenKind::MoveY, "MoveY", [](const TweenData&, Element& e) { return Of(e.Position().y); },
     [](const TweenData&, Element& e, const float* v) {
         Vec3 p = e.Position();
         e.SetPosition({p.x, v[0], p.z});
     }},
    {TweenKind::LocalMove, "LocalMove",
     [](const TweenData&, Element& e) { return Of(e.LocalPosition()); },
     [](const TweenData&, Element& e, const float* v) {
         e.SetLocalPosition({v[0], v[1], v[2]});
     }},
    {TweenKind::LocalMoveX, "LocalMoveX",
     [](const TweenData&, Element& e) { return Of(e.LocalPosition().x); },
     [](const TweenData&, Element& e, const float* v) {
         Vec3 p = e.LocalPosition();
         e.SetLocalPosition({v[0], p.y, p.z});
     }},
    {TweenKind::LocalMoveY, "LocalMoveY",
     [](const TweenData&, Element& e) { return Of(e.LocalPosition().y); },
     [](const TweenData&, Element& e, const float* v) {
         Vec3 p = e.LocalPosition();
         e.SetLocalPosition({p.x, v[0], p.z});
     }},
    {TweenKind::Scale, "Scale", [](const TweenData&, Element& e) { return Of(e.LocalScale()); },
     [](const TweenData&, Element& e, const float* v) {
         e.SetLocalScale({v[0], v[1], v[2]});
     }},
    {TweenKind::Rotate, "Rotate", [](const TweenData&, Element& e) { return Of(e.Rotation()); },
     [](const TweenData&, Element& e, const float* v) { e.SetRotation(v[0]); }},
    {TweenKind::LocalRotate, "LocalRotate",
     [](const TweenData&, Element& e) { return Of(e.LocalRotation()); },
     [](const TweenData&, Element& e, const float* v) { e.SetLocalRotation(v[0]); }},
    {TweenKind::Size, "Size", [](const TweenData&, Element& e) { return Of(e.Size()); },
     [](const TweenData&, Element& e, const float* v) {
         e.SetSize({v[0], v[1]});
     }},
    {TweenKind::FadeGraphic, "Fade",
     [](const TweenData& d, Element&) { return Of(GraphicOf(d).color.a); },
     [](const TweenData& d, Element&, const float* v) { GraphicOf(d).color.a = v[0]; }},
    {TweenKind::FadeGroup, "Fade",
     [](const TweenData& d, Element&) { return Of(GroupOf(d).alpha); },
     [](const TweenData& d, Element&, const float* v) { GroupOf(d).alpha = v[0]; }},
    {TweenKind::Color, "Color", [](const TweenData& d, Element&) { return Of(GraphicOf(d).color); },
     [](const TweenData& d, Element&, const float* v) {
         GraphicOf(d).color = {v[0], v[1], v[2], v[3]};
     }},
    {TweenKind::Value, "Value", ReadNothing,
     [](const TweenData& d, Element&, const float* v) {
         if (d.setter) {
             d.setter(v[0]);
         }
     }},
    {TweenKind::Path, "Path", [](const TweenData&, Element& e) { return Of(e.Position()); },
     [](const TweenData&, Element& e, const float* v) {
         e.SetPosition({v[0], v[1], v[2]});
     }},
    {TweenKind::Delay, "Delay", ReadNothing, [](const TweenData&, Element&, const float*) {}},
};

constexpr bool RowsFollowTheKinds() {
    size_t i = 0;
    for (const KindRow& row : kKinds) {
        if (static_cast<size_t>(row.kind) != i++) {
            return false;
        }
    }
    return i == static_cast<size_t>(TweenKind::Delay) + 1;
}
static_assert(RowsFollowTheKinds(), "one row per tween kind, in the order of TweenKind");

const KindRow& Row(TweenKind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

const char* KindName(TweenKind kind) {
    return Row(kind).name;
}

Values Read(const TweenData& d, Element& e) {
    return Row(d.kind).read(d, e);
}

void Write(const TweenData& d, Element& e, const Values& x) {
    Row(d.kind).write(d, e, x.v);
}

void MeasurePath(TweenData& d) {
    d.lengths.assign(d.points.size(), 0.0f);
    for (size_t i = 1; i < d.points.size(); ++i) {
        d.lengths[i] = d.lengths[i - 1] + (d.points[i] - d.points[i - 1]).Length();
    }
}

/// The point at fraction u of the line's length; eases that overshoot carry
/// on along the first or last segment.
Vec3 PathPoint(const TweenData& d, float u) {
    const auto& p = d.points;
    const auto& len = d.lengths;
    if (p.size() < 2 || len.back() <= 0)
        return p.back();
    float s = u * len.back();
    size_t i = 0;
    while (i + 2 < p.size() && s > len[i + 1]) ++i;
    float seg = len[i + 1] - len[i];
    if (seg <= 0)
        return p[i + 1];
    return p[i] + (p[i + 1] - p[i]) * ((s - len[i]) / seg);
}

/// The value at progress t (0..1) of loop number `loop`.
Values Sample(const TweenData& d, int64_t loop, float t) {
    bool backwards = d.loopType == LoopType::Yoyo && loop % 2 == 1;
    float eased = Evaluate(d.ease, backwards ? 1.0f - t : t);
    float shift = d.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    if (d.kind == TweenKind::Path) {
        Vec3 offset = (d.points.back() - d.points.front()) * shift;
        return Of(PathPoint(d, eased) + offset);
    }
    Values out;
    for (int k = 0; k < 4; ++k) {
        float delta = d.end.v[k] - d.start.v[k];
        out.v[k] = d.start.v[k] + delta * (shift + eased);
    }
    return out;
}

void Capture(TweenData& d, Element& e) {
    if (d.captured)
        return;
    d.captured = true;
    switch (d.kind) {
        case TweenKind::Value:  // start holds the given `from`
        case TweenKind::Delay:
            return;
        case TweenKind::Path:
            d.points.insert(d.points.begin(), e.Position());
            MeasurePath(d);
            return;
        default:
            d.start = Read(d, e);
            return;
    }
}

int64_t LastLoop(const TweenData& d) {
    return d.loops < 0 ? d.loop : d.loops - 1;
}

/// Jumps to the end, marks the tween ended, then runs its callbacks.
void Complete(TweenData& d, Element& e) {
    if (d.dead)
        return;
    d.dead = true;
    d.completed = true;
    if (d.watch)
        d.watch->state = TweenWatch::State::Completed;
    Capture(d, e);
    if (d.kind != TweenKind::Delay)
        Write(d, e, Sample(d, LastLoop(d), 1.0f));
    // Moved out first, so that a callback which sets new ones cannot destroy
    // the closure that is running.
    auto onUpdate = std::move(d.onUpdate);
    auto onComplete = std::move(d.onComplete);
    d.onUpdate = nullptr;
    d.onComplete = nullptr;
    if (onUpdate)
        onUpdate();
    if (onComplete)
        onComplete();
}

void Advance(TweenData& d, float dt) {
    std::shared_ptr<Element> e = Alive(d);
    if (!e) {
        d.dead = true;
        return;
    }
    float t = dt;
    if (d.delayLeft > 0) {
        d.delayLeft -= t;
        if (d.delayLeft > kTimeEpsilon)
            return;
        t = std::max(0.0f, -d.delayLeft);
        d.delayLeft = 0;
    }
    d.started = true;
    Capture(d, *e);
    if (d.duration <= 0) {
        // A zero-length loop ends on the step that reaches it; one loop per step.
        if (d.loops >= 0 && d.loop >= LastLoop(d)) {
            Complete(d, *e);
            return;
        }
        Write(d, *e, Sample(d, d.loop, 1.0f));
        ++d.loop;
    } else {
        d.elapsed += t;
        if (d.elapsed + kTimeEpsilon >= d.duration) {
            int64_t whole =
                static_cast<int64_t>(std::floor((d.elapsed + kTimeEpsilon) / d.duration));
            if (d.loops >= 0 && d.loop + whole >= d.loops) {
                Complete(d, *e);
                return;
            }
            d.loop += whole;
            d.elapsed = std::max(0.0f, d.elapsed - static_cast<float>(whole) * d.duration);
        }
        Write(d, *e, Sample(d, d.loop, d.elapsed / d.duration));
    }
    if (d.onUpdate && !d.dead) {
        auto onUpdate = d.onUpdate;  // a copy: the callback may replace it
        onUpdate();
    }
}

float CheckedSeconds(float seconds, const char* what) {
    if (seconds >= 0 && std::isfinite(seconds))
        return seconds;
    spdlog::warn("Tweens: {} {} is not a non-negative number of seconds; using 0", what, seconds);
    return 0;
}

/// Records of ended tweens, cleared and kept for the next ones: a game that
/// keeps starting tweens (a looping hint animation) allocates none for them
/// once a few have come and gone. Main thread only, like the service.
constexpr size_t kMaxSpare = 64;
std::vector<std::unique_ptr<TweenData>>& Spare() {
    static std::vector<std::unique_ptr<TweenData>> spare = [] {
        std::vector<std::unique_ptr<TweenData>> v;
        v.reserve(kMaxSpare);
        return v;
    }();
    return spare;
}
/// Watches of ended tweens; one that nobody holds any more serves a new tween.
std::vector<std::shared_ptr<TweenWatch>>& SpareWatches() {
    static std::vector<std::shared_ptr<TweenWatch>> spare = [] {
        std::vector<std::shared_ptr<TweenWatch>> v;
        v.reserve(kMaxSpare);
        return v;
    }();
    return spare;
}

/// A watch for a new tween: a retired one nobody holds, or a new one.
std::shared_ptr<TweenWatch> FreshWatch() {
    auto& spare = SpareWatches();
    for (size_t i = 0; i < spare.size(); ++i) {
        if (spare[i].use_count() == 1) {
            std::shared_ptr<TweenWatch> w = std::move(spare[i]);
            spare[i] = std::move(spare.back());
            spare.pop_back();
            *w = TweenWatch{};
            return w;
        }
    }
    return std::make_shared<TweenWatch>();
}

/// Clears a record for reuse, keeping the storage of its path and its watch.
void Recycle(std::unique_ptr<TweenData> d) {
    if (Spare().size() >= kMaxSpare)
        return;  // d and its closures go here
    std::vector<Vec3> points = std::move(d->points);
    std::vector<float> lengths = std::move(d->lengths);
    if (d->watch && SpareWatches().size() < kMaxSpare)
        SpareWatches().push_back(std::move(d->watch));  // its waiter may still hold it
    *d = TweenData{};  // closures go here: they may start or kill tweens
    points.clear();
    lengths.clear();
    d->points = std::move(points);
    d->lengths = std::move(lengths);
    Spare().push_back(std::move(d));
}

std::unique_ptr<TweenData> NewData(TweenKind kind, float duration, Values end) {
    std::unique_ptr<TweenData> d;
    if (!Spare().empty()) {
        d = std::move(Spare().back());
        Spare().pop_back();
    } else {
        d = std::make_unique<TweenData>();
    }
    d->kind = kind;
    d->duration = CheckedSeconds(duration, "duration");
    d->end = end;
    return d;
}

}  // namespace

// --- the handle ---------------------------------------------------------------

TweenData* Tween::data() const {
    if (id_ == 0)
        return nullptr;
    Engine* engine = Engine::Current();
    return engine ? engine->tweens().Find(id_) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenData* d = data())
        d->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenData* d = data();
    if (!d || d->dead)
        return *this;
    if (d->started) {
        spdlog::warn("Tweens: SetDelay on a {} tween that is already playing is ignored",
                     KindName(d->kind));
        return *this;
    }
    d->delayLeft = CheckedSeconds(seconds, "delay");
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenData* d = data()) {
        d->loops = loops < 0 ? -1 : std::max(loops, 1);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenData* d = data(); d && !d->dead)
        d->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenData* d = data(); d && !d->dead)
        d->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::From() {
    TweenData* d = data();
    if (!d || d->dead)
        return *this;
    if (d->captured) {
        spdlog::warn("Tweens: From on a {} tween that is already playing is ignored",
                     KindName(d->kind));
        return *this;
    }
    std::shared_ptr<Element> e = Alive(*d);
    if (!e)
        return *this;
    switch (d->kind) {
        case TweenKind::Delay:
            return *this;
        case TweenKind::Value:
            std::swap(d->start, d->end);
            break;
        case TweenKind::Path:
            // Back along the same line: from the last point to where it is now.
            d->points.insert(d->points.begin(), e->Position());
            std::reverse(d->points.begin(), d->points.end());
            MeasurePath(*d);
            break;
        default:
            d->start = d->end;
            d->end = Read(*d, *e);
            break;
    }
    d->captured = true;
    Write(*d, *e, Sample(*d, 0, 0.0f));
    return *this;
}

void Tween::Kill(bool complete) {
    TweenData* d = data();
    if (!d || d->dead)
        return;
    if (!complete) {
        d->dead = true;
        return;
    }
    std::shared_ptr<Element> e = Alive(*d);
    if (!e) {
        d->dead = true;  // nothing left to jump to the end
        return;
    }
    Complete(*d, *e);
}

void Tween::Pause() {
    if (TweenData* d = data())
        d->paused = true;
}

void Tween::Play() {
    if (TweenData* d = data())
        d->paused = false;
}

bool Tween::IsActive() const {
    TweenData* d = data();
    return d && !d->dead;
}

bool Tween::IsPlaying() const {
    TweenData* d = data();
    return d && !d->dead && !d->paused;
}

std::shared_ptr<const TweenWatch> Tween::Watch() const {
    TweenData* d = data();
    if (!d) {
        auto gone = std::make_shared<TweenWatch>();
        gone->state = TweenWatch::State::Ended;
        return gone;
    }
    if (!d->watch) {
        d->watch = FreshWatch();
        if (d->dead)
            d->watch->state =
                d->completed ? TweenWatch::State::Completed : TweenWatch::State::Ended;
    }
    return d->watch;
}

// --- the service --------------------------------------------------------------

Tweens::Tweens() = default;

namespace {
/// A tween taken out of the list without completing tells its waiter so.
void Bury(TweenData& d) {
    if (d.watch && d.watch->state == TweenWatch::State::Running)
        d.watch->state = TweenWatch::State::Ended;
}
}  // namespace

Tweens::~Tweens() {
    // Closures may own things whose destructors reach back into the service;
    // let them see an empty list rather than a half-destroyed one.
    auto doomed = std::move(tweens_);
    tweens_.clear();
    for (auto& d : doomed) Bury(*d);
}

Tweens* Tweens::Service() {
    Engine* engine = Engine::Current();
    if (!engine) {
        spdlog::error("Tweens: no engine is running; nothing is tweened");
        return nullptr;
    }
    return &engine->tweens();
}

Tween Tweens::Make(Element* target, std::unique_ptr<TweenData> data) {
    Tweens* service = Service();
    if (!service)
        return {};
    if (!target) {
        spdlog::error("Tweens: a {} tween needs a target element", KindName(data->kind));
        return {};
    }
    if (target->IsDestroyed())
        return {};  // it would end on its first step anyway
    data->target = target->weak_from_this();
    data->targetKey = target;
    return service->Add(std::move(data));
}

Tween Tweens::Add(std::unique_ptr<TweenData> data) {
    data->id = gNextTweenId.fetch_add(1);
    uint64_t id = data->id;
    tweens_.push_back(std::move(data));
    return Tween(id);
}

TweenData* Tweens::Find(uint64_t id) const {
    auto it =
        std::lower_bound(tweens_.begin(), tweens_.end(), id,
                         [](const std::unique_ptr<TweenData>& d, uint64_t v) { return d->id < v; });
    return it != tweens_.end() && (*it)->id == id ? it->get() : nullptr;
}

Tween Tweens::Move(Element* e, Vec3 world, float duration) {
    return Make(e, NewData(TweenKind::Move, duration, Of(world)));
}
Tween Tweens::MoveX(Element* e, float worldX, float duration) {
    return Make(e, NewData(TweenKind::MoveX, duration, Of(worldX)));
}
Tween Tweens::MoveY(Element* e, float worldY, float duration) {
    return Make(e, NewData(TweenKind::MoveY, duration, Of(worldY)));
}
Tween Tweens::LocalMove(Element* e, Vec3 local, float duration) {
    return Make(e, NewData(TweenKind::LocalMove, duration, Of(local)));
}
Tween Tweens::LocalMoveX(Element* e, float x, float duration) {
    return Make(e, NewData(TweenKind::LocalMoveX, duration, Of(x)));
}
Tween Tweens::LocalMoveY(Element* e, float y, float duration) {
    return Make(e, NewData(TweenKind::LocalMoveY, duration, Of(y)));
}
Tween Tweens::Scale(Element* e, Vec3 scale, float duration) {
    return Make(e, NewData(TweenKind::Scale, duration, Of(scale)));
}
Tween Tweens::Scale(Element* e, float uniform, float duration) {
    return Make(e, NewData(TweenKind::Scale, duration, Of(Vec3{uniform, uniform, uniform})));
}
Tween Tweens::Rotate(Element* e, float worldDegrees, float duration) {
    return Make(e, NewData(TweenKind::Rotate, duration, Of(worldDegrees)));
}
Tween Tweens::LocalRotate(Element* e, float degrees, float duration) {
    return Make(e, NewData(TweenKind::LocalRotate, duration, Of(degrees)));
}
Tween Tweens::Size(Element* e, Vec2 size, float duration) {
    return Make(e, NewData(TweenKind::Size, duration, Of(size)));
}

Tween Tweens::Fade(Graphic* g, float alpha, float duration) {
    if (!g || !g->element()) {
        spdlog::error("Tweens: a Fade tween needs a picture or text on an element");
        return {};
    }
    auto d = NewData(TweenKind::FadeGraphic, duration, Of(alpha));
    d->component = g;
    return Make(g->element(), std::move(d));
}

Tween Tweens::Fade(CanvasGroup* g, float alpha, float duration) {
    if (!g || !g->element()) {
        spdlog::error("Tweens: a Fade tween needs a group on an element");
        return {};
    }
    auto d = NewData(TweenKind::FadeGroup, duration, Of(alpha));
    d->component = g;
    return Make(g->element(), std::move(d));
}

Tween Tweens::Color(Graphic* g, tw::Color color, float duration) {
    if (!g || !g->element()) {
        spdlog::error("Tweens: a Color tween needs a picture or text on an element");
        return {};
    }
    auto d = NewData(TweenKind::Color, duration, Of(color));
    d->component = g;
    return Make(g->element(), std::move(d));
}

Tween Tweens::Value(Element* owner, float from, float to, float duration,
                    std::function<void(float)> setter) {
    auto d = NewData(TweenKind::Value, duration, Of(to));
    d->start = Of(from);
    d->setter = std::move(setter);
    return Make(owner, std::move(d));
}

Tween Tweens::Path(Element* e, std::vector<Vec3> worldPoints, float duration) {
    if (worldPoints.empty()) {
        spdlog::warn("Tweens: a Path tween without points; the element stays where it is");
    }
    auto d = NewData(TweenKind::Path, duration, {});
    d->points = std::move(worldPoints);
    return Make(e, std::move(d));
}

Tween Tweens::Delay(Element* owner, float seconds) {
    return Make(owner, NewData(TweenKind::Delay, seconds, {}));
}

int Tweens::ForTarget(Element* target, const std::function<void(TweenData&)>& fn) {
    if (!target)
        return 0;
    int count = 0;
    // By index up to today's length: fn may run callbacks that add tweens.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData* d = tweens_[i].get();
        if (d->dead || d->targetKey != target)
            continue;
        // A tween whose element went away since its last step is over, not "of" it.
        if (!Alive(*d)) {
            d->dead = true;
            continue;
        }
        fn(*d);
        ++count;
    }
    return count;
}

int Tweens::Kill(Element* target, bool complete) {
    Tweens* s = Service();
    if (!s)
        return 0;
    return s->ForTarget(target, [complete](TweenData& d) {
        std::shared_ptr<Element> e = complete ? Alive(d) : nullptr;
        if (e) {
            Complete(d, *e);
        } else {
            d.dead = true;
        }
    });
}

int Tweens::Pause(Element* target) {
    Tweens* s = Service();
    return s ? s->ForTarget(target, [](TweenData& d) { d.paused = true; }) : 0;
}

int Tweens::Resume(Element* target) {
    Tweens* s = Service();
    return s ? s->ForTarget(target, [](TweenData& d) { d.paused = false; }) : 0;
}

bool Tweens::IsTweening(Element* target) {
    Tweens* s = Service();
    if (!s || !target)
        return false;
    for (auto& d : s->tweens_) {
        if (!d->dead && d->targetKey == target && Alive(*d))
            return true;
    }
    return false;
}

void Tweens::KillAll() {
    Tweens* s = Service();
    if (!s)
        return;
    for (auto& d : s->tweens_) d->dead = true;
}

int Tweens::ActiveCount() const {
    int n = 0;
    for (auto& d : tweens_) n += d->dead ? 0 : 1;
    return n;
}

void Tweens::Step(float dt) {
    if (stepping_) {
        spdlog::error("Tweens: Step called from inside a tween callback; ignored");
        return;
    }
    if (!(dt >= 0) || !std::isfinite(dt))
        dt = 0;
    stepping_ = true;
    size_t n = tweens_.size();  // tweens added by callbacks start next frame
    for (size_t i = 0; i < n; ++i) {
        TweenData* d = tweens_[i].get();
        if (d->dead || d->paused)
            continue;
        Advance(*d, dt);
    }
    stepping_ = false;
    Sweep();
}

void Tweens::Sweep() {
    // Compacts in place, keeping the id order; the ended ones are destroyed
    // last, after the list is whole again, because a closure's destructor may
    // create or kill tweens.
    // The list of ended ones keeps its storage between frames (a sweep runs from
    // the frame step only, never from inside another sweep).
    std::vector<std::unique_ptr<TweenData>>& doomed = doomed_;
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        if (tweens_[r]->dead) {
            Bury(*tweens_[r]);
            doomed.push_back(std::move(tweens_[r]));
        } else {
            if (w != r)
                tweens_[w] = std::move(tweens_[r]);
            ++w;
        }
    }
    tweens_.resize(w);
    for (auto& d : doomed) Recycle(std::move(d));
    doomed.clear();
}

Tween DoDelay(Element* owner, float seconds, std::function<void()> callback) {
    return Tweens::Delay(owner, seconds).OnComplete(std::move(callback));
}

}  // namespace tw

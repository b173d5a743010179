#include "engine/Engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/EventSystem.h"
#include "engine/Routine.h"
#include "engine/TriggerArea.h"
#include "engine/Tween.h"

namespace tw {

namespace {
Engine* gCurrent = nullptr;
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

float Random::Range(float min, float max) {
    if (max <= min)
        return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(gen_);
}

Engine::Engine()
    : tweens_(std::make_unique<Tweens>()),
      routines_(std::make_unique<Routines>()),
      events_(std::make_unique<EventSystem>()),
      triggers_(std::make_unique<TriggerWorld>()) {
    previous_ = gCurrent;
    gCurrent = this;
    RegisterEngineComponents();
    root_ = Element::Create("Scene");
    root_->SetSize({1080, 1920});
}

Engine::~Engine() {
    // Tear the scene down while this engine is still current, so components
    // see their OnDisable/OnDestroy and routines end with their owners.
    Element::Destroy(root_.get());
    root_.reset();
    graveyard_.clear();
    Tweens::KillAll();
    tweens_.reset();
    routines_.reset();
    gCurrent = previous_;
}

Engine* Engine::Current() {
    return gCurrent;
}

void Engine::Bury(std::shared_ptr<Element> e) {
    graveyard_.push_back(std::move(e));
}

void Engine::ForgetElement(Element* e) {
    events_->Forget(e);
}

void Engine::Step(float dt) {
    ++frame_;
    frameTime_ = dt;
    held_ = holdGameTime && holdGameTime();
    if (held_) {
        StepHeld(dt);
        return;
    }
    dt_ = dt * timeScale;
    time_ += dt_;
    events_->Process(input_.BeginFrame(), input_);
    RunComponents(root_.get(), dt_);
    triggers_->Step();
    tweens_->Step(dt_);
    routines_->Step(dt_);
    for (auto& f : afterStep) f();
    graveyard_.clear();
}

void Engine::StepHeld(float dt) {
    dt_ = 0;
    const std::vector<PointerInput>& frameInput = input_.BeginFrame();
    if (Element* front = foreground.get(); front && front->ActiveInHierarchy()) {
        // The advertisement's screen lies in front of everything: the hit test finds it.
        events_->Process(frameInput, input_);
        RunComponents(front, dt);
    }
    for (auto& f : afterStep) f();
    graveyard_.clear();
}

void Engine::AddStage(FrameStage at, std::string name, Component* owner,
                      std::function<void(float dt)> fn) {
    if (!owner || !fn) {
        spdlog::error("Engine: stage '{}' needs an owner and a step", name);
        return;
    }
    stages_.push_back({at, std::move(name), ComponentRef<Component>(owner), std::move(fn)});
}

std::vector<std::string> Engine::StageNames(FrameStage at) const {
    std::vector<std::string> names;
    for (const Stage& s : stages_) {
        if (s.at == at && s.owner) {
            names.push_back(s.name);
        }
    }
    return names;
}

namespace {

/// e is `from` or lies under it.
bool Within(const Element* e, const Element* from) {
    for (; e; e = e->Parent()) {
        if (e == from) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Engine::RunStages(FrameStage at, Element* from, float dt) {
    // By index: a stage may add another (it runs from the next frame on).
    const size_t n = stages_.size();
    for (size_t i = 0; i < n; ++i) {
        if (stages_[i].at != at) {
            continue;
        }
        Component* owner = stages_[i].owner.get();
        if (owner && owner->started_ && owner->live_ && Within(owner->element(), from)) {
            auto fn = stages_[i].fn;  // a copy: the step may add stages
            fn(dt);
        }
    }
    std::erase_if(stages_, [](const Stage& s) { return !s.owner; });
}

void Engine::RunComponents(Element* from, float dt) {
    // Collect first: Update may create, destroy or move elements. New
    // components start next frame; destroyed ones are skipped (they stay
    // allocated in the graveyard until the end of this step).
    scratch_.clear();
    auto& stack = walk_;
    stack.clear();
    stack.push_back(from);
    while (!stack.empty()) {
        Element* e = stack.back();
        stack.pop_back();
        if (!e->ActiveInHierarchy())
            continue;
        for (auto& c : e->Components()) {
            if (c->enabled() && c->created_)
                scratch_.push_back(c.get());
        }
        const auto& ch = e->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
    for (Component* c : scratch_) {
        if (!c->started_ && c->live_) {
            c->started_ = true;
            c->Start();
        }
    }
    RunStages(FrameStage::AfterStart, from, dt);
    for (Component* c : scratch_) {
        if (c->started_ && c->live_) {
            c->Update(dt);
        }
    }
    RunStages(FrameStage::AfterUpdate, from, dt);
}

}  // namespace tw

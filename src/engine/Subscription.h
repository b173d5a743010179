#pragma once
// Subscriptions bound to their owner. A component listens to a control or a
// bus event through Component::Listen; the subscription is held by the
// component and undone when it is destroyed, and the handler itself checks a
// weak life token before every call, so nothing reaches a destroyed component
// even while its element waits to be freed at the end of the frame.
//
//   Listen(btnStart->onClick, [this] { StartGame(); });
//   Listen(OnBus(EventName::OnLanguageChange), [this] { SetTexts(); });
//   ComponentRef<UIMain> hud(this);   // a typed weak handle
//   sdk.ShowReward(Guard([this] { Grant(); }));   // runs only while this lives
//
// A source takes part by a free function found by argument-dependent lookup:
//   Subscription Subscribe(Source& source, LifeToken life, F&& fn);
// which registers fn, guarded by life, and returns what undoes it.

#include <functional>
#include <memory>
#include <utility>

namespace tw {

/// What a component shares with the handles that point at it.
struct ComponentLife {
    bool destroyed = false;
};

/// A weak view of a component's life: alive until the component is destroyed.
class LifeToken {
public:
    LifeToken() = default;
    explicit LifeToken(std::weak_ptr<ComponentLife> life) : life_(std::move(life)) {}
    bool Alive() const {
        auto life = life_.lock();
        return life && !life->destroyed;
    }
    /// Identifies the owner for registries that key handlers by owner.
    const void* Key() const { return life_.lock().get(); }

private:
    std::weak_ptr<ComponentLife> life_;
};

/// Undoes one subscription when cancelled or dropped. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> undo) : undo_(std::move(undo)) {}
    Subscription(Subscription&& o) noexcept : undo_(std::exchange(o.undo_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Cancel();
            undo_ = std::exchange(o.undo_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    void Cancel() {
        if (auto undo = std::exchange(undo_, nullptr)) {
            undo();
        }
    }

private:
    std::function<void()> undo_;
};

}  // namespace tw

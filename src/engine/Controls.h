#pragma once
// Controls: buttons, toggles, drop-down lists and event triggers.
//
// Listeners<Args...> holds the callbacks of a control event. Adding returns
// an id that removes it again. Invoking is safe against changes made by the
// callbacks themselves: a listener removed during an invoke is not called
// afterwards, one added during an invoke first runs on the next invoke, and
// the control may be destroyed by its own callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Events.h"
#include "engine/Fields.h"
#include "engine/Graphic.h"
#include "engine/Subscription.h"

namespace tw {

template <class... Args>
class Listeners {
public:
    using Id = uint64_t;
    using Callback = std::function<void(Args...)>;

private:
    struct Entry {
        Id id;
        std::shared_ptr<Callback> callback;
    };
    struct State {
        Id lastId = 0;
        std::vector<Entry> entries;
        bool Has(Id id) const {
            for (auto& e : entries) {
                if (e.id == id)
                    return true;
            }
            return false;
        }
        bool Remove(Id id) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id == id) {
                    entries.erase(it);
                    return true;
                }
            }
            return false;
        }
    };
    static void Run(const std::shared_ptr<State>& keep, Args... args) {
        // The caller's copy of `keep` holds the list: the owner may go away in a callback.
        std::vector<Entry> snapshot = keep->entries;
        for (const Entry& entry : snapshot) {
            if (!keep->Has(entry.id))
                continue;
            (*entry.callback)(args...);
        }
    }
    std::shared_ptr<State> state_;

public:
    Listeners() : state_(std::make_shared<State>()) {}
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    /// A moved-from list is empty and still usable.
    Listeners(Listeners&& o) : state_(std::exchange(o.state_, std::make_shared<State>())) {}
    Listeners& operator=(Listeners&& o) {
        if (this != &o)
            state_ = std::exchange(o.state_, std::make_shared<State>());
        return *this;
    }

    /// Adds a callback; an empty one is ignored and gets id 0.
    Id AddListener(Callback f) {
        if (!f)
            return 0;
        Id id = ++state_->lastId;
        state_->entries.push_back({id, std::make_shared<Callback>(std::move(f))});
        return id;
    }
    /// False when no listener has that id (already removed, or never added).
    bool RemoveListener(Id id) { return state_->Remove(id); }
    void RemoveAllListeners() { state_->entries.clear(); }
    int ListenerCount() const { return static_cast<int>(state_->entries.size()); }

    void Invoke(Args... args) const {
        std::shared_ptr<State> keep = state_;
        Run(keep, args...);
    }

    /// Invokes these listeners later, even after this object moved or went away.
    class Handle {
    public:
        void Invoke(Args... args) const {
            if (!state_)
                return;
            std::shared_ptr<State> keep = state_;
            Run(keep, args...);
        }

    private:
        friend class Listeners;
        std::shared_ptr<State> state_;
    };
    Handle Share() const {
        Handle h;
        h.state_ = state_;
        return h;
    }

    /// Removes listener `id` when called, if these listeners still exist.
    std::function<void()> Remover(Id id) const {
        return [weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock()) {
                state->Remove(id);
            }
        };
    }
};

/// A component's subscription to a control event (Component::Listen): the
/// callback runs only while its owner lives and is removed when the owner goes.
template <class... Args, class F>
Subscription Subscribe(Listeners<Args...>& source, LifeToken life, F&& fn) {
    auto id = source.AddListener([life, fn = std::forward<F>(fn)](Args... args) mutable {
        if (life.Alive()) {
            fn(args...);
        }
    });
    return Subscription(source.Remover(id));
}

/// Base of the controls that can be switched off: a control reacts only while
/// it is interactable, active and enabled, and no CanvasGroup above it turns
/// interaction off.
class Selectable : public Component {
public:
    bool interactable = true;
    /// The picture that shows the control's state; its own element's graphic when unset.
    ElementRef targetGraphic;
    /// Tint of the target graphic while the control cannot be used.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    void Describe(FieldIO& io) override;
    void Update(float dt) override;

private:
    Graphic* Target() const;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    TW_COMPONENT(Button)
    Listeners<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    TW_COMPONENT(Toggle)
    bool isOn = false;
    /// Shown while the toggle is on, hidden while off (a descendant, not the toggle itself).
    ElementRef graphic;
    /// An element with a ToggleGroup: at most one toggle of a group is on.
    ElementRef group;
    Listeners<bool> onValueChanged;

    /// Changes the value and tells the listeners; the same value does nothing.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const;
    /// Moves the toggle into another group (null: none).
    void SetGroup(Element* groupElement);

    void OnPointerClick(PointerEventData& e) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(FieldIO& io) override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
};

class ToggleGroup : public Component {
public:
    TW_COMPONENT(ToggleGroup)
    /// A click may turn the group's only lit toggle off.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    /// Turns every toggle of the group off (with notification).
    void SetAllTogglesOff();
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    void Describe(FieldIO& io) override { io.Field("allowSwitchOff", allowSwitchOff); }
    void OnDestroy() override { toggles_.clear(); }

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* on, bool notify);
    std::vector<Toggle*> toggles_;
};

/// A drop-down list. Clicking it opens a list of its options as child
/// elements below it (named "Dropdown List", one "Item N" per option);
/// clicking an item picks it and closes the list, clicking the drop-down
/// again closes it without a change.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    TW_COMPONENT(Dropdown)
    std::vector<std::string> options;
    /// The Text that shows the current option.
    ElementRef captionText;
    /// Optional element cloned for each item (its first Text shows the
    /// label); without one, items are plain rectangles with a label.
    ElementRef itemTemplate;
    /// Height of one item; 0 means the drop-down's own height.
    float itemHeight = 0;
    Listeners<int> onValueChanged;

    int value() const { return value_; }
    /// Selects an option (clamped to the list) and tells the listeners when it changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    /// Shows the current option in the caption (after options were relabelled).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const;
    Element* List() const { return list_.get(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnCreate() override;
    void OnDisable() override;
    void Describe(FieldIO& io) override;

private:
    void Set(int index, bool notify);
    int Clamp(int index) const;
    ElementRef list_;
    int value_ = 0;
};

enum class EventTriggerType {
    PointerDown,
    PointerUp,
    PointerClick,
    PointerEnter,
    PointerExit,
    BeginDrag,
    Drag,
    EndDrag,
};

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    Listeners<PointerEventData&> callback;
};

/// Routes each pointer event kind to the callbacks of its entries.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    TW_COMPONENT(EventTrigger)
    std::vector<EventTriggerEntry> triggers;

    /// Adds an entry of that kind with one callback; returns the entry's listener id.
    Listeners<PointerEventData&>::Id Add(EventTriggerType type,
                                         std::function<void(PointerEventData&)> callback);
    /// Removes every entry of that kind.
    void RemoveAll(EventTriggerType type);

    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }

private:
    void Fire(EventTriggerType type, PointerEventData& e);
};

}  // namespace tw

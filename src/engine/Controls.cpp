/*
 * Turns clicks and calls from game code into control state, the visuals that show it, and listener
 * calls. Toggle and Dropdown send their setters through a private Set, which stores the value and
 * refreshes the visuals before onValueChanged runs, so a listener finds the control already in its
 * new state. A toggle joins its group in OnEnable and leaves in OnDisable, and a group switches
 * off only the toggles registered with it. An open Dropdown is a temporary child tree, built by
 * Show and destroyed by Hide. Callbacks may change or destroy controls, so the loops that call out
 * work on copies.
 */
#include "engine/Controls.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace tw {

namespace {
std::string PathOf(const Component& c) {
    return c.element() ? c.element()->Path() : "?";
}
}  // namespace

// --- Selectable ------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    // The order matters: IsActiveAndEnabled is false without an element, so the group check is
    // reached only with a real one.
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(element());
}

void Selectable::Describe(FieldIO& io) {
    io.Field("interactable", interactable);
    io.Field("targetGraphic", targetGraphic);
    io.Field("disabledColor", disabledColor);
}

Graphic* Selectable::Target() const {
    Element* e = targetGraphic ? targetGraphic.get() : element();
    return e ? e->GetComponent<Graphic>() : nullptr;
}

void Selectable::Update(float) {
    // The disabled look follows the control's state (its own flag and the groups above).
    if (Graphic* g = Target()) {
        // Written on every Update, so a tint set elsewhere on this graphic lasts only until the
        // next one.
        g->tint = IsInteractable() ? Color::White() : disabledColor;
    }
}

// --- Button ----------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        onClick.Invoke();
}

// --- Toggle ----------------------------------------------------------------------

ToggleGroup* Toggle::Group() const {
    Element* g = group.get();
    return g ? g->GetComponent<ToggleGroup>() : nullptr;
}

void Toggle::SetGroup(Element* groupElement) {
    // Only an active toggle is registered; an inactive one just stores the group and registers in
    // OnEnable. The old group must be left before the field changes, because Group() looks it up
    // through that field.
    bool live = IsActiveAndEnabled();
    if (ToggleGroup* old = Group(); old && live)
        old->Unregister(this);
    group = groupElement;
    if (ToggleGroup* now = Group(); now && live)
        now->Register(this);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

// With A lit in a group, turning B on sets B, switches A off (A reports false), and then B reports
// true. Switching off never calls NotifyOn, so the chain ends there.
void Toggle::Set(bool on, bool notify) {
    if (on == isOn)
        return;
    isOn = on;
    ShowGraphic();
    ToggleGroup* g = Group();
    if (on && g)
        g->NotifyOn(this, notify);
    if (notify)
        onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    Element* g = graphic.get();
    if (!g)
        return;
    // Hiding its own element or an ancestor would deactivate the toggle too, and no click could
    // then turn it back on.
    if (g == element() || g->IsAncestorOf(element())) {
        spdlog::error("Toggle on '{}': its graphic '{}' contains the toggle; not switched",
                      PathOf(*this), g->Path());
        return;
    }
    g->SetActive(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    ToggleGroup* g = Group();
    // This holds for clicks only: SetIsOn(false) can still turn off the last lit toggle of such a
    // group.
    if (isOn && g && g->IsActiveAndEnabled() && !g->allowSwitchOff)
        return;
    SetIsOn(!isOn);
}

void Toggle::OnCreate() {
    if (group && !Group()) {
        spdlog::warn("Toggle on '{}': group element '{}' has no ToggleGroup", PathOf(*this),
                     group->Path());
    }
    // Describe writes isOn without going through Set, so the graphic is matched to it here,
    // without telling listeners.
    ShowGraphic();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = Group())
        g->Register(this);
}

void Toggle::OnDisable() {
    // The group holds raw pointers, so a toggle must leave before it can be destroyed. Its isOn
    // value is kept.
    if (ToggleGroup* g = Group())
        g->Unregister(this);
}

void Toggle::Describe(FieldIO& io) {
    Selectable::Describe(io);
    io.Field("isOn", isOn);
    io.Field("graphic", graphic);
    io.Field("group", group);
}

// --- ToggleGroup -----------------------------------------------------------------

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end())
        toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

bool ToggleGroup::AnyTogglesOn() const {
    // Counts registered toggles only; a lit toggle that is disabled does not show up here.
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn; });
}

void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
    std::vector<Toggle*> others = toggles_;  // listeners may enable or disable toggles
    for (Toggle* t : others) {
        // Membership is tested by pointer value before t is used: a listener called earlier in
        // this loop may have disabled or destroyed that toggle, leaving a stale pointer in the
        // copy.
        if (t == on || std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end())
            continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff() {
    // No toggle is spared, whatever allowSwitchOff says, and each lit one tells its own listeners.
    std::vector<Toggle*> all = toggles_;
    for (Toggle* t : all) {
        if (std::find(toggles_.begin(), toggles_.end(), t) != toggles_.end())
            t->SetIsOn(false);
    }
}

// --- Dropdown --------------------------------------------------------------------

int Dropdown::Clamp(int index) const {
    // An empty list would give std::clamp an upper bound of -1, below its lower bound. With three
    // options, 7 becomes 2 and -1 becomes 0.
    if (options.empty())
        return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    int clamped = Clamp(index);
    if (clamped != index) {
        spdlog::warn("Dropdown on '{}': option {} does not exist ({} options); using {}",
                     PathOf(*this), index, options.size(), clamped);
    }
    bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();  // the label may have changed even when the index did not
    if (changed && notify)
        onValueChanged.Invoke(value_);
}

void Dropdown::ClearOptions() {
    options.clear();
    // The reset is silent, so a following SetValue(0) counts as no change.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Element* c = captionText.get();
    Text* t = c ? c->GetComponent<Text>() : nullptr;
    if (!t)
        return;
    // options is public and may have shrunk below value_, in which case the caption goes blank.
    // value_ is never negative, so the cast is sound.
    t->SetText(value_ < static_cast<int>(options.size()) ? options[static_cast<size_t>(value_)]
                                                         : std::string());
}

bool Dropdown::IsExpanded() const {
    return static_cast<bool>(list_);
}

void Dropdown::Show() {
    Element* self = element();
    if (!self || IsExpanded() || !IsInteractable())
        return;
    float xMin, yMin, w, h;
    self->LocalRect(xMin, yMin, w, h);
    Element* tmpl = itemTemplate.get();
    // An explicit itemHeight wins, then the template's height, then the drop-down's own.
    float rowH = itemHeight > 0 ? itemHeight : (tmpl ? tmpl->Size().y : h);
    Element* list = self->CreateChild("Dropdown List");
    list_ = list;
    // The pivot is the list's top centre, placed on the middle of the control's bottom edge. With
    // xMin -80, w 160 and yMin -15 that is (0, -15).
    list->SetPivot({0.5f, 1});
    list->SetLocalPosition({xMin + w * 0.5f, yMin, 0});
    list->SetSize({w, rowH * static_cast<float>(options.size())});

    Text* caption = captionText ? captionText->GetComponent<Text>() : nullptr;
    for (size_t i = 0; i < options.size(); ++i) {
        std::string name = "Item " + std::to_string(i);
        Element* item = nullptr;
        Text* label = nullptr;
        if (tmpl) {
            item = tmpl->Clone(list);
            if (!item)
                continue;
            item->SetName(name);
            item->SetActive(true);
            label = item->GetComponentInChildren<Text>(true);
            if (auto* t = item->GetComponentInChildren<Toggle>(true)) {
                // Marks the row of the current option; this is display only, so no listener is
                // told.
                t->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
            }
        } else {
            item = list->CreateChild(name);
            item->SetSize({w, rowH});
            item->AddComponent<Image>();
            Element* labelElement = item->CreateChild("Item Label");
            labelElement->SetSize({w, rowH});
            label = labelElement->AddComponent<Text>();
            label->raycastTarget = false;
            label->alignment = TextAnchor::MiddleLeft;
            if (caption) {
                label->fontSize = caption->fontSize;
                label->color = caption->color;
            }
        }
        // Measured down from the list's top edge: with rowH 30 the rows sit at -15, -45 and -75.
        item->SetLocalPosition({0, -rowH * (static_cast<float>(i) + 0.5f), 0});
        if (label)
            label->SetText(options[i]);
        int index = static_cast<int>(i);
        // The list closes before the value changes, so listeners see a closed drop-down. Hide
        // destroys the button whose click is running; the invoke holds its own reference to this
        // callback, so index stays valid.
        item->GetOrAddComponent<Button>()->onClick.AddListener([this, index] {
            Hide();
            SetValue(index);
        });
    }
}

void Dropdown::Hide() {
    if (Element* list = list_.get())
        Element::Destroy(list);
    list_ = ElementRef{};
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnCreate() {
    if (captionText && !captionText->GetComponent<Text>()) {
        spdlog::warn("Dropdown on '{}': caption '{}' has no Text", PathOf(*this),
                     captionText->Path());
    }
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // Otherwise an open list would outlast the control being switched off.
    Hide();
}

void Dropdown::Describe(FieldIO& io) {
    Selectable::Describe(io);
    io.Field("options", options);
    // options comes first so that Clamp sees the list just read: three options and a value of 5
    // give 2. Listeners are not told.
    int v = value_;
    io.Field("value", v);
    if (v != value_)
        value_ = Clamp(v);
    io.Field("captionText", captionText);
    io.Field("itemTemplate", itemTemplate);
    io.Field("itemHeight", itemHeight);
}

// --- EventTrigger ----------------------------------------------------------------

Listeners<PointerEventData&>::Id EventTrigger::Add(
    EventTriggerType type, std::function<void(PointerEventData&)> callback) {
    EventTriggerEntry entry;
    entry.eventID = type;
    // Ids count within one entry, so each Add with a callback returns 1; remove it through that
    // entry's own callback list. An empty callback returns 0, yet its entry is still added.
    auto id = entry.callback.AddListener(std::move(callback));
    triggers.push_back(std::move(entry));
    return id;
}

void EventTrigger::RemoveAll(EventTriggerType type) {
    for (auto& entry : triggers) {
        // Empty them first: an event being fired right now holds their lists.
        if (entry.eventID == type)
            entry.callback.RemoveAllListeners();
    }
    std::erase_if(triggers, [type](const EventTriggerEntry& e) { return e.eventID == type; });
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    // Handles are collected first because a callback may change triggers or destroy this
    // component. The second loop touches no member, and an entry added meanwhile waits for the
    // next event.
    std::vector<Listeners<PointerEventData&>::Handle> handles;
    for (auto& entry : triggers) {
        if (entry.eventID == type)
            handles.push_back(entry.callback.Share());
    }
    for (auto& h : handles) h.Invoke(e);
}

}  // namespace tw

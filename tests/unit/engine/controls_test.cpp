/*
 * Exercises the button, toggle, drop-down and event-trigger components by sending pointer events
 * through a running engine and checking what their callbacks record. Most tests build an element
 * with an Image, because the raycast needs something to hit, add the control to it, then tap at
 * its position in world units. Each pointer event steps the engine once, so a Tap costs two
 * frames; Frames(1) adds another where state has to settle or destroyed elements have to be freed.
 * Callbacks append to a log or bump a counter, so one comparison shows which ran and in what
 * order.
 */
#include "engine/Controls.h"

#include "controls_fixture.h"
#include "engine/Text.h"

namespace tw::test {
namespace {

using Log = std::vector<std::string>;
class Controls : public UiTest {};

// --- Button ------------------------------------------------------------------------

TEST_F(Controls, ButtonListenersAddRemoveAndRemoveAll) {
    Element* e = AddImage(root(), "btn", {0, 0, 0}, {200, 100});
    auto* button = e->AddComponent<Button>();
    Log log;
    auto a = button->onClick.AddListener([&] { log.push_back("a"); });
    auto b = button->onClick.AddListener([&] { log.push_back("b"); });
    auto c = button->onClick.AddListener([&] { log.push_back("c"); });
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(button->onClick.AddListener(nullptr), 0u) << "an empty callback is not added";

    Tap({0, 0});
    EXPECT_EQ(log, (Log{"a", "b", "c"}));

    log.clear();
    EXPECT_TRUE(button->onClick.RemoveListener(b));
    EXPECT_FALSE(button->onClick.RemoveListener(b)) << "a second removal finds nothing";
    // Taking b out of the middle must leave the other two in the order they were added.
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"a", "c"}));

    log.clear();
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.ListenerCount(), 0);
    Tap({0, 0});
    EXPECT_TRUE(log.empty());
    // The list is empty here, so an id derived from its size would equal a's, and a holder of the
    // stale id could then remove d by mistake.
    auto d = button->onClick.AddListener([&] { log.push_back("d"); });
    EXPECT_NE(d, a) << "ids are never reused";
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"d"}));
}

TEST_F(Controls, ButtonClicksOnlyWhileInteractable) {
    Element* panel = root()->CreateChild("panel");
    // The group sits on the parent, so the row that turns it off shows the flag reaching down to a
    // control whose own flag is still on.
    auto* group = panel->AddComponent<CanvasGroup>();
    Element* e = AddImage(panel, "btn", {0, 0, 0}, {200, 100});
    auto* button = e->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    struct Case {
        bool interactable, groupInteractable, enabled;
        int clicks;
    };
    // The first row has all three conditions on, and each later row turns off exactly one, so a
    // count of 0 is due to that flag alone. Every round sets all three again, which keeps the rows
    // independent of their order.
    for (Case c : {Case{true, true, true, 1}, Case{false, true, true, 0},
                   Case{true, false, true, 0}, Case{true, true, false, 0}}) {
        button->interactable = c.interactable;
        group->interactable = c.groupInteractable;
        button->SetEnabled(c.enabled);
        clicks = 0;
        Tap({0, 0});
        EXPECT_EQ(clicks, c.clicks) << c.interactable << c.groupInteractable << c.enabled;
    }
}

TEST_F(Controls, ListenersChangedDuringAClickTakeEffectAtOnceForRemovalsOnly) {
    Element* e = AddImage(root(), "btn", {0, 0, 0}, {200, 100});
    auto* button = e->AddComponent<Button>();
    Log log;
    // Declared before the first listener because that lambda captures it by reference; the real id
    // is only known once the second listener has been added below.
    Listeners<>::Id second = 0;
    button->onClick.AddListener([&] {
        log.push_back("first");
        button->onClick.RemoveListener(second);
        button->onClick.AddListener([&] { log.push_back("added"); });
    });
    second = button->onClick.AddListener([&] { log.push_back("second"); });
    // Within this tap the second listener is removed before its turn, and the new one is added to
    // a click already under way, so only the first one logs.
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"first"}));
    log.clear();
    // The listener added by the first tap now runs. The first listener adds yet another during
    // this tap, but that one has to wait for the next click, so "added" shows up once and not
    // twice.
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"first", "added"}));
}

TEST_F(Controls, ButtonMayDestroyItsOwnElementInItsClick) {
    Element* e = AddImage(root(), "btn", {0, 0, 0}, {200, 100});
    auto* button = e->AddComponent<Button>();
    int later = 0;
    // Destroys the owner of onClick while onClick is still firing. Unlike a removal by id, this
    // does not silence the listeners that come after it.
    button->onClick.AddListener([e] { Element::Destroy(e); });
    button->onClick.AddListener([&] { ++later; });
    Tap({0, 0});
    EXPECT_EQ(later, 1) << "listeners of the click that was under way still run";
    EXPECT_EQ(root()->Find("btn"), nullptr);
    // The element is freed at the end of a frame, so one more step shows that nothing in the
    // engine still reaches for it.
    Frames(1);
}

// --- Toggle ------------------------------------------------------------------------

class Toggles : public UiTest {
protected:
    // Makes a 100 by 100 toggle that shows its state through a Checkmark child and logs "name:on"
    // or "name:off". The listener keeps a copy of the name but only a pointer to the log, so the
    // caller's log must live as long as the toggle can notify.
    Toggle* MakeToggle(const std::string& name, Vec3 pos, Log* log) {
        Element* e = AddImage(root(), name, pos, {100, 100});
        Element* check = e->CreateChild("Checkmark");
        auto* t = e->AddComponent<Toggle>();
        t->graphic = check;
        t->onValueChanged.AddListener(
            [log, name](bool on) { log->push_back(name + (on ? ":on" : ":off")); });
        return t;
    }
};

TEST_F(Toggles, SettingTheSameValueFiresNothing) {
    Log log;
    Toggle* t = MakeToggle("sound", {0, 0, 0}, &log);
    // A new toggle is off, so this sets the value it already has.
    t->SetIsOn(false);
    EXPECT_TRUE(log.empty());
    t->SetIsOn(true);
    t->SetIsOn(true);
    EXPECT_EQ(log, (Log{"sound:on"}));
    EXPECT_TRUE(t->graphic->ActiveSelf());
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(log.size(), 1u) << "without notify tells nobody";
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(t->graphic->ActiveSelf()) << "but the graphic still follows";
}

TEST_F(Toggles, ClickFlipsAndNotifies) {
    Log log;
    Toggle* t = MakeToggle("music", {0, 0, 0}, &log);
    Frames(1);
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"music:on", "music:off"}));
    // The tap lands on the same spot as before, so an unchanged log size of 2 comes from the flag
    // and not from a miss.
    t->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Toggles, GroupKeepsOneOn) {
    Log log;
    Element* groupElement = root()->CreateChild("group");
    auto* group = groupElement->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", {-200, 0, 0}, &log);
    Toggle* b = MakeToggle("b", {200, 0, 0}, &log);
    a->SetGroup(groupElement);
    b->SetGroup(groupElement);
    EXPECT_EQ(group->Toggles().size(), 2u);
    // Lights a before the log is cleared, so that the tap on b has a lit toggle to put out.
    a->SetIsOn(true);
    log.clear();
    // The toggles are 400 apart and 100 wide, so x = 200 hits only b, which spans 150 to 250. The
    // toggle that loses reports off before the new one reports on.
    Tap({200, 0});
    EXPECT_EQ(log, (Log{"a:off", "b:on"}));
    log.clear();
    Tap({200, 0});
    EXPECT_TRUE(log.empty()) << "the lit toggle of a group cannot be clicked off";
    // The tap that was refused above now turns b off and leaves the group with none on.
    group->allowSwitchOff = true;
    Tap({200, 0});
    EXPECT_EQ(log, (Log{"b:off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Toggles, ToggleLeavesItsGroupWhenDestroyed) {
    Log log;
    Element* groupElement = root()->CreateChild("group");
    auto* group = groupElement->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", {-200, 0, 0}, &log);
    Toggle* b = MakeToggle("b", {200, 0, 0}, &log);
    a->SetGroup(groupElement);
    b->SetGroup(groupElement);
    // The toggle must drop out of the group at once, not when the frame ends: the group hands out
    // raw Toggle pointers, and a stale one would dangle once the element is freed.
    Element::Destroy(a->element());
    EXPECT_EQ(group->Toggles(), (std::vector<Toggle*>{b}));
    // With a gone there is nothing to put out, so b is the only one to report.
    b->SetIsOn(true);
    EXPECT_EQ(log, (Log{"b:on"}));
    Frames(1);
}

// --- Dropdown ----------------------------------------------------------------------

class Dropdowns : public UiTest {
protected:
    // Set by SetUp and owned by the scene, so tests use these pointers without deleting them.
    Dropdown* dd = nullptr;
    Text* caption = nullptr;
    std::vector<int> changes;
    void SetUp() override {
        // Centred at y = 500 with a height of 80, so it covers 460 to 540 and leaves room for the
        // list below it.
        Element* e = AddImage(root(), "dropdownLanguage", {0, 500, 0}, {400, 80});
        Element* label = e->CreateChild("Label");
        caption = label->AddComponent<Text>();
        dd = e->AddComponent<Dropdown>();
        dd->captionText = label;
        dd->AddOptions({"English", "Deutsch", "Español"});
        // Added after the options, so changes starts empty whatever filling the list might
        // announce.
        dd->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        Frames(1);
    }
    /// World centre of the item for option i in the open list.
    Vec2 ItemPosition(int i) {
        // Call this only while the list is open, because List() is used without a null check.
        Element* item = dd->List()->Find("Item " + std::to_string(i));
        // A missing item gives a point far outside the layout, so a tap there hits nothing and the
        // test fails on its expectation instead of on a null pointer.
        return item ? item->Position().xy() : Vec2{9999, 9999};
    }
};

TEST_F(Dropdowns, ClickOpensTheOptionsAndPickingOneSetsTheValue) {
    EXPECT_EQ(caption->GetText(), "English");
    Tap({0, 500});
    ASSERT_TRUE(dd->IsExpanded());
    Element* list = dd->List();
    ASSERT_EQ(list->ChildCount(), 3u);
    EXPECT_EQ(list->Parent(), dd->element());
    auto* label = list->Find("Item 2")->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Español");
    // 500 is the centre of the drop-down and 40 is half its height, so the first item's centre
    // must lie below the bottom edge at 460. World y grows upwards, hence item 0 has the larger y
    // in the next check.
    EXPECT_LT(ItemPosition(0).y, 500 - 40) << "the list opens below the drop-down";
    EXPECT_GT(ItemPosition(0).y, ItemPosition(1).y);

    Tap(ItemPosition(2));
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->GetText(), "Español");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_FALSE(dd->IsExpanded());
    // The lookup waits a frame, so it holds whether the list leaves the tree during the tap or at
    // the end of a frame.
    Frames(1);
    EXPECT_EQ(dd->element()->Find("Dropdown List"), nullptr);
}

TEST_F(Dropdowns, PickingTheSelectedOptionFiresNothing) {
    // Selecting option 1 from code notifies as well, so the record is cleared before the taps.
    dd->SetValue(1);
    changes.clear();
    Tap({0, 500});
    Tap(ItemPosition(1));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(dd->IsExpanded());
    Tap({0, 500});
    Tap({0, 500});
    EXPECT_FALSE(dd->IsExpanded()) << "a second click on the drop-down closes the list";
    EXPECT_TRUE(changes.empty());
}

TEST_F(Dropdowns, ValuesOutsideTheOptionsAreClampedAndRelabellingShows) {
    // With three options the valid values are 0 to 2, so 7 becomes 2 and -3 becomes 0. Only the
    // first call notifies, and it reports the clamped value, not the 7 that was asked for.
    dd->SetValue(7);
    EXPECT_EQ(dd->value(), 2);
    dd->SetValueWithoutNotify(-3);
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    // The value is 0 at this point, so this rewrites the option on show; the refresh then brings
    // its new text into the caption.
    dd->options[0] = "Anglais";
    dd->RefreshShownValue();
    EXPECT_EQ(caption->GetText(), "Anglais");
    dd->ClearOptions();
    EXPECT_EQ(caption->GetText(), "");
    dd->AddOptions({"A", "B"});
    dd->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->GetText(), "B");
}

TEST_F(Dropdowns, ItemsCanComeFromATemplate) {
    Element* tmpl = AddImage(dd->element(), "Template", {0, 0, 0}, {400, 60});
    tmpl->CreateChild("Text")->AddComponent<Text>();
    // Switched off because the template lies right over the drop-down and has an Image, so it
    // could take the tap meant for the control.
    tmpl->SetActive(false);
    dd->itemTemplate = tmpl;
    Tap({0, 500});
    ASSERT_TRUE(dd->IsExpanded());
    Element* item = dd->List()->Find("Item 1");
    ASSERT_NE(item, nullptr);
    // The template is inactive, so the item made from it has to be switched on separately.
    EXPECT_TRUE(item->ActiveSelf());
    EXPECT_EQ(item->GetComponentInChildren<Text>()->GetText(), "Deutsch");
    // The items are stacked by the template's height of 60 and not by the drop-down's 80.
    EXPECT_FLOAT_EQ(ItemPosition(0).y - ItemPosition(1).y, 60);
    Tap(ItemPosition(1));
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

// --- EventTrigger ------------------------------------------------------------------

TEST_F(Controls, EventTriggerRoutesEachKindToItsEntries) {
    Element* e = AddImage(root(), "neck", {0, 0, 0}, {200, 200});
    auto* trigger = e->AddComponent<EventTrigger>();
    Log log;
    const std::pair<EventTriggerType, const char*> kinds[] = {
        {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}, {EventTriggerType::PointerEnter, "enter"},
        {EventTriggerType::PointerExit, "exit"},   {EventTriggerType::BeginDrag, "begin"},
        {EventTriggerType::Drag, "drag"},          {EventTriggerType::EndDrag, "end"}};
    for (auto [type, name] : kinds) {
        // A lambda cannot capture a structured binding before C++20, so the name goes into a
        // string that each lambda copies.
        std::string n = name;
        trigger->Add(type, [&log, n](PointerEventData&) { log.push_back(n); });
    }
    // A second entry for the same kind runs after the first, in the order they were added, and
    // logs where the pointer was.
    trigger->Add(EventTriggerType::Drag, [&log](PointerEventData& d) {
        log.push_back("drag2@" + std::to_string(static_cast<int>(d.position.x)));
    });
    Frames(1);
    // No move comes before the press, so enter arrives together with down, and exit follows once
    // the finger is lifted.
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"enter", "down", "up", "click", "exit"}));

    log.clear();
    // Two steps put the moves at x = 30 and x = 60. The first already passes the drag threshold,
    // so it yields both begin and drag.
    Drag({0, 0}, {60, 0}, 2);
    // Pressed and dragged on the same element, the release is still a click.
    EXPECT_EQ(log, (Log{"enter", "down", "begin", "drag", "drag2@30", "drag", "drag2@60", "up",
                        "click", "end", "exit"}));

    log.clear();
    // Removing the Drag entries takes out both of them and leaves the other kinds alone, so begin
    // and end still arrive.
    trigger->RemoveAll(EventTriggerType::Drag);
    Drag({0, 0}, {60, 0}, 2);
    EXPECT_EQ(log, (Log{"enter", "down", "begin", "up", "click", "end", "exit"}));
}

TEST_F(Controls, EventTriggerEntryMayRemoveEntriesWhileFiring) {
    Element* e = AddImage(root(), "item", {0, 0, 0}, {200, 200});
    auto* trigger = e->AddComponent<EventTrigger>();
    Log log;
    // The removal covers both the running entry and the one still waiting its turn, so "second" is
    // never logged and the second tap finds nothing to call.
    trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) {
        log.push_back("first");
        trigger->RemoveAll(EventTriggerType::PointerUp);
    });
    trigger->Add(EventTriggerType::PointerUp, [&](PointerEventData&) { log.push_back("second"); });
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"first"}));
}

}  // namespace
}  // namespace tw::test

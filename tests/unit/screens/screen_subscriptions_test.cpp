// Screens listen through subscriptions they own: once a screen is destroyed,
// no event of the bus and no click of any of its controls reaches it.

#include <filesystem>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Text.h"
#include "screens/UIHome.h"
#include "screens/UILevelPass.h"
#include "screens/UIMain.h"
#include "screens/UIStageList.h"
#include "spine/UIName.h"
#include "unit/screens/screens_fixture.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {
namespace {

// Opens screens, ends or hides them, then fires the events and control clicks they had been
// listening to. The first test takes shared handles to the listeners of each button and toggle
// before destroying the screens, because the controls themselves cannot be used afterwards. It
// then invokes those handles and dispatches the bus events, and expects an empty trace. The second
// test hides screens instead and shows that they miss events until they are opened again.
class ScreenSubscriptions : public GameTest {
protected:
    ScreenSubscriptions() {
        ComponentRegistry& r = ComponentRegistry::Instance();
        r.Add<UIHome>("UIHome");
        r.Add<UIMain>("UIMain");
        r.Add<UILevelPass>("UILevelPass");
        // The real layouts of these screens, not the fixture's plain ones.
        for (const char* plain : {"Prefabs/UI/UIMain", "Prefabs/UI/UILevelPass"}) {
            std::filesystem::remove(root_ / "assets" / (std::string(plain) + ".json"));
        }
        // A layout read before the files were removed would still be served from the cache.
        Layouts::ClearCache();
    }

    /// Keeps every control's listeners of a screen reachable after the screen is gone.
    void CollectControls(Element* screen) {
        std::vector<Button*> buttons;
        std::vector<Toggle*> toggles;
        screen->GetComponentsInChildren<Button>(buttons, true);
        screen->GetComponentsInChildren<Toggle>(toggles, true);
        for (Button* b : buttons) {
            // The shared handle outlives the button, whereas the raw pointers collected above are
            // of no use once the screen is freed.
            clicks.push_back(b->onClick.Share());
        }
        for (Toggle* t : toggles) {
            changes.push_back(t->onValueChanged.Share());
        }
    }

    std::vector<Listeners<>::Handle> clicks;
    std::vector<Listeners<bool>::Handle> changes;
};

TEST_F(ScreenSubscriptions, ADestroyedScreenHearsNoEventAndNoClick) {
    Stored(1, {1, 2, 3});
    Launch();
    const std::vector<std::string> screens = {
        std::string(UIName::UIHome), std::string(UIName::UIMain), std::string(UIName::UILevelPass)};
    for (const auto& name : screens) {
        ui->OpenUI(name, name != UIName::UIMain);
    }
    Frames(2);  // every screen has wired its handlers
    for (const auto& name : screens) {
        ASSERT_NE(ui->GetUI(name), nullptr) << name;
        CollectControls(ui->GetUI(name)->element());
    }
    // Without collected clicks the loop below would invoke nothing and the empty trace would prove
    // nothing.
    ASSERT_GE(clicks.size(), 2u);
    const std::vector<std::string> events = {std::string(EventName::OnPlayerDataChange),
                                             std::string(EventName::OnLanguageChange),
                                             std::string(EventName::IsOrganic)};
    for (const auto& event : events) {
        // The zero expected after the destruction means something only if there was a listener
        // before it.
        EXPECT_GT(EventManager::HandlerCount(event), 0u) << event << " has no listener to drop";
    }

    for (const auto& name : screens) {
        ui->DestroyUI(name);
    }
    for (const auto& event : events) {
        // No frame has run since DestroyUI, so the handlers must go with that call and not later,
        // when the screens are freed.
        EXPECT_EQ(EventManager::HandlerCount(event), 0u) << event;
    }
    Frames(1);  // the screens are freed now
    trace.clear();
    // The last check compares the user name with the value set here, so a leftover handler that
    // wrote it would show.
    record().UserName = "";
    record().adid = "someone";
    for (const auto& event : events) {
        EventManager::DispatchEvent(event);
    }
    for (auto& click : clicks) {
        click.Invoke();
    }
    for (auto& change : changes) {
        // Both directions are sent, since a handler may act on only one of them.
        change.Invoke(true);
        change.Invoke(false);
    }
    Frames(2);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // trace.
    EXPECT_TRUE(trace.empty()) << "first line: " << trace.front();
    EXPECT_EQ(record().UserName.Get(), "") << "a destroyed screen filled the credentials";
}

class ShownScreens : public ScreensTest {};

TEST_F(ShownScreens, TheTitleAndLevelSelectionFollowEventsAfterBeingHiddenAndShownAgain) {
    Stored(1, {1, 2, 3});
    Launch();
    for (std::string_view name : {UIName::UIHome, UIName::UIStageList}) {
        ui->OpenUI(std::string(name), true);
        Frames(1);
        ui->CloseUI(std::string(name), false);
        // This second opening is the point of the loop: what the screen dropped when it was hidden
        // has to be wired again.
        ui->OpenUI(std::string(name), true);
        Frames(1);
    }
    record().curLanguage = Language::RU_TEST;
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    record().brainPower = 42;
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    auto* home = Screen<UIHome>(UIName::UIHome);
    auto* list = Screen<UIStageList>(UIName::UIStageList);
    ASSERT_TRUE(home && list);
    EXPECT_EQ(home->txtStart->text, "Начать играть");
    EXPECT_EQ(list->txtLevel->text, "Уровень");
    EXPECT_EQ(list->txtBrainpower->text, "42");

    // Hidden, they leave the events alone; shown again, they catch up.
    ui->CloseUI(std::string(UIName::UIStageList), false);
    record().brainPower = 7;
    EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    EXPECT_EQ(list->txtBrainpower->text, "42");
    ui->OpenUI(std::string(UIName::UIStageList), true);
    // Neither an event nor a frame comes between opening and this check, so opening itself must
    // refresh the text.
    EXPECT_EQ(list->txtBrainpower->text, "7");
}

}  // namespace
}  // namespace tw::test

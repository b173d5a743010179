// The game controller: launch sequence, screen registry, opening play positions, the
// correct and wrong markers with their progress and analytics, toasts, attribution.

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "audio/AudioManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LevelTables.h"
#include "engine/Graphic.h"
#include "engine/Text.h"
#include "game_fixture.h"
#include "spine/ScreenComponents.h"
#include "spine/UIBase.h"
#include "spine/UITips.h"
#include "support/LogCapture.h"

namespace tw::test {
namespace {

using Controller = GameTest;

// A platform locale tag paired with the language that a first launch is expected to put into the
// record.
struct LocaleCase {
    const char* tag;
    Language language;
};

// Nothing is stored beforehand, so each pass of the loop is a first launch. That holds for the
// later cases only because a launch leaves no PlayerData.txt behind while the gender dialog is
// still unanswered.
TEST_F(Controller, FirstLaunchTakesTheLanguageFromTheLocaleAndAsksForTheGender) {
    // The table covers the fallback as well as the matches. An unlisted language such as ko-KR
    // gives EN, the region CN does not turn en-CN into Chinese, and matching is case-sensitive, so
    // zh-hant-tw also gives EN.
    const LocaleCase cases[] = {
        {"zh-Hant-TW", Language::TW}, {"ko-KR", Language::EN}, {"zh-Hans-SG", Language::CN},
        {"id-ID", Language::ID},      {"en-CN", Language::EN}, {"zh-hant-tw", Language::EN},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // The trace is emptied for each case, otherwise the "open UIGender" entry of an earlier
        // pass could satisfy the check below.
        trace.clear();
        Launch(c.tag);
        EXPECT_EQ(static_cast<int>(record().curLanguage.Get()), static_cast<int>(c.language));
        EXPECT_TRUE(ui->GetUIActive("UIGender"));
        EXPECT_TRUE(Traced("open UIGender"));
        // The new record is first written by the gender dialog.
        EXPECT_FALSE(std::filesystem::exists(DataFile("PlayerData.txt")));
        Quit();
    }
}

// The locale is Traditional Chinese on purpose: it differs from the stored EN, so the last check
// fails if a later launch applies the locale again. The 12 passed to Stored is the unlocked
// position that must come back.
TEST_F(Controller, LaterLaunchUsesTheStoredOrderAndRecordWithoutDialog) {
    std::vector<double> levels;
    for (const auto& [id, row] : LevelConfig::list()) levels.push_back(row.LevelMale);
    Stored(1, levels, false, 12);
    Launch("zh-Hant-TW");
    EXPECT_FALSE(ui->GetUIIsOpened("UIGender"));
    ASSERT_EQ(order().size(), 70u);
    EXPECT_EQ(order().at(6), 97);
    EXPECT_EQ(record().UnlockHightestLevel.Get(), 12);
    // The stored record keeps its own language.
    EXPECT_EQ(record().curLanguage.Get(), Language::EN);
}

// An empty order leaves the launch to build one from the level table. Gender 2 yields 61 positions
// where gender 1 yields 70, so the size also shows that the right column was used. The result must
// be written to disk too.
TEST_F(Controller, AMissingOrderFileWithAGenderIsRebuiltFromTheTable) {
    Stored(2, {}, true);
    Launch();
    EXPECT_FALSE(ui->GetUIIsOpened("UIGender"));
    EXPECT_EQ(order().size(), 61u);
    EXPECT_TRUE(std::filesystem::exists(DataFile("LevelConfig.txt")));
}

// A volume of zero must both stop the source and deactivate its element, while 0.5 keeps both on.
TEST_F(Controller, TheMusicFollowsTheRecordsMusicVolume) {
    struct Case {
        float musicVolum;
        bool playing;
    };
    for (const Case& c : {Case{0.5f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.musicVolum);
        Stored(1, {1});
        // The volume travels through the file: the record written by Stored is loaded, changed and
        // saved, so that Launch meets the value when it reads the record itself.
        DataManager::Instance().LoadPlayerData();
        record().musicVolum = c.musicVolum;
        ASSERT_TRUE(DataManager::Instance().SavePlayerData());
        Launch();
        AudioSource* music = AudioManager::Instance()->bgAudioSource();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->isPlaying(), c.playing);
        EXPECT_EQ(music->element()->ActiveSelf(), c.playing);
        Quit();
    }
}

/// A first-scene screen that writes the record as soon as it exists.
class SavesAtCreation : public UIBase {
public:
    // The two hooks reach the data manager at creation and again at opening. If either ran before
    // the stored record was loaded, default values could end up in the file.
    TW_COMPONENT(SavesAtCreation)
    void OnCreateUI() override { DataManager::Instance().SavePlayerData(); }
    void OnOpenUI() override { DataManager::Instance().FillCredentialsFromAdid(); }
};

TEST_F(Controller, AScreenOfTheFirstSceneCannotSaveOverTheStoredRecordBeforeItIsLoaded) {
    // The type must be registered before Launch, because the layout below refers to it by this
    // name.
    ComponentRegistry::Instance().Add<SavesAtCreation>("SavesAtCreation");
    // The screen sits inside the main scene, under the element that carries the UIManager, so it
    // comes to life with the scene and not through a later OpenUI.
    Layout("Prefabs/MainScene", R"({ "format": 1, "root": { "name": "MainScene",
        "size": [1080, 1920], "children": [
          { "name": "Canvas", "size": [1080, 1920],
            "components": [ { "type": "UIManager", "popUI": "PopCanvas" } ],
            "children": [ { "name": "Eager", "components": [ { "type": "SavesAtCreation" } ] } ] },
          { "name": "PopCanvas", "size": [1080, 1920] } ] } })");
    Stored(1, {1, 2, 3}, false, 3);
    // The value 420 marks the stored record, so a record filled with defaults can be told apart
    // from it.
    DataManager::Instance().LoadPlayerData();
    record().brainPower = 420;
    ASSERT_TRUE(DataManager::Instance().SavePlayerData());
    // Dropping the instance discards the copy in memory; after this the 420 can only come from the
    // file.
    DataManager::ResetInstance();

    Launch();
    EXPECT_EQ(record().brainPower.Get(), 420);
    EXPECT_EQ(record().UnlockHightestLevel.Get(), 3);
    Quit();
    // The checks above saw the record in memory. Loading again after quitting shows what the file
    // holds.
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(record().brainPower.Get(), 420) << "the stored record was overwritten";
}

// The context is built by hand because the subscription has to fall between Build and the first
// frame. One frame must then raise the event exactly once.
TEST_F(Controller, TheLanguageEventEndsTheLaunch) {
    int seen = 0;
    Stored(1, {1, 2, 3});
    Platform::SetLocaleTag("en");
    game = std::make_unique<GameContext>(engine);
    std::string error;
    ASSERT_TRUE(game->Build(&error)) << error;
    // The game context starts with a fresh bus; subscribe before the first frame.
    EventManager::AddEvent<>(EventName::OnLanguageChange, this, "count",
                             std::function<void()>([&] { ++seen; }));
    Frames(1);
    EXPECT_EQ(seen, 1);
}

// With three entries, position 4 is the first one past the end. The current level stays 0 and no
// level is traced.
TEST_F(Controller, OpenLevelOutsideTheOrderDoesNothing) {
    Stored(1, {1, 2, 3});
    Launch();
    ui->OpenLevel(4);
    EXPECT_EQ(ui->curLevel, 0);
    EXPECT_TRUE(TracedKind("level").empty());
}

// The order {1, 6, 5} keeps position and level id apart: position 2 holds level 6, traced as
// "level 2 6". The record's highest entered value follows the position, so it becomes 2 and not 6.
TEST_F(Controller, OpeningAPositionReplacesTheLevelScreenAndKeepsTheHudInFront) {
    Stored(1, {1, 6, 5});
    Launch();
    // The HUD is opened before the level, so plain creation order would leave it behind. The
    // sibling check below therefore depends on the controller ordering the two.
    ui->OpenUI("UIMain", false);
    ui->OpenLevel(1);
    EXPECT_TRUE(Traced("level 1 1"));
    EXPECT_TRUE(Traced("open UILevel1"));
    ASSERT_TRUE(ui->GetUIActive("UILevel1"));
    Element* hud = ui->GetUI("UIMain")->element();
    Element* level = ui->GetUI("UILevel1")->element();
    EXPECT_GT(hud->SiblingIndex(), level->SiblingIndex());

    // Level 6 has no layout of its own: the placeholder stands in under its name.
    ui->OpenLevel(2);
    EXPECT_TRUE(Traced("destroy UILevel1"));
    EXPECT_FALSE(ui->GetUIIsOpened("UILevel1"));
    EXPECT_TRUE(ui->GetUIActive("UILevel6"));
    EXPECT_TRUE(Traced("level 2 6"));
    EXPECT_EQ(ui->curLevel, 2);
    EXPECT_EQ(record().EnterHightestLevel.Get(), 2);
}

// A position whose level cannot be played, because it has no screen in this build (18
// has none) or because its layout cannot be built, is skipped like a gap: the next
// playable position opens, progress on the skipped one moves on with it, and after the
// last the title opens as after the order's last level. Nothing crashes, and a log line
// names what was skipped and why.
TEST_F(Controller, APositionThatCannotBePlayedIsSkippedLikeAGap) {
    const std::string broken = R"({ "format": 1, "root": { "name": "UILevel5",
        "components": [ { "type": "NoSuchComponent" } ] } })";
    struct Case {
        const char* what;
        std::vector<double> levels;
        bool brokenFive;
        double opened;    // the position that opens; 0: the title
        double unlocked;  // the highest unlocked position afterwards
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"no screen", {18, 6}, false, 2, 2, {"position 1 names level 18", "no screen"}},
        {"two in a row", {18, 19, 6}, false, 3, 3, {"position 2 names level 19"}},
        {"a broken layout", {5, 6}, true, 2, 2, {"UILevel5 cannot be built", "NoSuchComponent"}},
        {"the last position", {18}, false, 0, 1, {"no playable position follows 1"}},
        {"broken and last", {5}, true, 0, 1, {"no playable position follows 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.brokenFive) {
            Layout("Prefabs/Level/UILevel5", broken);
        }
        PlainScreen("Prefabs/UI/UIHome", "UIHome");
        Stored(1, c.levels);
        LogLines log;
        Launch();
        ui->OpenUI("UIMain", false);
        ui->OpenLevel(1);
        if (c.opened == 0) {
            EXPECT_TRUE(TracedKind("level").empty());
            EXPECT_TRUE(ui->GetUIActive("UIHome")) << "no way on from a level that is not there";
            EXPECT_FALSE(ui->GetUIActive("UIMain"));
        } else {
            EXPECT_EQ(ui->curLevel, c.opened);
            EXPECT_TRUE(Traced("level " + Tool::PlainNumber(c.opened) + " 6"));
            EXPECT_TRUE(ui->GetUIActive("UILevel6"));
        }
        EXPECT_FALSE(ui->GetUIIsOpened("UILevel5"));
        EXPECT_EQ(record().UnlockHightestLevel.Get(), c.unlocked);
        EXPECT_FALSE(log.With(c.log).empty()) << "a line names what was skipped and why";
        Quit();
        std::filesystem::remove(root_ / "assets" / "Prefabs/Level/UILevel5.json");
        Layouts::ClearCache();
        trace.clear();
    }
}

TEST_F(Controller, EnteringANewHighestPositionIsReportedOnce) {
    Stored(2, {1, 5, 6});
    Launch();
    // Positions 1 and 2 are each entered twice, yet only the first entry of each is reported. The
    // events carry the position, since position 2 holds level 5 here but is reported as level02.
    ui->OpenLevel(1);
    ui->OpenLevel(2);
    ui->OpenLevel(1);
    ui->OpenLevel(2);
    EXPECT_EQ(sdk->events, (std::vector<std::string>{"Enter-level01 F-0", "Enter-level02 F-0"}));
}

// The first opening of a run may come before the HUD listens for record changes
// (it subscribes before its first frame): the new highest position is written at
// once, so a player who quits on it is not told about it again as a first visit.
TEST_F(Controller, ANewHighestPositionIsWrittenAsItOpens) {
    Stored(1, {1, 6, 5});
    Launch();
    ui->OpenLevel(1);
    DataManager::ResetInstance();
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(record().EnterHightestLevel.Get(), 1);
}

TEST_F(Controller, SolvingTheHighestPositionUnlocksTheNextAndReportsTimeAndFaults) {
    Stored(1, {1, 6, 5});
    Launch();
    ui->OpenUI("UIMain", false);
    ui->OpenLevel(1);
    // Entering the level has already reported an event; clearing the list lets the comparison
    // below name the exact events of the solution.
    sdk->events.clear();
    // The clock moves by 42 between entering and solving, which becomes the 42 in the Pass event.
    // The three wrong moves become the 3 in the Faults event.
    clockNow += 42;
    ui->GetImgWrong({10, 20, 0});
    ui->GetImgWrong({10, 20, 0});
    ui->GetImgWrong({10, 20, 0});
    // The last argument is the time in seconds that the marker stays up before the pass screen
    // opens. The checks at 1.9 and 2.1 seconds bracket the 2 given here.
    ui->GetImgCorrect({0, -300, 0}, 2);
    EXPECT_EQ(sdk->events, (std::vector<std::string>{"Pass-level01 42", "Faults-level01 3"}));
    EXPECT_EQ(record().UnlockHightestLevel.Get(), 2);
    EXPECT_TRUE(Traced("correct 0 -300 2"));
    EXPECT_TRUE(Traced("sound CorrectOperation"));
    EXPECT_TRUE(Traced("vibrate")) << "the platform's default vibration";
    // The level and the HUD stop taking input while the marker shows.
    EXPECT_FALSE(ui->GetUI("UILevel1")->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(ui->GetUI("UIMain")->canvasGroup->blocksRaycasts);
    Element* marker = ui->imgCorrect.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(marker->Position(), Vec3(0, -300, 0));

    Seconds(1.9f);
    EXPECT_FALSE(ui->GetUIIsOpened("UILevelPass"));
    Seconds(0.2f);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_TRUE(ui->GetUIActive("UILevelPass"));

    // Opening the next position resumes the HUD.
    ui->OpenLevel(2);
    EXPECT_TRUE(ui->GetUI("UIMain")->canvasGroup->blocksRaycasts);
}

// A skip whose advertisement reward arrives during the correct marker's delay
// opens the next position; the level-passed screen of the solved one must not
// then take the player on from there, past what is unlocked.
TEST_F(Controller, TheLevelPassedScreenOfAPositionLeftDuringTheDelayDoesNotOpen) {
    Stored(1, {1, 6, 5});
    Launch();
    ui->OpenUI("UIMain", false);
    ui->OpenLevel(1);
    ui->GetImgCorrect({0, -300, 0}, 2);
    Frames(30);
    ui->OpenLevel(2);
    Frames(120);
    EXPECT_FALSE(Traced("open UILevelPass"));
    EXPECT_EQ(ui->curLevel, 2);

    // Staying on the solved position, the screen comes as always.
    ui->GetImgCorrect({0, -300, 0}, 2);
    Frames(120);
    EXPECT_TRUE(Traced("open UILevelPass"));
}

// Record changes that do not go through the HUD are written as they happen: a
// quit before the next HUD refresh keeps them.
TEST_F(Controller, TheAttributionIsWrittenAsItArrives) {
    Stored(1, {1});
    Launch();
    record().UserName = "player";  // named already: the credentials need no write of their own
    ASSERT_NE(sdk->attribution, nullptr);
    sdk->attribution->onResult("ad-77", false, "net", "group");
    Frames(3);
    DataManager::ResetInstance();
    ASSERT_TRUE(DataManager::Instance().LoadPlayerData());
    EXPECT_EQ(record().adid.Get(), "ad-77");
    EXPECT_EQ(record().chanel.Get(), "net");
    EXPECT_FALSE(record().isOrganic.Get());
}

// Position 3 is already unlocked, so solving position 2 is a replay: the unlocked position must
// neither move nor fall back.
TEST_F(Controller, ReplayingAnEarlierPositionReportsAndUnlocksNothing) {
    Stored(1, {1, 6, 5}, false, 3);
    Launch();
    ui->OpenLevel(2);
    sdk->events.clear();
    ui->GetImgCorrect({0, 0, 0}, 2);
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_EQ(record().UnlockHightestLevel.Get(), 3);
}

// All 70 positions are unlocked and the last is solved. The unlocked position must stay at 70, as
// there is no position 71 to open, and no event is expected.
TEST_F(Controller, TheLastPositionNeverUnlocksBeyondTheOrder) {
    std::vector<double> levels;
    for (const auto& [id, row] : LevelConfig::list()) levels.push_back(row.LevelMale);
    Stored(1, levels, false, 70);
    Launch();
    ui->OpenLevel(70);
    sdk->events.clear();
    ui->GetImgCorrect({0, 0, 0}, 2);
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_EQ(record().UnlockHightestLevel.Get(), 70);
}

TEST_F(Controller, EachWrongMoveCountsAFaultAndRestartsTheMarkerFade) {
    Stored(1, {1, 6, 5});
    Launch();
    ui->OpenLevel(1);
    ui->GetImgWrong({100, 200, 0});
    Element* marker = ui->imgWrong.get();
    ASSERT_NE(marker, nullptr);
    auto* picture = marker->GetComponent<Graphic>();
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 0);
    Seconds(0.2f);
    // An alpha above zero proves that the first fade was under way; only then does the zero after
    // the second wrong move show a restart.
    float midway = picture->GetAlpha();
    EXPECT_GT(midway, 0);
    ui->GetImgWrong({-50, 0, 0});
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 0) << "the second wrong move starts from transparent";
    EXPECT_EQ(ui->curLevelFaultsTimes, 2);
    EXPECT_EQ(marker->Position(), Vec3(-50, 0, 0));
    EXPECT_EQ(sdk->vibrations.size(), 2u);
    EXPECT_EQ(sdk->vibrations[0], (std::vector<int64_t>{100, 20, 100, 30}));
    EXPECT_TRUE(Traced("wrong -50 0"));
    // A wrong move never pauses the level.
    EXPECT_TRUE(ui->GetUI("UILevel1")->canvasGroup->blocksRaycasts);
    // Time now counts from the second move: after 0.55 seconds the marker is fully opaque, and
    // after 1.55 seconds it is hidden.
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(picture->GetAlpha(), 1);
    EXPECT_TRUE(marker->ActiveSelf());
    Seconds(1.0f);
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(Controller, TheFirstToastShowsItsMessageAndHidesAfterItsTime) {
    Stored(1, {1});
    Launch();
    // The 1 is not the whole lifetime of the toast. It is still active after 1.9 seconds and gone
    // after 2.1.
    ui->ShowTips("The ad is not ready yet.", 1);
    EXPECT_TRUE(Traced("toast \"The ad is not ready yet.\" 1"));
    UIBase* toast = ui->GetUI("UITips");
    ASSERT_NE(toast, nullptr);
    auto* text = toast->element()->Find("tipBg/txtTips")->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), "The ad is not ready yet.");
    EXPECT_TRUE(toast->element()->ActiveSelf());
    Seconds(1.9f);
    EXPECT_TRUE(toast->element()->ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(toast->element()->ActiveSelf());
    // A second toast reuses the registered one and starts from the resting look.
    ui->ShowTips("again", 3);
    EXPECT_EQ(ui->uiTips.get(), toast);
    EXPECT_TRUE(toast->element()->ActiveSelf());
    EXPECT_FLOAT_EQ(text->GetAlpha(), 1);
}

TEST_F(Controller, ADestroyedToastIsBuiltAgainForTheNextMessage) {
    Stored(1, {1});
    Launch();
    ui->ShowTips("one", 1);
    Frames(1);
    ASSERT_NE(ui->uiTips.get(), nullptr);
    ui->DestroyUI("UITips");
    // The handle must read null as soon as the screen is destroyed, so that the next ShowTips
    // builds a new toast and does not reuse a dead one.
    EXPECT_EQ(ui->uiTips.get(), nullptr);
    ui->ShowTips("two", 1);
    UIBase* toast = ui->GetUI("UITips");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->element()->Find("tipBg/txtTips")->GetComponent<Text>()->GetText(), "two");
}

TEST_F(Controller, ANewToastRestartsTheWholeAnimation) {
    Stored(1, {1});
    Launch();
    ui->ShowTips("one", 1);
    Seconds(1.5f);
    UIBase* toast = ui->GetUI("UITips");
    auto* text = toast->element()->Find("tipBg/txtTips")->GetComponent<Text>();
    EXPECT_LT(text->GetAlpha(), 1);
    ui->ShowTips("two", 1);
    EXPECT_FLOAT_EQ(text->GetAlpha(), 1);
    EXPECT_EQ(toast->element()->Find("tipBg")->LocalPosition().y, 0);
    // This is 3 seconds after the first toast but only 1.5 after the second. If the first
    // animation were still running, its end would already have hidden the toast.
    Seconds(1.5f);
    EXPECT_TRUE(toast->element()->ActiveSelf());
}

TEST_F(Controller, RegistryReusesHidesAndDestroysScreens) {
    Stored(1, {1});
    Launch();
    ui->OpenUI("UIMain", false);
    Element* first = ui->GetUI("UIMain")->element();
    // The flag chooses between hiding and destroying: false keeps the screen registered, so
    // reopening returns the same element, while true removes it from the registry.
    ui->CloseUI("UIMain", false);
    EXPECT_TRUE(ui->GetUIIsOpened("UIMain"));
    EXPECT_FALSE(ui->GetUIActive("UIMain"));
    ui->OpenUI("UIMain", false);
    EXPECT_EQ(ui->GetUI("UIMain")->element(), first);
    EXPECT_TRUE(first->ActiveSelf());
    ui->CloseUI("UIMain", true);
    EXPECT_FALSE(ui->GetUIIsOpened("UIMain"));
    EXPECT_TRUE(Traced("destroy UIMain"));

    // A screen that was never registered is destroyed itself.
    Element* loose = engine.Root()->CreateChild("UIHome");
    auto* home = loose->AddComponent<UIBase>();
    ui->DestroyUI(home);
    EXPECT_TRUE(loose->IsDestroyed());

    // Opening a screen without a layout logs and registers nothing.
    ui->OpenUI("UINoSuchScreen", true);
    EXPECT_FALSE(ui->GetUIIsOpened("UINoSuchScreen"));
}

TEST_F(Controller, TheCloseCallbackGoesIntoTheScreensCallbackComponent) {
    Layout("Prefabs/UI/UIShop", R"({ "format": 1, "root": { "name": "UIShop",
        "components": [ { "type": "UIBase" }, { "type": "UICallBack", "btnCallback": "btnClose" } ],
        "children": [ { "name": "btnClose", "components": [ { "type": "Button" } ] } ] } })");
    Stored(1, {1});
    Launch();
    int closed = 0;
    // The final true places the screen under popUI, and the callback must reach the button that
    // UICallBack names in the layout.
    ui->OpenUI(
        "UIShop", [&] { ++closed; }, true);
    Frames(1);
    Element* shop = ui->GetUI("UIShop")->element();
    EXPECT_EQ(shop->Parent(), ui->popUI.get());
    PointerEventData click;
    shop->Find("btnClose")->GetComponent<Button>()->OnPointerClick(click);
    EXPECT_EQ(closed, 1);
}

TEST_F(Controller, RegainingFocusAsksTheServerOnlyOnceTheClientWasUsed) {
    Stored(1, {});  // no order file: the launch rebuilds it without the server
    Launch();
    HttpTransport& transport = Network::Instance().transport();
    ui->OnApplicationFocus(true);
    EXPECT_FALSE(ui->HasNetwork());
    EXPECT_EQ(transport.InFlight(), 0u);

    // With both the file and the order in memory gone, GetLevelConfig has to turn to the server,
    // which marks the client as used.
    std::filesystem::remove(DataFile("LevelConfig.txt"));
    order().clear();
    bool answered = false;
    ui->GetLevelConfig([&](bool ok) { answered = ok; });
    EXPECT_TRUE(ui->HasNetwork());
    SettleNetwork();
    EXPECT_TRUE(answered) << "a failed server answer still ends in callback(true)";
    EXPECT_EQ(order().size(), 70u);
    ui->OnApplicationFocus(false);
    EXPECT_EQ(transport.InFlight(), 0u) << "going to the background does nothing";
    // The same call sent nothing at the start of the test; now that the client has been used, it
    // must put a request in flight.
    ui->OnApplicationFocus(true);
    EXPECT_GT(transport.InFlight(), 0u);
    SettleNetwork();
}

using ControllerThreads = GameTest;

TEST_F(ControllerThreads, AttributionFromAnotherThreadSetsTheRecordBeforeIsOrganicRuns) {
    Stored(1, {1});
    Launch();
    ASSERT_NE(sdk->attribution, nullptr);
    std::string seenAdid;
    // Starting from true means that the false checked below can only have been set by the handler.
    bool seenOrganic = true;
    // The handler copies the record at the moment the event runs. Reading the record after the
    // frames would not show whether it was filled before the event.
    EventManager::AddEvent<>(EventName::IsOrganic, this, "check", std::function<void()>([&] {
                                 seenAdid = record().adid.Get();
                                 seenOrganic = record().isOrganic.Get();
                             }));
    std::thread sdkThread([&] { sdk->attribution->onResult("ad-77", false, "net", "group"); });
    // Joining first means the worker thread has finished before the frames run and the results are
    // read.
    sdkThread.join();
    Frames(3);
    EXPECT_EQ(seenAdid, "ad-77");
    EXPECT_FALSE(seenOrganic);
    EXPECT_EQ(record().chanel.Get(), "net");
}

}  // namespace
}  // namespace tw::test

// The settings screen: the switches and the audio service, the language pick,
// and the sound setting at launch.

#include <gtest/gtest.h>

#include <functional>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/EventSystem.h"
#include "engine/Files.h"
#include "engine/Layout.h"
#include "engine/Text.h"
#include "option_screens_fixture.h"
#include "options/UISetting.h"
#include "options/UIShop.h"

namespace tw::test {
namespace {

// Drives the settings screen of a launched game and checks that its switches, language list and
// brain power button agree with the player's record, the audio sources and the texts on show. A
// test launches, opens the screen, works a control and reads the results back. Sounds and saves
// are counted in the fixture's trace, so a count is taken before an action and compared after it.
// Values meant to be found at launch are saved beforehand, while edits through record() act on the
// running game.
class Settings : public OptionScreensTest {
protected:
    // Gives null after a recorded failure, because gtest's ASSERT macros cannot be used in a
    // function that returns a value. Callers therefore assert the pointer themselves before they
    // use it.
    UISetting* OpenSettings() {
        UISetting* screen = Open<UISetting>("UISetting");
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    static AudioSource* Effects() { return AudioManager::Instance()->Source(1); }
    static AudioSource* Music() { return AudioManager::Instance()->Source(0); }
    // Really plays the effect and compares the trace count before and after, so earlier plays of
    // the same sound cannot pass for this one.
    bool EffectHeard() {
        const int before = CountTraced("sound CorrectOperation");
        AudioManager::Instance()->PlayAudio(SoundsEffect::CorrectOperation);
        return CountTraced("sound CorrectOperation") > before;
    }
};

TEST_F(Settings, SoundOffSilencesTheEffectsKeepsTheMusicAndOnAgainStoresPointSeven) {
    Launch();
    UISetting* screen = OpenSettings();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->toggleSound->isOn);
    ASSERT_TRUE(EffectHeard());
    const int saves = CountTraced("record-saved");

    Click(screen->toggleSound->element());
    EXPECT_EQ(record().soundVolum.Get(), 0.0f);
    EXPECT_EQ(Effects()->volume, 0.0f);
    EXPECT_FALSE(EffectHeard());
    EXPECT_FALSE(EffectHeard()) << "and stays silent";
    EXPECT_TRUE(Music()->element()->ActiveSelf()) << "the music keeps playing";
    EXPECT_EQ(CountTraced("record-saved"), saves + 1) << "written when switched";

    Click(screen->toggleSound->element());
    EXPECT_FLOAT_EQ(record().soundVolum.Get(), 0.7f);
    EXPECT_TRUE(EffectHeard());
    EXPECT_EQ(CountTraced("record-saved"), saves + 2);
}

TEST_F(Settings, MusicOffStopsItAndOnRestartsItFromTheBeginning) {
    Launch();
    UISetting* screen = OpenSettings();
    ASSERT_NE(screen, nullptr);
    // Music off is judged by the inactive element of its source, where the effects are judged by
    // volume 0. Switching on stores 1.0, not the 0.7 of the sound switch.
    Click(screen->toggleMusic->element());
    EXPECT_EQ(record().musicVolum.Get(), 0.0f);
    EXPECT_FALSE(Music()->element()->ActiveSelf());
    Click(screen->toggleMusic->element());
    EXPECT_EQ(record().musicVolum.Get(), 1.0f);
    EXPECT_TRUE(Music()->element()->ActiveSelf());
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_TRUE(Music()->loop);
}

TEST_F(Settings, ALaunchWithTheSoundOffKeepsTheEffectsSilentFromTheFirstFrame) {
    // The -1 row pins the rule that a sound is heard above zero: a check for merely non-zero would
    // be right for 0, 0.7 and 1 but would play at -1.
    struct Case {
        float stored;
        bool heard;
    } cases[] = {{0.0f, false}, {0.7f, true}, {-1.0f, false}, {1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Stored(1, {1, 2, 3});
        DataManager& data = DataManager::Instance();
        ASSERT_TRUE(data.LoadPlayerData());
        data.playerData.soundVolum = c.stored;
        ASSERT_TRUE(data.SavePlayerData());
        // Drops the data held in memory, so the launch has to take the volume from what was just
        // saved.
        DataManager::ResetInstance();
        Launch();
        // Asked before the settings open, so the launch itself must have applied the volume and
        // not the screen.
        EXPECT_EQ(EffectHeard(), c.heard);
        UISetting* screen = OpenSettings();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->toggleSound->isOn, c.heard) << "the switch says what is heard";
        Quit();
    }
}

TEST_F(Settings, OpeningShowsTheRecordInItsLanguageAndChangesNothing) {
    Launch();
    // Set with no OnLanguageChange dispatched, so the Korean texts below must come from the screen
    // reading the record as it opens.
    record().curLanguage = Language::KR_TEST;
    record().musicVolum = 0.0f;
    record().brainPower = 75;
    const int saves = CountTraced("record-saved");
    UISetting* screen = OpenSettings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->txtTitle->GetText(), "설정") << "no language event was needed";
    EXPECT_EQ(screen->txtMusicOff->GetText(), "끄기");
    // The list position equals the language's number: KR_TEST is 6, as RU_TEST is 4 and EN is 1 in
    // the tests below.
    EXPECT_EQ(screen->dropdownLanguage->value(), 6);
    EXPECT_EQ(screen->dropdownLanguage->options.size(), 8u);
    EXPECT_FALSE(screen->toggleMusic->isOn);
    EXPECT_TRUE(screen->toggleSound->isOn);
    EXPECT_EQ(screen->txtBrainPower->GetText(), "75");
    EXPECT_EQ(CountTraced("record-saved"), saves);
    EXPECT_TRUE(sdk->events.empty()) << "showing the language is no pick";
}

TEST_F(Settings, PickingALanguageWritesItAndReTextsTheScreenAtOnce) {
    Launch();
    UISetting* screen = OpenSettings();
    ASSERT_NE(screen, nullptr);
    const int saves = CountTraced("record-saved");
    screen->dropdownLanguage->SetValue(4);
    EXPECT_EQ(record().curLanguage.Get(), Language::RU_TEST);
    EXPECT_EQ(sdk->events, std::vector<std::string>{"Language RU_TEST"});
    EXPECT_EQ(CountTraced("record-saved"), saves + 1);
    EXPECT_EQ(screen->txtTitle->GetText(), "НАСТРОЙКИ");
    EXPECT_EQ(screen->txtSoundOff->GetText(), "ВЫКЛ");
    EXPECT_EQ(screen->dropdownLanguage->options[0], "简体中文");
    EXPECT_EQ(screen->dropdownLanguage->options[4], "Русский");
    auto* caption = screen->element()->Find("BG/dropdownLanguage/Label")->GetComponent<Text>();
    EXPECT_EQ(caption->GetText(), "Русский");

    screen->dropdownLanguage->SetValue(4);
    EXPECT_EQ(sdk->events.size(), 1u) << "the language already chosen is no pick";
}

TEST_F(Settings, AReopenedScreenHearsEachPickOnceAndAHiddenOneFollowsTheLanguage) {
    Launch();
    UISetting* screen = OpenSettings();
    ASSERT_NE(screen, nullptr);
    Click(screen->btnClose->element());
    Seconds(0.5f);
    EXPECT_FALSE(ui->GetUIActive("UISetting")) << "hidden, not destroyed";
    EXPECT_TRUE(ui->GetUIIsOpened("UISetting"));
    // Written and dispatched by hand while the screen is hidden, so its title changes only if it
    // still listens.
    record().curLanguage = Language::CN;
    EventManager::DispatchEvent(EventName::OnLanguageChange);
    EXPECT_EQ(screen->txtTitle->GetText(), "设置");

    ASSERT_EQ(OpenSettings(), screen);
    screen->dropdownLanguage->SetValue(1);
    // The whole list is compared, so a second listener added by reopening would show up as a
    // doubled event, and the dispatched change to CN must have left none.
    EXPECT_EQ(sdk->events, std::vector<std::string>{"Language EN"});
    EXPECT_EQ(screen->txtTitle->GetText(), "SETTINGS");
}

TEST_F(Settings, ATapBesideThePanelFoldsAnOpenListFirstThenCloses) {
    Launch();
    UISetting* screen = OpenSettings();
    ASSERT_NE(screen, nullptr);
    Click(screen->dropdownLanguage->element());
    ASSERT_TRUE(screen->dropdownLanguage->IsExpanded());
    Element* mask = screen->element()->Find("imgMask");
    // The same mask answers both taps: with the list open it folds the list and leaves the screen,
    // and with the list folded it closes the screen.
    Click(mask);
    EXPECT_FALSE(screen->dropdownLanguage->IsExpanded());
    EXPECT_TRUE(ui->GetUIActive("UISetting"));
    Click(mask);
    Seconds(0.5f);
    EXPECT_FALSE(ui->GetUIActive("UISetting"));
}

// The banner lies below the HUD's bottom buttons; the open language list must end above
// it, each entry whole and the one a tap on it finds.
TEST_F(Settings, EveryEntryOfTheOpenLanguageListLiesAboveTheBannerAndTakesATap) {
    Launch();
    // The game's own HUD layout (the fixture's folder has a plain stand-in of it).
    std::string text, error;
    Json::Value doc;
    ASSERT_TRUE(Files::ReadFile(std::string(TW_SOURCE_DIR) + "/assets/Prefabs/UI/UIMain.json",
                                &text, &error))
        << error;
    ASSERT_TRUE(Layouts::Parse(text, &doc, &error)) << error;
    // Only its geometry is needed: the HUD's own components are not registered here.
    std::function<void(Json::Value&)> bare = [&bare](Json::Value& node) {
        node.removeMember("components");
        if (node.isMember("children")) {
            for (Json::Value& child : node["children"]) {
                bare(child);
            }
        }
    };
    bare(doc["root"]);
    const std::shared_ptr<Element> hud = Layouts::Build(doc, "Prefabs/UI/UIMain", &error);
    ASSERT_NE(hud, nullptr) << error;
    const Element* bottom = hud->Find("BG/Bottom");
    ASSERT_NE(bottom, nullptr);
    // The lower edge of the HUD's bottom part, with y growing upwards and the pivot in the middle:
    // a centre at 100 and a height of 80 would give 60.
    const float bannerTop = bottom->Position().y - bottom->Size().y / 2;

    UISetting* screen = OpenSettings();
    ASSERT_NE(screen, nullptr);
    Seconds(1);  // the opening animation is over
    Click(screen->dropdownLanguage->element());
    Element* list = screen->dropdownLanguage->List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ChildCount(), 8u);
    for (size_t i = 0; i < list->ChildCount(); ++i) {
        Element* item = list->Child(i);
        // Local points are measured from the pivot, so its share of the height lies below zero: a
        // height of 60 with pivot 0.25 runs from -15 to 45.
        const Vec2 low = item->LocalToWorld({0, -item->Size().y * item->Pivot().y});
        const Vec2 high = item->LocalToWorld({0, item->Size().y * (1 - item->Pivot().y)});
        EXPECT_GE(low.y, bannerTop) << screen->dropdownLanguage->options[i] << " under the banner";
        EXPECT_LE(high.y, 960) << screen->dropdownLanguage->options[i] << " off the screen";
        const Vec3 centre = item->Position();
        // The ray may hit a child of the entry, so the climb through the parents ends at the entry
        // if it was hit and at null if something else covers it.
        const Element* hit = engine.events().Raycast({centre.x, centre.y});
        while (hit && hit != item) {
            hit = hit->Parent();
        }
        EXPECT_EQ(hit, item) << screen->dropdownLanguage->options[i] << " takes no tap";
    }
}

TEST_F(Settings, TheStoreOpensFromTheBrainPowerAndAPurchaseThereShowsHereAtOnce) {
    Launch();
    UISetting* screen = OpenSettings();
    ASSERT_NE(screen, nullptr);
    Click(screen->btnAddBrainPower->element());
    Frames(1);
    auto* shop = dynamic_cast<UIShop*>(ui->GetUI("UIShop"));
    ASSERT_NE(shop, nullptr);
    // Child 0 of the grid is the VIP button, so child 1 is the 250 pack; the balance goes from 0
    // to 250 on the settings screen, which is not reopened.
    Click(shop->trsGrid->Child(1)->Find("btnBuy"));
    Confirm(0);
    EXPECT_EQ(screen->txtBrainPower->GetText(), "250");
}

}  // namespace
}  // namespace tw::test

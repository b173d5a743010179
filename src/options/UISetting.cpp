/*
 * The screen keeps its state in the player record: opening copies the record into the controls,
 * and each control writes its change back and saves. Language changes take a longer way: Change
 * stores the pick and dispatches OnLanguageChange, and this screen's own listener then re-texts
 * the labels and the drop-down. An option's index doubles as its Language value, so the option
 * list, the names and the enum must keep the same order.
 */
#include "options/UISetting.h"

#include <spdlog/spdlog.h>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LanguageTable.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "options/PricingTable.h"
#include "sdk/OrvenaApp.h"
#include "sdk/OrvenaTypes.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

namespace {

// Bounds the name table, the record's language and the player's pick. kLanguageTextIds in the
// header has its own size of 8, which must stay equal to this.
constexpr int kLanguageCount = 8;
/// Effects volume the sound switch stores when turned on; music is stored as 1.
constexpr float kSoundOnVolume = 0.7f;

PlayerData& Record() {
    return DataManager::Instance().playerData;
}

void SetText(Text* text, double id) {
    text->SetText(Tool::GetLanguageStr(id));
}

}  // namespace

// The name is used as the value of the language analytics event. The range check comes before the
// lookup, so -1 or 8 gives an empty string instead of reading outside the table.
std::string UISetting::LanguageMemberName(int language) {
    static const char* const kNames[kLanguageCount] = {"CN",      "EN",      "TW",      "VN_TEST",
                                                       "RU_TEST", "ES_TEST", "KR_TEST", "ID"};
    return language >= 0 && language < kLanguageCount ? kNames[language] : "";
}

void UISetting::OnOpenUI() {
    UpdateDropDownItem();
    // The labels follow the record's language on every opening, not only after a pick.
    SetLabels();
    ShowBrainPower();
    // Without notification: showing the record's state changes nothing.
    toggleSound->SetIsOnWithoutNotify(Record().soundVolum > 0);
    toggleMusic->SetIsOnWithoutNotify(Record().musicVolum > 0);
}

void UISetting::Wire() {
    Listen(btnClose->onClick, [this] { DoCloseUI(); });
    // A tap beside the panel first folds an open drop-down; it takes a second tap to close the
    // screen.
    Listen(btnMask->onClick, [this] {
        if (dropdownLanguage->IsExpanded()) {
            dropdownLanguage->Hide();
        } else {
            DoCloseUI();
        }
    });
    Listen(btnPanel->onClick, [this] { dropdownLanguage->Hide(); });
    Listen(btnAddBrainPower->onClick, [] {
        if (UIManager* manager = UIManager::Instance()) {
            manager->OpenUI(std::string(UIName::UIShop), true);
        }
    });
    Listen(toggleSound->onValueChanged, [this](bool on) { SetSound(on); });
    Listen(toggleMusic->onValueChanged, [this](bool on) { SetMusic(on); });
    // Picks count only while the screen is shown; opening it selects without a pick.
    ListenWhileActive(dropdownLanguage->onValueChanged, [this](int index) { Change(index); });
    // Unlike the two listeners around it, this one is not limited to the time the screen is shown.
    Listen(OnBus(EventName::OnLanguageChange), [this] { OnLanguageChange(); });
    // A purchase in the store opened from here shows at once.
    ListenWhileActive(OnBus(EventName::OnPlayerDataChange), [this] { ShowBrainPower(); });
}

// Turns the record's language into a valid option index. A value outside 0 to 7 falls back to
// English for display, while the record itself keeps what it holds.
int UISetting::CurrentLanguage() const {
    const int language = static_cast<int>(Record().curLanguage.Get());
    if (language < 0 || language >= kLanguageCount) {
        spdlog::warn("UISetting: the record's language {} is none of the eight; English is shown",
                     language);
        return static_cast<int>(Language::EN);
    }
    return language;
}

// Starts from an empty list, so repeated calls do not pile up names. The names come from the
// language table, so they have to be fetched again after a language change.
void UISetting::AddOptions() {
    list_tempOptions.clear();
    for (double id : kLanguageTextIds) {
        list_tempOptions.push_back(Tool::GetLanguageStr(id));
    }
}

void UISetting::UpdateDropDownItem() {
    dropdownLanguage->ClearOptions();
    AddOptions();
    dropdownLanguage->AddOptions(list_tempOptions);
    // Selected after the options are in place, and without notification, so that showing the
    // stored language does not run Change and save it again.
    dropdownLanguage->SetValueWithoutNotify(CurrentLanguage());
}

// Index 1, for example, is stored as Language 1 and reported as "EN". The record is set before the
// event goes out, because the listeners read the new language from it; an index outside the table
// changes nothing.
void UISetting::Change(int index) {
    if (index < 0 || index >= kLanguageCount) {
        spdlog::error("UISetting: language {} does not exist; the pick is ignored", index);
        return;
    }
    Record().curLanguage = static_cast<Language>(index);
    OrvenaSDK::OrvenaApp::CustomEvent(OrvenaSDK::SDKCustomEventName::Language,
                                      LanguageMemberName(index));
    DataManager::Instance().SavePlayerData();
    EventManager::DispatchEvent(EventName::OnLanguageChange);
}

void UISetting::OnLanguageChange() {
    AddOptions();
    // With an equal count the names are swapped in place; otherwise the options are rebuilt.
    if (dropdownLanguage->options.size() == list_tempOptions.size()) {
        dropdownLanguage->options = list_tempOptions;
    } else {
        dropdownLanguage->ClearOptions();
        dropdownLanguage->AddOptions(list_tempOptions);
    }
    dropdownLanguage->SetValueWithoutNotify(CurrentLanguage());
    // The selected index is often the same as before while its name has changed, so the visible
    // text is refreshed explicitly.
    dropdownLanguage->RefreshShownValue();
    SetLabels();
}

// The On and Off texts of both switches share the ids 263 and 264.
void UISetting::SetLabels() {
    SetText(txtTitle.get(), 259);
    SetText(txtMusic.get(), 260);
    SetText(txtSound.get(), 261);
    SetText(txtLanguage.get(), 262);
    SetText(txtMusicOn.get(), 263);
    SetText(txtSoundOn.get(), 263);
    SetText(txtMusicOff.get(), 264);
    SetText(txtSoundOff.get(), 264);
}

void UISetting::ShowBrainPower() {
    txtBrainPower->SetText(PricingTable::Decimal(Record().brainPower));
}

void UISetting::SetSound(bool on) {
    // The volume also serves as the switch's state: OnOpenUI shows any value above 0 as on, so 0.7
    // reads as on and 0 as off. It is stored and saved even when there is no audio service.
    Record().soundVolum = on ? kSoundOnVolume : 0.0f;
    if (AudioManager* audio = AudioManager::Instance()) {
        on ? audio->OpenAllAudio() : audio->CloseAllAudio();
    }
    DataManager::Instance().SavePlayerData();
}

void UISetting::SetMusic(bool on) {
    Record().musicVolum = on ? 1.0f : 0.0f;
    if (AudioManager* audio = AudioManager::Instance()) {
        // Music is started or stopped here, where the sound switch opens or closes all audio.
        on ? audio->PlayBGM() : audio->StopBGM();
    }
    DataManager::Instance().SavePlayerData();
}

}  // namespace tw

#pragma once
// The settings screen "UISetting": brain power with a way to the store, the
// sound-effect and music switches and the language drop-down. A switch acts on
// the audio service at once and is written to the record at once; a language
// pick is written and re-texts every open screen (OnLanguageChange). Closing
// hides the screen; the next opening shows it again with the record's state.

#include <string>
#include <vector>

#include "engine/Controls.h"
#include "engine/Text.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UISetting : public UIBase {
public:
    TW_COMPONENT(UISetting)

    /// The language-table ids of the drop-down's options, in Language order (CN, EN, TW,
    /// VN_TEST, RU_TEST, ES_TEST, KR_TEST, ID).
    static constexpr double kLanguageTextIds[8] = {255, 257, 256, 339, 340, 341, 258, 342};
    /// The member name of a Language value ("CN", "VN_TEST"), "" outside the enum.
    static std::string LanguageMemberName(int language);

    Part<Text> txtTitle{this, "BG/bgTitle/txtTitle"};
    Part<Button> btnClose{this, "BG/btnClose"};
    Part<Text> txtBrainPower{this, "BG/bgBrainPower/txtBrainPower"};
    Part<Button> btnAddBrainPower{this, "BG/bgBrainPower/btnAddBrainPower"};
    Part<Text> txtSound{this, "BG/txtSound"};
    Part<Text> txtMusic{this, "BG/txtMusic"};
    Part<Text> txtLanguage{this, "BG/txtLanguage"};
    Part<Toggle> toggleSound{this, "BG/toggleSound"};
    Part<Text> txtSoundOn{this, "BG/toggleSound/On/txtSoundOn"};
    Part<Text> txtSoundOff{this, "BG/toggleSound/Off/txtSoundOff"};
    Part<Toggle> toggleMusic{this, "BG/toggleMusic"};
    Part<Text> txtMusicOn{this, "BG/toggleMusic/On/txtMusicOn"};
    Part<Text> txtMusicOff{this, "BG/toggleMusic/Off/txtMusicOff"};
    Part<Dropdown> dropdownLanguage{this, "BG/dropdownLanguage"};
    /// The dimmed backdrop around the panel and the panel itself (both optional): a tap
    /// beside the panel closes the screen, and a tap on either folds an open drop-down.
    Part<Button> btnMask{this, "imgMask"};
    Part<Button> btnPanel{this, "BG"};
    /// The language names now offered, in the current language.
    std::vector<std::string> list_tempOptions;

    /// Fills list_tempOptions with the eight language names.
    void AddOptions();
    /// Rebuilds the drop-down's options and selects the record's language (no pick).
    void UpdateDropDownItem();
    /// The player picked language index.
    void Change(int index);
    /// Re-labels the screen and the drop-down in the current language.
    void OnLanguageChange();

    void OnOpenUI() override;
    void Wire() override;

private:
    void SetLabels();
    void ShowBrainPower();
    void SetSound(bool on);
    void SetMusic(bool on);
    int CurrentLanguage() const;
};

}  // namespace tw

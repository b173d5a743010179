#pragma once
// The settings screen "UISetting": brain power with a way to the store, the
// sound-effect and music switches and the language drop-down. A switch acts on
// the audio service at once and is written to the record at once; a language
// pick is written and re-texts every open screen (OnLanguageChange). Closing
// hides the screen; the next opening shows it again with the record's state.

#include <string>
#include <vector>

#include "spine/UIBase.h"

namespace tw {

class Button;
class Dropdown;
class Text;
class Toggle;

class UISetting : public UIBase {
public:
    TW_COMPONENT(UISetting)

    /// The language-table ids of the drop-down's options, in Language order (CN, EN, TW,
    /// VN_TEST, RU_TEST, ES_TEST, KR_TEST, ID).
    static constexpr double kLanguageTextIds[8] = {255, 257, 256, 339, 340, 341, 258, 342};
    /// The member name of a Language value ("CN", "VN_TEST"), "" outside the enum.
    static std::string LanguageMemberName(int language);

    Text* txtTitle = nullptr;
    Button* btnClose = nullptr;
    Text* txtBrainPower = nullptr;
    Button* btnAddBrainPower = nullptr;
    Text* txtSound = nullptr;
    Text* txtMusic = nullptr;
    Text* txtLanguage = nullptr;
    Toggle* toggleSound = nullptr;
    Text* txtSoundOn = nullptr;
    Text* txtSoundOff = nullptr;
    Toggle* toggleMusic = nullptr;
    Text* txtMusicOn = nullptr;
    Text* txtMusicOff = nullptr;
    Dropdown* dropdownLanguage = nullptr;
    /// The dimmed backdrop around the panel and the panel itself (both optional): a tap
    /// beside the panel closes the screen, and a tap on either folds an open drop-down.
    Button* btnMask = nullptr;
    Button* btnPanel = nullptr;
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

    void OnCreateUI() override;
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

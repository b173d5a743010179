#pragma once
// The title screen "UIHome" (first version): the game's name and the start
// button that takes the player into the right play position under the HUD; it
// names the server account after the attribution id. Settings and login come
// with the full screen.

#include "core/UIBase.h"

namespace tw {

class Button;
class Text;

class UIHome : public UIBase {
public:
    TW_COMPONENT(UIHome)

    Button* btnStart = nullptr;
    Text* txtStart = nullptr;
    Text* txtLogo = nullptr;

    /// What the start button does.
    void StartGame();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Start() override;
    void OnCloseUI() override;
    void OnDestroy() override;
    /// The attribution answer names the account when it has no name yet.
    void FillCredentials();

private:
    void SetTexts();
};

}  // namespace tw

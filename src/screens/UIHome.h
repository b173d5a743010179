#pragma once
// The title screen "UIHome" (first version): the game's name and the start
// button that takes the player into the right play position under the HUD; it
// names the server account after the attribution id, and the first time it
// appears in a run it logs in through the SDK and starts the server chain.
// Settings come with the full screen.

#include <string>

#include "engine/Controls.h"
#include "engine/Fields.h"
#include "engine/Text.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UIHome : public UIBase {
public:
    TW_COMPONENT(UIHome)

    Part<Button> btnSetting{this, "Bg/btnSetting"};
    Part<Button> btnStart{this, "Bg/btnStart"};
    Part<Text> txtStart{this, "Bg/btnStart/txtStart"};
    Part<Text> txtLogo{this, "Bg/txtLogo"};

    /// What the start button does.
    void StartGame();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;

    /// SDK login: guest or account by the stored preference "guest"; the user id that
    /// comes back names the server account and starts the server chain.
    void SdkLogin();
    /// A user id from the SDK (once per run).
    static void InitLogin(const std::string& uid, ComponentRef<UIHome> screen);
    /// Starts the controller's server chain with the record's account; on success the
    /// screen (if it is still there) sets its texts and enables its start button.
    static void Login(ComponentRef<UIHome> screen);

private:
    void SetTexts();
};

}  // namespace tw

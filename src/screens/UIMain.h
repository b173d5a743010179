#pragma once
// The in-level HUD "UIMain" (first version): the position and the level's
// title above the level screen; it writes the record on every
// OnPlayerDataChange. The buttons come with the full HUD.

#include "spine/UIBase.h"

namespace tw {

class Text;

class UIMain : public UIBase {
public:
    TW_COMPONENT(UIMain)

    Text* txtLevel = nullptr;
    Text* txtLevelName = nullptr;

    void OnLanguegeChange();
    void OnPlayerDataChange();
    /// The attribution answer names the account when it has no name yet.
    void FillCredentials();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace tw

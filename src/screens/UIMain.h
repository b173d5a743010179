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

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;
};

}  // namespace tw

#pragma once
// The gender dialog "UIGender", shown at start-up while the record has no
// gender. The choice selects the level order; confirming stores it, writes the
// record, reports "Gender" and builds the order, then the dialog goes away.

#include <cstdint>

#include "engine/Controls.h"
#include "engine/Text.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UIGender : public UIBase {
public:
    TW_COMPONENT(UIGender)

    Part<Text> txtTitle{this, "txtTitle"};
    Part<Toggle> toggleFemale{this, "toggleFemale"};
    Part<Text> txtFemale{this, "toggleFemale/txtFemale"};
    Part<Toggle> toggleMale{this, "toggleMale"};
    Part<Text> txtMale{this, "toggleMale/txtMale"};
    Part<Button> btnConfirm{this, "btnConfirm"};
    Part<Text> txtConfirm{this, "btnConfirm/txtConfirm"};
    /// 0 until chosen; 1 male, 2 female.
    int32_t gender = 0;

    /// What the confirm button does.
    void Confirm();

    void OnOpenUI() override;
    void Wire() override;
};

}  // namespace tw

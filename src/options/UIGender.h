#pragma once
// The gender dialog "UIGender", shown at start-up while the record has no
// gender. The choice selects the level order; confirming stores it, writes the
// record, reports "Gender" and builds the order, then the dialog goes away.

#include <cstdint>

#include "spine/UIBase.h"

namespace tw {

class Button;
class Text;
class Toggle;

class UIGender : public UIBase {
public:
    TW_COMPONENT(UIGender)

    Text* txtTitle = nullptr;
    Toggle* toggleFemale = nullptr;
    Text* txtFemale = nullptr;
    Toggle* toggleMale = nullptr;
    Text* txtMale = nullptr;
    Button* btnConfirm = nullptr;
    Text* txtConfirm = nullptr;
    /// 0 until chosen; 1 male, 2 female.
    int32_t gender = 0;

    /// What the confirm button does.
    void Confirm();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;
};

}  // namespace tw

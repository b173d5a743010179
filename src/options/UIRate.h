#pragma once
// The rating dialog "UIRate": one to five stars; four or five stars ask the
// store for its review prompt once per installation.

#include <cstdint>
#include <vector>

#include "spine/UIBase.h"

namespace tw {

class Button;
class Image;
class Text;

class UIRate : public UIBase {
public:
    TW_COMPONENT(UIRate)

    Text* txtTitle = nullptr;
    Text* txtTips = nullptr;
    Element* trsBtnStarsGrid = nullptr;
    Button* btnOk = nullptr;
    Text* txtOk = nullptr;
    std::vector<Button*> btnStars;
    std::vector<Image*> imgStars;
    /// Stars chosen, 0 to the number of stars.
    int32_t num = 0;

    /// Lights the first index stars.
    void GetStars(int index);
    /// What the confirm button does.
    void Confirm();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;
};

}  // namespace tw

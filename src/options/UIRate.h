#pragma once
// The rating dialog "UIRate": one to five stars; four or five stars ask the
// store for its review prompt once per installation.

#include <cstdint>
#include <vector>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class Image;

class UIRate : public UIBase {
public:
    TW_COMPONENT(UIRate)

    Part<Text> txtTitle{this, "BG/bgTitle/txtTitle"};
    Part<Text> txtTips{this, "BG/txtTips"};
    Part<Element> trsBtnStarsGrid{this, "BG/trsBtnStarsGrid"};
    Part<Button> btnOk{this, "BG/btnOk"};
    Part<Text> txtOk{this, "BG/btnOk/txtOk"};
    /// The stars, in order; each one's first child is its lit picture.
    PartList<Button> btnStars{this, "BG/trsBtnStarsGrid"};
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

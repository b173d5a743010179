#pragma once
// The hint screen "UILevelTips": the hint of the open level after the player
// paid for it in the HUD or watched an advertisement for it. A hint is a text
// or a row of pictures, as the level table says. The screen also offers 50
// brain power for a rewarded advertisement. Opened as a pop-up and reused;
// levels 97 to 100 never open it (they show their own hint).
//
// Picture hints are looked up under the row's hint id; a row without one of
// its own (hint id 0) finds its pictures under its level number first, which
// is where a level registers them.

#include <vector>

#include "data/LevelTables.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UILevelTips : public UIBase {
public:
    TW_COMPONENT(UILevelTips)

    Part<Text> txtTitle{this, "BG/bgTitle/txtTitle"};
    Part<Button> btnClose{this, "BG/btnClose"};
    Part<Text> txtTips{this, "BG/txtTips"};
    Part<Element> trsImgGrid{this, "BG/trsImgGrid"};
    /// Template of one picture (hidden).
    Part<Image> imgTips{this, "BG/trsImgGrid/imgTips"};
    Part<Button> btnAd{this, "BG/btnAd"};
    Part<Image> imgBrain{this, "BG/btnAd/imgBrain"};
    Part<Text> txtAd{this, "BG/btnAd/txtAd"};

    /// Row of the level being hinted.
    Class_AllLevelConfig classLevelConfig;
    /// The picture elements made for the current hint.
    std::vector<ElementRef> imgTipsList;
    /// Brain power this screen's advertisement gives.
    double brain = 50;
    /// Play position whose hint was last reported to analytics.
    double lastlevel = 0;

    /// The pictures of a picture hint (sprite references), in order; empty when the level
    /// has registered none (yet).
    static std::vector<std::string> PicturesFor(const Class_AllLevelConfig& row);
    /// Whether PicturesFor would find any (without copying them).
    static bool HasPictures(const Class_AllLevelConfig& row);

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;

private:
    void ClearPictures();
    /// Sizes the grid's cells so that `count` pictures fit the grid's area.
    void FitGrid(size_t count);

    Vec2 largestCell_{0, 0};
    Vec2 pictureCell_{100, 100};
};

}  // namespace tw

#pragma once
// Level selection "UIStageList": the positions of the level order in pages of
// six buttons. Unlocked positions can be picked (which may first show an
// interstitial), locked ones show a lock and cannot be pressed, and the
// position being played is marked. The screen opens on the page of the
// highest unlocked position and turns pages left and right. Opened as a
// pop-up from the HUD and from the title screen when every position is
// unlocked.
//
// The pages are cut from the order once per screen. The screen follows brain
// power and the language whenever it is shown (and sets both again each time
// it opens), however often it has been hidden and shown. A position past the
// end of the order opens on the last page.

#include <utility>
#include <vector>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "spine/ScreenPart.h"
#include "spine/UIBase.h"

namespace tw {

class UIStageList : public UIBase {
public:
    TW_COMPONENT(UIStageList)

    Part<Button> btnHome{this, "Bg/Top/btnHome"};
    Part<Button> btnReturn{this, "Bg/Top/btnReturn"};
    Part<Text> txtBrainpower{this, "Bg/Top/bgBrainpower/txtBrainpower"};
    Part<Button> btnBrainpower{this, "Bg/Top/bgBrainpower/btnBrainpower"};
    /// The heading.
    Part<Text> txtLevel{this, "Bg/Top/txtLevel"};
    Part<Element> trsStageListGrid{this, "Bg/Center/trsStageListGrid"};
    /// Template of a level button (slot 0).
    Part<Button> btnLevel{this, "Bg/Center/trsStageListGrid/btnLevel"};
    Part<Button> btnTurnLeft{this, "Bg/Bottom/btnTurnLeft"};
    Part<Button> btnTurnRight{this, "Bg/Bottom/btnTurnRight"};
    /// "PAGE/PAGES" under the grid.
    Part<Text> txtPage{this, "Bg/Bottom/txtPage"};

    /// The six slots: button, its "txtLevel", its "imgLock", its "imgCurrent" marker.
    std::vector<Button*> btnLevels;
    std::vector<Text*> txtLevels;
    std::vector<Element*> goLocked;
    std::vector<Element*> goCurrent;
    /// The order cut into pages of (position, level number).
    std::vector<std::vector<std::pair<double, double>>> classLevelConfigs;
    int32_t levelListMaxCount = 6;
    /// Page shown.
    int32_t curIndex = 0;

    /// Shows page curIndex.
    void RefrenshLevelList();
    /// Picks a position: maybe an interstitial, then the level; the list hides.
    void Pick(double position);
    /// A tap on a locked slot: its lock shakes with the lock's sound, and nothing opens.
    void ShowLocked(size_t slot);

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Wire() override;

private:
    void SetTexts();
    /// The page that holds position (the last page for one past the end).
    int32_t PageOf(double position) const;
    Routine ShakeLock(Element* lock);

    /// The position each slot shows (0: none).
    std::vector<double> slotPositions_;
};

}  // namespace tw

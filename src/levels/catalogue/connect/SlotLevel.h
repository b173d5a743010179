#pragma once
// Result-slot boards (levels 98 and 100, "What will be the result?"): three
// rows each end in an empty slot, and three pictures wait in a tray below.
// The player drags each picture (a drag item, 150 above the finger) into the
// slot of the row it is the result of.
//
// A picture let go within 50 of a slot (the first in list order) takes that
// slot's place and is recorded there (a picture already recorded is recorded
// anew); let go anywhere else it goes home, and what was recorded for it
// stays. Once three pictures are recorded the board is judged at (0, -300):
// picture 0 in slot 1, picture 1 in slot 0 and picture 2 in slot 2 wins;
// anything else (two pictures in one slot too) is a wrong move, every picture
// goes home and nothing is recorded any more.
//
// The hint (the HUD's Tips, through the level's own bus event) shows pictures
// of the answer that the layout puts over the board, under a veil that hides
// them again when tapped.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/Controls.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class SlotLevel : public Level {
public:
    static constexpr float kReach = 50;

    explicit SlotLevel(std::string_view tipsEvent) : tipsEvent_(tipsEvent) {}

    PartList<ItemDrags> Item{this, "Content/Items", 3};
    /// The slots; they share the pictures' frame of reference (both containers at the
    /// same place), so a picture takes a slot's local position.
    PartList<Element> putInItem{this, "Content/Slots", 3};
    /// Picture id → the slot it was last let go on.
    std::map<int32_t, int32_t> list_PutInIndex;
    /// The pictures' local positions when the screen opened.
    std::vector<Vec3> list_InitItemPos;
    Part<Button> TipsPanel{this, "BtnTipsPanel"};
    PartList<Element> list_ImgTips{this, "BtnTipsPanel/ImgTips"};
    /// The last drop landed in a slot.
    bool isPutIn = false;

    /// Picture id → slot: the answer.
    static const std::map<int32_t, int32_t>& Answer();

    void OpenTipsPanel();

    void OnOpenUI() override;
    void Wire() override;

private:
    void OnBiginDrag(int32_t id);
    void OnEndDrag(int32_t id, Vec3 position);
    void ShowTips(bool shown);

    std::string_view tipsEvent_;
};

}  // namespace tw

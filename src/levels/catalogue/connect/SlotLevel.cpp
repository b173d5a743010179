/*
 * Records the slot each dragged picture is dropped on and judges the board once as many pictures
 * are recorded as the answer has. OnOpenUI connects the drags and notes the starting positions,
 * which OnEndDrag uses to send the pictures back after a wrong board. The hint only switches
 * pictures and a veil on and off and leaves the records alone.
 */
#include "levels/catalogue/connect/SlotLevel.h"

#include "data/EventManager.h"
#include "engine/Element.h"

namespace tw {

const std::map<int32_t, int32_t>& SlotLevel::Answer() {
    static const std::map<int32_t, int32_t> answer = {{0, 1}, {1, 0}, {2, 2}};
    return answer;
}

void SlotLevel::OnOpenUI() {
    list_PutInIndex.clear();
    list_InitItemPos.clear();
    for (size_t i = 0; i < Item.size(); ++i) {
        ItemDrags* picture = Item[i];
        if (!picture) {
            continue;
        }
        // The id is the picture's index in Item and also its key in Answer(), so the list order
        // decides what is correct.
        picture->SetData(
            static_cast<int32_t>(i), [this](int32_t id) { OnBiginDrag(id); },
            [this](int32_t id, Vec3 at) { OnEndDrag(id, at); });
        list_InitItemPos.push_back(picture->element()->LocalPosition());
    }
}

void SlotLevel::Wire() {
    ShowTips(false);
    Listen(OnBus(tipsEvent_), [this] { OpenTipsPanel(); });
    Listen(TipsPanel->onClick, [this] { ShowTips(false); });
}

void SlotLevel::OpenTipsPanel() {
    ShowTips(true);
}

void SlotLevel::ShowTips(bool shown) {
    for (size_t i = 0; i < list_ImgTips.size(); ++i) {
        if (Element* picture = list_ImgTips[i]) {
            picture->SetActive(shown);
        }
    }
    TipsPanel.element()->SetActive(shown);
}

void SlotLevel::OnBiginDrag(int32_t id) {
    isPutIn = false;
    if (ItemDrags* picture = Item[static_cast<size_t>(id)]) {
        picture->element()->SetAsLastSibling();
    }
}

void SlotLevel::OnEndDrag(int32_t id, Vec3 position) {
    ItemDrags* picture = Item[static_cast<size_t>(id)];
    if (!picture) {
        return;
    }
    isPutIn = false;
    for (size_t j = 0; j < putInItem.size(); ++j) {
        Element* slot = putInItem[j];
        if (slot && Within(position, slot->Position(), kReach)) {
            // Writing by id replaces the picture's earlier slot, so the map's size counts
            // pictures, not drops: moving picture 0 twice still leaves one entry.
            list_PutInIndex[id] = static_cast<int32_t>(j);
            isPutIn = true;
            SnapLocal(picture->element(), slot);
            break;
        }
    }
    if (!isPutIn) {
        picture->InitPos();
    }
    if (list_PutInIndex.size() < Answer().size()) {
        return;
    }
    // Map equality compares both ids and slots: 0 in 1, 1 in 0 and 2 in 2 wins, while 0 in 0, 1 in
    // 1 and 2 in 2 is a miss.
    if (list_PutInIndex == Answer()) {
        Solve({0, -300, 0});
        return;
    }
    Miss({0, -300, 0});
    for (size_t i = 0; i < Item.size() && i < list_InitItemPos.size(); ++i) {
        if (ItemDrags* each = Item[i]) {
            each->element()->SetLocalPosition(list_InitItemPos[i]);
        }
    }
    list_PutInIndex.clear();
}

TW_LEVEL_UNIT(SlotLevel) {
    // The family's base: the boards register themselves (UILevel98, UILevel100).
}

}  // namespace tw

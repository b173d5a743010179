// Level 10, "Drag the items to the right box.": a man sits up in bed in his
// T-shirt, his jeans under the blanket with the waistband showing; a radio
// stands on the bedside table, a ball and a coconut lie on the floor. Five
// boxes at the bottom each show the picture of one thing. Every item, the
// T-shirt and the jeans included, goes into the box with its own picture;
// the fifth placed item, in any order, wins.
//
// Taking a thing changes the scene while it is away: the radio and the coconut
// leave their shadows behind; without the T-shirt his left arm covers his
// chest, and pulling out the jeans throws the blanket back and his right hand
// covers his lap, both with an alarmed face. A drop on the wrong box (or
// anywhere else) is a wrong move: the item goes home and the scene takes back
// what taking it changed. His face stays alarmed while the other garment is
// away, placed or still held by another finger.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel10 final : public Level {
public:
    TW_COMPONENT(UILevel10)

    Part<Image> imgBlanket{this, "imgBlanket"};
    Part<Image> imgFace{this, "ImgBody/imgFace"};
    Part<Element> imgArmLeftOcclude{this, "ImgBody/imgArmLeftOcclude"};
    Part<Element> imgArmLeft{this, "ImgBody/imgArmLeft"};
    Part<ItemDrags> imgClothes1{this, "imgClothes1"};
    Part<ItemDrags> imgClothes2{this, "imgClothes2"};
    Part<Element> imgArmRightOcclude{this, "imgArmRightOcclude"};
    Part<Element> imgArmRight{this, "imgArmRight"};
    Part<Element> imgBlanketFold{this, "imgBlanketFold"};
    PartList<Element> trsItemPropGrid{this, "trsItemPropGrid"};
    Part<ItemDrags> imgBall{this, "imgBall"};
    Part<ItemDrags> imgRadio{this, "imgRadio"};
    Part<ItemDrags> imgCoconut{this, "imgCoconut"};
    Part<Element> imgRadioShadow{this, "imgRadioShadow"};
    Part<Element> imgCoconutShadow{this, "imgCoconutShadow"};

    static constexpr int32_t kRadio = 0, kClothes1 = 1, kBall = 2, kClothes2 = 3, kCoconut = 4;
    static constexpr int32_t kItems = 5;

    std::array<ItemDrags*, kItems> itemDrags{};
    /// The box picture of each id (the first child of each child of the box grid).
    std::vector<Image*> imgTargets;
    std::vector<int32_t> itemIds;
    int32_t collectCount = 0;
    /// Items between the begin and the end of their drag.
    std::array<bool, kItems> held{};

    void OnCreateUI() override {
        for (size_t i = 0; i < trsItemPropGrid.size(); ++i) {
            Element* box = trsItemPropGrid[i];
            Image* picture = box->ChildCount() > 0 ? box->Child(0)->GetComponent<Image>() : nullptr;
            if (!picture) {
                spdlog::error("{}: box {} ({}) has no picture as its first child; drops there miss",
                              Name(), i, box->Name());
            }
            imgTargets.push_back(picture);
        }
        if (imgTargets.size() < kItems) {
            spdlog::error("{}: {} boxes for {} items; the items without a box cannot be placed",
                          Name(), imgTargets.size(), kItems);
        }
        itemDrags = {imgRadio.get(), imgClothes1.get(), imgBall.get(), imgClothes2.get(),
                     imgCoconut.get()};
    }

    void OnOpenUI() override {
        for (int32_t id = 0; id < kItems; ++id) {
            itemDrags[id]->SetData(
                id, [this](int32_t taken) { OnTake(taken); },
                [this](int32_t dropped, Vec3 at) { OnDrop(dropped, at); });
        }
    }

private:
    bool Placed(int32_t id) const {
        return std::find(itemIds.begin(), itemIds.end(), id) != itemIds.end();
    }
    /// A garment is off his body while it is placed or being dragged.
    bool Off(int32_t id) const { return Placed(id) || held[id]; }
    Image* Box(int32_t id) const {
        return static_cast<size_t>(id) < imgTargets.size() ? imgTargets[id] : nullptr;
    }

    void OnTake(int32_t id) {
        held[id] = true;
        switch (id) {
            case kRadio:
                imgRadioShadow->SetActive(false);
                break;
            case kClothes1:
                SetLevelSprite(imgFace.get(), "face2");
                imgArmLeft->SetActive(false);
                imgArmLeftOcclude->SetActive(true);
                break;
            case kClothes2:
                SetLevelSprite(imgFace.get(), "face2");
                imgArmRight->SetActive(false);
                imgArmRightOcclude->SetActive(true);
                SetLevelSprite(imgBlanket.get(), "blanket2_1");
                imgBlanketFold->SetActive(true);
                break;
            case kCoconut:
                imgCoconutShadow->SetActive(false);
                break;
            default:  // the ball changes nothing
                break;
        }
    }

    void OnDrop(int32_t id, Vec3 at) {
        ItemDrags* item = itemDrags[id];
        held[id] = false;
        Image* box = Box(id);
        if (box && Within(at, box->element()->Position(), 100)) {
            box->SetColor(Color::White());
            item->element()->SetPosition(box->element()->Position());
            item->element()->SetActive(false);
            ++collectCount;
            itemIds.push_back(id);
            if (collectCount == kItems) {
                Solve({0, -300, 0});
            }
            return;
        }
        item->InitPos();
        Miss({0, -300, 0});
        PutBack(id);
    }

    /// Takes back what taking item id changed.
    void PutBack(int32_t id) {
        switch (id) {
            case kRadio:
                imgRadioShadow->SetActive(true);
                break;
            case kClothes1:
                if (!Off(kClothes2)) {
                    SetLevelSprite(imgFace.get(), "face1");
                }
                imgArmLeft->SetActive(true);
                imgArmLeftOcclude->SetActive(false);
                break;
            case kClothes2:
                if (!Off(kClothes1)) {
                    SetLevelSprite(imgFace.get(), "face1");
                }
                imgArmRight->SetActive(true);
                imgArmRightOcclude->SetActive(false);
                SetLevelSprite(imgBlanket.get(), "blanket1");
                imgBlanketFold->SetActive(false);
                break;
            case kCoconut:
                imgCoconutShadow->SetActive(true);
                break;
            default:
                break;
        }
    }
};

TW_LEVEL(UILevel10)

}  // namespace tw

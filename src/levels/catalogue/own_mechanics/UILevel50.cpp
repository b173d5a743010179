// Level 50, "Click the graphics in order.": the board shows the seven pictures
// in an order drawn afresh each time the level is shown; the tray below holds
// one button per picture (button i is picture "tips_" + (i + 1)). The first
// press hides the board; each press counts, and the button shows its place
// in the player's order. At the seventh press the two orders are compared:
// the same order wins, any difference is a wrong marker, and the board shows
// the same order again for a new try.
//
// The drawn row is also the level's picture hint: the hint screen finds it in
// DataManager::dicImgTips under the level number, as sprite references
// ("Atlas/Level50:tips_3"), in the row's order.

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Component.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel50 final : public Level {
public:
    TW_COMPONENT(UILevel50)

    Part<Element> trsTipsGrid{this, "trsTipsGrid"};
    Part<Image> imgTips{this, "trsTipsGrid/imgTips"};
    PartList<Button> btnItemList{this, "trsBtnItemGrid"};

    static constexpr int kPictures = 7;

    /// The drawn order of the pictures 1 … 7.
    std::vector<int> imgIdList;
    /// The pictures pressed so far, in the player's order.
    std::vector<int> ClickList;
    /// Each button's "txtNum", in button order.
    std::vector<ComponentRef<Text>> txtNumList;
    /// The row's pictures made for the current showing.
    std::vector<ElementRef> shownTips;

    void OnCreateUI() override {
        imgTips.element()->SetActive(false);
        for (size_t i = 0; i < btnItemList.size(); ++i) {
            Element* button = btnItemList[i]->element();
            Element* number = button->Find("txtNum");
            Text* text = number ? number->GetComponent<Text>() : nullptr;
            if (!text) {
                spdlog::error("{}: button {} has no number text 'txtNum'", Name(), button->Name());
            }
            txtNumList.emplace_back(text);
        }
        if (btnItemList.size() != kPictures) {
            spdlog::error("{}: the tray has {} buttons for {} pictures", Name(), btnItemList.size(),
                          kPictures);
        }
    }

    void OnOpenUI() override {
        ClearAnswer();
        trsTipsGrid->SetActive(true);
        for (const ElementRef& tip : shownTips) {
            Element::Destroy(tip.get());
        }
        shownTips.clear();
        std::vector<std::string>& hint = DataManager::Instance().dicImgTips[Number()];
        hint.clear();
        imgIdList = DrawOrder();
        for (int n : imgIdList) {
            Element* tip = imgTips.element()->Clone(trsTipsGrid.element());
            if (!tip) {
                spdlog::error("{}: the picture template could not be copied", Name());
                continue;
            }
            tip->SetName("imgTips" + std::to_string(shownTips.size() + 1));
            tip->SetLocalPosition({0, 0, 0});
            tip->SetLocalScale({1, 1, 1});
            const std::string picture = "tips_" + std::to_string(n);
            SetLevelSprite(tip->GetComponent<Image>(), picture);
            tip->SetActive(true);
            shownTips.emplace_back(tip);
            hint.push_back(LevelSprite(picture).ToString());
        }
    }

    void Wire() override {
        for (size_t i = 0; i < btnItemList.size(); ++i) {
            Listen(btnItemList[i]->onClick, [this, i] { Press(i); });
        }
    }

private:
    /// A random order of 1 … 7 from the game's random source: each draw takes a
    /// uniformly chosen picture out of those left.
    static std::vector<int> DrawOrder() {
        std::vector<int> randomList;
        for (int n = 1; n <= kPictures; ++n) {
            randomList.push_back(n);
        }
        std::vector<int> order;
        Random& random = Engine::Current()->random();
        while (!randomList.empty()) {
            const int index = random.Range(0, static_cast<int>(randomList.size()));
            order.push_back(randomList[static_cast<size_t>(index)]);
            randomList.erase(randomList.begin() + index);
        }
        return order;
    }

    void Press(size_t i) {
        trsTipsGrid->SetActive(false);
        ClickList.push_back(static_cast<int>(i) + 1);
        if (Text* number = txtNumList[i].get()) {
            number->SetText(std::to_string(ClickList.size()));
            number->element()->SetActive(true);
        }
        if (ClickList.size() == imgIdList.size()) {
            Judge();
        }
    }

    void Judge() {
        if (ClickList == imgIdList) {
            Solve({0, -300, 0});
            return;
        }
        Miss({0, -300, 0});
        ClearAnswer();
        trsTipsGrid->SetActive(true);
    }

    void ClearAnswer() {
        ClickList.clear();
        for (const ComponentRef<Text>& number : txtNumList) {
            if (Text* text = number.get()) {
                text->element()->SetActive(false);
            }
        }
    }
};

TW_LEVEL(UILevel50)

}  // namespace tw

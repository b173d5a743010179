// Level 101, "What is he reading?": a man hides behind his newspaper, and three
// guesses stand below him: a woman, money and a game console. Each guess is a
// wrong move at its own picture, and stays one after the pictures have faded.
// Two fingers put on the level and spread (or pressed at all while the paper is
// at its layout scale of 1) open the paper: its width follows the fingers from
// 0.8 to 1.2 of the layout's, and once it is wider than 0.8 the pinch stops, the
// paper glides up and fades with the man and the guesses (1 s), and the enlarged
// page shows what he was reading: the game's own rating request, five stars and
// a confirm button. Each star lights itself and the ones before it. Confirming
// solves the level, marked at the button, with any number of stars; with three
// or more, and only the first time the player rates the game here or in the
// rating dialog, it also asks the store for its review prompt, sends the "rate"
// event and writes the player record.
//
// The pinch is the toolkit's (levels/toolkit/Pinch.h): the first two fingers,
// taken afresh whenever the pair changes, counted only when both came down on
// this level (not on the HUD or on a screen shown over it).

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/DataManager.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/Pinch.h"
#include "sdk/OrvenaApp.h"
#include "sdk/OrvenaTypes.h"

namespace tw {

class UILevel101 final : public Level {
public:
    TW_COMPONENT(UILevel101)

    Part<Image> imgNewsPaper{this, "imgNewsPaper"};
    Part<Image> imgPeople{this, "imgNewsPaper/imgPeople"};
    Part<Button> btnWomen{this, "btnWomen"};
    Part<Button> btnMoney{this, "btnMoney"};
    Part<Button> btnGameConsole{this, "btnGameConsole"};
    Part<Element> imgNewsPaperBig{this, "imgNewsPaperBig"};
    /// The stars, in child order; each one's first child is its lit picture.
    PartList<Button> btnStars{this, "imgNewsPaperBig/trsBtnStarsGrid"};
    Part<Button> btnOk{this, "imgNewsPaperBig/btnOk"};

    static constexpr float _minValue = 0.8f;
    static constexpr float _maxValue = 1.2f;
    static constexpr float _speed = 1;
    static constexpr float _defaultSpeed = 800;
    /// Seconds the paper takes to open.
    static constexpr float kOpen = 1;
    /// The num (stars lit + 1) from which a confirmation asks for the store's review.
    static constexpr int32_t kReviewFrom = 4;

    /// The lit picture of each star.
    std::vector<ComponentRef<Image>> imgStars;
    /// What the pinch may still open; emptied when the paper opens, which stops the pinch.
    std::vector<ElementRef> _targets;
    /// Stars lit + 1.
    int32_t num = 0;

    void OnCreateUI() override {
        for (size_t k = 0; k < btnStars.size(); ++k) {
            Element* star = btnStars[k]->element();
            Image* lit = star->ChildCount() > 0 ? star->Child(0)->GetComponent<Image>() : nullptr;
            if (!lit) {
                spdlog::warn("{}: star {} lacks its lit-star picture", Name(), star->Path());
            }
            imgStars.emplace_back(lit);
        }
    }

    void OnOpenUI() override {
        GetStars(0);
        _targets = {imgNewsPaper.element()};
    }

    void Wire() override {
        for (Button* guess : {btnWomen.get(), btnMoney.get(), btnGameConsole.get()}) {
            Listen(guess->onClick, [this, guess] { Miss(guess->element()->Position()); });
        }
        for (size_t k = 0; k < btnStars.size(); ++k) {
            Listen(btnStars[k]->onClick, [this, k] { GetStars(static_cast<int>(k) + 1); });
        }
        Listen(btnOk->onClick, [this] { Confirm(); });
    }

    void Tick(float) override {
        if (_targets.empty()) {
            return;
        }
        const auto step = pinch.Read(element());
        if (!step) {
            return;
        }
        Element* paper = _targets.front().get();
        const float x = std::clamp(paper->LocalScale().x + step->change / _defaultSpeed * _speed,
                                   _minValue, _maxValue);
        paper->SetLocalScale({x, 1, 1});
        if (x > _minValue) {
            OpenThePaper();
        }
    }

private:
    /// Star image i shows exactly when i < index.
    void GetStars(int index) {
        for (size_t i = 0; i < imgStars.size(); ++i) {
            if (Image* lit = imgStars[i].get()) {
                lit->element()->SetActive(static_cast<int>(i) < index);
            }
        }
        num = index + 1;
    }

    void OpenThePaper() {
        _targets.clear();
        Tweens::LocalMove(imgNewsPaper.element(), imgNewsPaperBig->LocalPosition(), kOpen)
            .OnComplete([this] { imgNewsPaperBig->SetActive(true); });
        for (Image* picture :
             {imgNewsPaper.get(), imgPeople.get(), btnWomen.element()->GetComponent<Image>(),
              btnMoney.element()->GetComponent<Image>(),
              btnGameConsole.element()->GetComponent<Image>()}) {
            if (picture) {
                Tweens::Fade(picture, 0, kOpen);
            }
        }
    }

    void Confirm() {
        PlayerData& record = DataManager::Instance().playerData;
        if (num >= kReviewFrom && !record.isAppReviewed) {
            record.isAppReviewed = true;
            OrvenaSDK::OrvenaApp::AppReview();
            OrvenaSDK::OrvenaApp::CustomEvent(OrvenaSDK::SDKCustomEventName::Rate, "1");
            DataManager::Instance().SavePlayerData();
        }
        Solve(btnOk->element()->Position());
    }

    PinchReader pinch{this};
};

TW_LEVEL(UILevel101)

}  // namespace tw

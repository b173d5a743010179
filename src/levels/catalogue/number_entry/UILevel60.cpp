// Level 60, "How many fish are there in the bucket?": a bucket stands by a pond
// with one fin above its water. Turning the phone over (a y acceleration of 0.4 g
// or more) tips the bucket over for good and four fish flap in the spilt water;
// only then does confirming 4 win, at the number. Before that, or with any other
// number, confirming is a wrong move there. Minus and plus set the number from 0
// to 100 and Clear sets 0. A reading that is not a number is skipped.

#include <cstdint>
#include <string>

#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "levels/catalogue/number_entry/NumberEntry.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel60 final : public Level {
public:
    TW_COMPONENT(UILevel60)

    Part<Element> imgBuckEterect{this, "imgBuckEterect"};
    Part<Element> imgFin{this, "imgBuckEterect/imgFin"};
    Part<Element> imgBucketInverted{this, "imgBucketInverted"};
    Part<Element> imgWater{this, "imgBucketInverted/imgWater"};
    Part<Element> imgFish1{this, "imgBucketInverted/imgWater/imgFish1"};
    Part<Element> imgFish2{this, "imgBucketInverted/imgWater/imgFish2"};
    Part<Element> imgFish3{this, "imgBucketInverted/imgWater/imgFish3"};
    Part<Element> imgFish4{this, "imgBucketInverted/imgWater/imgFish4"};
    Part<Button> btnAdd{this, "btnAdd"};
    Part<Button> btnReduce{this, "btnReduce"};
    Part<Text> txtNum{this, "Box/txtNum"};
    Part<Button> btnClear{this, "btnClear"};
    Part<Text> txtClear{this, "btnClear/txtClear"};
    Part<Button> btnOK{this, "btnOK"};
    Part<Text> txtOK{this, "btnOK/txtOK"};

    static constexpr int32_t kAnswer = 4;
    static constexpr int32_t kLargest = 100;
    /// Upside down, gravity pulls the phone's y axis up.
    static constexpr float kTurnedOver = 0.4f;

    int32_t num = 0;
    bool isCanPass = false;

    void OnOpenUI() override {
        num = 0;
        ShowNumber();
        imgBuckEterect->SetActive(true);
        imgBucketInverted->SetActive(false);
        SetCaptions();
        isCanPass = false;
    }

    void Wire() override {
        Listen(OnBus(EventName::OnLanguageChange), [this] { SetCaptions(); });
        Key(*this, btnAdd.get(), [this] {
            if (num < kLargest) {
                ++num;
                ShowNumber();
            }
        });
        Key(*this, btnReduce.get(), [this] {
            if (num > 0) {
                --num;
                ShowNumber();
            }
        });
        Key(*this, btnClear.get(), [this] {
            num = 0;
            ShowNumber();
        });
        Key(*this, btnOK.get(), [this] { Confirm(); });
    }

    void Tick(float) override {
        const auto reading = motion.Read(Name());
        if (reading && reading->y >= kTurnedOver && !isCanPass) {
            TipTheBucket();
            isCanPass = true;
        }
    }

    void Confirm() {
        const Vec3 at = txtNum.element()->Position();
        if (num == kAnswer && isCanPass) {
            Solve(at);
        } else {
            Miss(at);
        }
    }

private:
    void ShowNumber() { txtNum->SetText(std::to_string(num)); }

    void SetCaptions() {
        SetCaption(txtOK.get(), 322);
        SetCaption(txtClear.get(), 323);
    }

    /// The standing bucket gives way to the tipped one; the fish slide out of its mouth.
    void TipTheBucket() {
        imgBuckEterect->SetActive(false);
        imgBucketInverted->SetActive(true);
        const Part<Element>* fish[] = {&imgFish1, &imgFish2, &imgFish3, &imgFish4};
        float delay = 0;
        for (const Part<Element>* one : fish) {
            Element* e = one->element();
            const Vec3 rest = e->LocalPosition();
            e->SetLocalPosition({-330, rest.y, 0});
            e->SetLocalScale({0.3f, 0.3f, 1});
            Tweens::LocalMove(e, rest, 0.35f).SetEase(Ease::OutQuad).SetDelay(delay);
            Tweens::Scale(e, 1, 0.35f).SetEase(Ease::OutBack).SetDelay(delay);
            delay += 0.1f;
        }
    }

    MotionReader motion;
};

TW_LEVEL(UILevel60)

}  // namespace tw

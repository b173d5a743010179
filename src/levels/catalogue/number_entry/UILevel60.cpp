// Level 60, "How many fish are there in the bucket?": a bucket stands by a pond
// with one fin above its water. Turning the phone over (a y acceleration of 0.4 g
// or more) tips the bucket over for good and four fish flap in the spilt water;
// only then does confirming 4 win, at the number. Before that, or with any other
// number, confirming is a wrong move there. Minus and plus set the number from 0
// to 100 and Clear sets 0. A reading that is not a number is skipped.

#include <cstdint>
#include <string>

#include "engine/Element.h"
#include "engine/Tween.h"
#include "levels/toolkit/AnswerLevel.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/MotionReader.h"

namespace tw {

class UILevel60 final : public CountLevel {
public:
    TW_COMPONENT(UILevel60)
    UILevel60()
        : CountLevel("4",
                     {.box = "Box/txtNum",
                      .ok = "btnOK",
                      .clear = "btnClear",
                      .add = "btnAdd",
                      .reduce = "btnReduce"},
                     kLargest, ScreenOptions{}) {}

    Part<Element> imgBuckEterect{this, "imgBuckEterect"};
    Part<Element> imgFin{this, "imgBuckEterect/imgFin"};
    Part<Element> imgBucketInverted{this, "imgBucketInverted"};
    Part<Element> imgWater{this, "imgBucketInverted/imgWater"};
    Part<Element> imgFish1{this, "imgBucketInverted/imgWater/imgFish1"};
    Part<Element> imgFish2{this, "imgBucketInverted/imgWater/imgFish2"};
    Part<Element> imgFish3{this, "imgBucketInverted/imgWater/imgFish3"};
    Part<Element> imgFish4{this, "imgBucketInverted/imgWater/imgFish4"};

    static constexpr uint64_t kLargest = 100;
    /// Upside down, gravity pulls the phone's y axis up.
    static constexpr float kTurnedOver = 0.4f;

    bool isCanPass = false;

    void OnOpenUI() override {
        num().Set("0");
        imgBuckEterect->SetActive(true);
        imgBucketInverted->SetActive(false);
        isCanPass = false;
    }

    void Tick(float) override {
        const auto reading = motion.Read();
        if (reading && reading->y >= kTurnedOver && !isCanPass) {
            TipTheBucket();
            isCanPass = true;
        }
    }

private:
    /// Four counts only once the bucket was turned over; the mark shows at the number.
    bool Ready() const override { return isCanPass; }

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

    MotionReader motion{this};
};

TW_LEVEL(UILevel60)

}  // namespace tw

// Level 15, "Who is dangerous?": two women and a man wait in a row. The lens
// is a drag item that rides 150 above the finger; through it each of them
// shows as under an x-ray, and the second woman turns out to be a man in
// disguise with a gun. Dropping the lens on the gun wins; a drop anywhere
// else leaves the lens there.

#include "engine/Element.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel15 final : public Level {
public:
    TW_COMPONENT(UILevel15)

    Part<ItemDrags> imgPerspective{this, "Content/imgPerspective"};
    Part<Element> imgMagnifier{this, "Content/imgPerspective/imgMagnifier"};
    Part<Element> trsTarget{this, "Content/trsTarget"};
    // The people as the lens shows them, each with the picture seen without it.
    Part<Element> imgWomem1{this, "Content/imgWomem1"};
    Part<Element> imgWomen1Normal{this, "Content/imgWomem1/imgWomen1Normal"};
    Part<Element> imgMan{this, "Content/imgMan"};
    Part<Element> imgManNormal{this, "Content/imgMan/imgManNormal"};
    Part<Element> imgWomem2{this, "Content/imgWomem2"};
    Part<Element> imgWomen2Normal{this, "Content/imgWomem2/imgWomen2Normal"};
    Part<Element> imgGun{this, "Content/imgWomem2/imgGun"};
    Part<Element> imgCloth{this, "Content/imgWomem2/imgCloth"};

    static constexpr int32_t kLensId = 1;

    void OnOpenUI() override {
        imgPerspective->SetData(
            kLensId, [](int32_t) {}, [this](int32_t, Vec3 at) { Dropped(at); });
    }

private:
    void Dropped(Vec3 lens) {
        const Vec3 target = trsTarget->Position();
        if (!Within(lens, target, 50)) {
            return;  // nothing found: the lens stays where it was dropped
        }
        Solve(target - Vec3{0, 100, 0});
    }
};

TW_LEVEL(UILevel15)

}  // namespace tw

// Level 94, "Find evidence of a woman's affair.": a woman lies awake in bed
// beside her fat husband, who sleeps; the window's curtain is drawn, and a
// pair of men's shoes peeps out under it. A tap on the curtain fades it away
// over a second, while the screen takes no input, and uncovers the lover
// standing behind it; only then can he be tapped, which wins with the marker
// 100 below him.

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"

namespace tw {

class UILevel94 final : public Level {
public:
    TW_COMPONENT(UILevel94)

    Part<Button> btnAdulterer{this, "Image/btnAdulterer"};  ///< the man behind the curtain
    Part<Button> btnCurtain{this, "Image/btnCurtain"};
    Part<Image> imgCurtain{this, "Image/btnCurtain"};  ///< the curtain's picture

    static constexpr float kFadeSeconds = 1;

    void OnOpenUI() override {
        btnCurtain.element()->SetActive(true);
        btnAdulterer->SetInteractable(false);
    }

    void Wire() override {
        Listen(btnCurtain->onClick, [this] { StartRoutine("curtain", OpenCurtain()); });
        Listen(btnAdulterer->onClick, [this] {
            Solve(btnAdulterer.element()->Position() - Vec3{0, 100, 0});
        });
    }

private:
    Routine OpenCurtain() {
        Pause();  // no tap counts while the curtain fades
        co_await Tweens::Fade(imgCurtain.get(), 0, kFadeSeconds);
        btnAdulterer->SetInteractable(true);
        Resume();
        btnCurtain.element()->SetActive(false);
    }
};

TW_LEVEL(UILevel94)

}  // namespace tw

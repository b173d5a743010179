#pragma once
// What the desktop window shows besides the game, for the person at the mouse:
//   - the help overlay (F1), drawn over everything;
//   - the "F1: controls" label, which lives in the game's own scene between
//     the screens and the pop-up container, so that it covers no button and
//     pop-ups and their dimming cover it;
//   - finger marks: a translucent pad where a finger touches (the mouse, a
//     touch screen, a script) and a ring where the demo's ghost finger hovers,
//     so a piece that rides above the finger is seen apart from the finger;
//   - the demo's caption (which level this is) and the phone it tilts and shakes.
// Everything is in world units (the 1080 x 1920 reference layout).

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace tw {

class Element;
class Input;
class Text;

/// The lines of the F1 help; `levelKeys` adds the keys that change the level.
std::vector<std::string> DesktopHelpLines(bool levelKeys);

/// The F1 help panel, centred.
class HelpOverlay {
public:
    explicit HelpOverlay(bool levelKeys);
    Element* root() const { return root_.get(); }

private:
    std::shared_ptr<Element> root_;
};

/// Puts the "F1: controls" label into a game scene just below its pop-up
/// container (a sibling placed before it), at the bottom edge of the screen.
/// Null when there is no container to put it under.
Element* PlaceHelpLabel(Element* popUpContainer);

/// One finger as the marks show it.
struct FingerMark {
    Vec2 world;
    /// 0: hovering (a ring), 1: touching (the pad); between: pressing or lifting.
    float press = 1;
    float alpha = 1;
};

/// The marks of the touches the engine has now (began, moved or held).
std::vector<FingerMark> TouchMarks(const Input& input);

/// A pool of mark elements; Show places as many as there are marks.
class FingerMarks {
public:
    FingerMarks();
    void Show(const std::vector<FingerMark>& marks);
    Element* root() const { return root_.get(); }

private:
    std::shared_ptr<Element> root_;
    std::vector<Element*> pads_, rings_;
};

/// The phone of the demo's motion read-out.
struct MotionShown {
    enum class Kind { None, Tilt, Shake, Turn };
    Kind kind = Kind::None;
    /// Degrees the phone leans to the right (tilt), its offset while shaking.
    float roll = 0;
    /// 0..1: how far the phone is foreshortened by a tilt up or down.
    float pitch = 0;
    Vec2 jiggle;
    float alpha = 0;
    std::string words;  ///< "tilt left", "shake", ...
};

/// The demo's caption under the HUD's top bar and its phone read-out at the right.
class DemoOverlay {
public:
    DemoOverlay();
    void SetCaption(const std::string& text, float alpha);
    void SetMotion(const MotionShown& motion);
    Element* root() const { return root_.get(); }

private:
    std::shared_ptr<Element> root_;
    Element* captionBox_ = nullptr;
    Text* caption_ = nullptr;
    Element* phone_ = nullptr;
    Element* wordsBox_ = nullptr;
    Text* phoneWords_ = nullptr;
};

}  // namespace tw

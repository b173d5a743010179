#pragma once
// A pinch as a level reads it once per frame: the first two fingers on the
// screen and how their distance changes, in screen pixels (what touches are).
// Levels 22, 90 and 101 squeeze or spread with it.
//
// Guarantees, written here once for every level played with two fingers:
//   - the pair is the first two touches of the frame, and it starts afresh
//     (`began`, no change) whenever it is new: the second finger has just come
//     down, a finger of the pair was lifted and another took its place, or one
//     was put down again; so only a movement of the same two fingers changes
//     the distance, and a third finger, a lifted one or a swap never looks like
//     a pinch;
//   - the pair counts only when both fingers were on `area` (the element or one
//     of its children, top-most under the finger) when it formed: fingers on
//     the HUD or on a screen shown over the level never pinch;
//   - with a glitch limit, a frame in which the distance jumps by that much or
//     more is a glitch of the touch screen, not a pinch: it changes nothing and
//     the distance is taken afresh from there;
//   - fewer than two fingers give no reading; a third finger and more is
//     logged when it lands and otherwise changes nothing.
// Reading allocates nothing.
//
//   PinchReader pinch{this};
//   void Tick(float) override {
//       if (auto step = pinch.Read(imgTree.element())) Shrink(step->change);
//   }

#include <optional>

namespace tw {

class Component;
class Element;

struct PinchStep {
    /// Screen pixels between the two fingers now.
    float distance = 0;
    /// Pixels since the last frame: above 0 spreading, below 0 squeezing; 0 when the
    /// pair has just formed or the frame was a glitch.
    float change = 0;
    /// The pair formed in this frame.
    bool began = false;
};

class PinchReader {
public:
    /// owner names the level in the log lines.
    explicit PinchReader(const Component* owner) : owner_(owner) {}

    /// This frame's pinch of the first two fingers, when both were on `area` as the pair
    /// formed; `glitch` > 0 refuses a frame whose distance changes by that many pixels or
    /// more. Call it every frame: a frame without a call does not see the pair change.
    std::optional<PinchStep> Read(const Element* area, float glitch = 0);

private:
    const Component* owner_;
    bool held_ = false;
    int first_ = -1, second_ = -1;
    bool onArea_ = false;
    float last_ = 0;
    int lastCount_ = 0;
};

}  // namespace tw

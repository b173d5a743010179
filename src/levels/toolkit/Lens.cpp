/*
 * Sets up a lens drag whose drop either brings the lens back within reach or snaps it to the spot
 * and solves the level; lens, frame and spot are looked up again at drop time.
 */
#include "levels/toolkit/Lens.h"

#include "engine/Element.h"
#include "engine/Image.h"
#include "levels/toolkit/Level.h"

namespace tw {

Dragger& DragLens(Level& level, Image* lens, Image* frame, Element* spot, float reach) {
    // A null lens makes a drag with no subscriptions, so callers can still chain on the result.
    Element* glass = lens ? lens->element() : nullptr;
    return level.Drag(glass, DragStyle::Raised)
        .OnDrop([&level, lens = ComponentRef<Image>(lens), frame = ComponentRef<Image>(frame),
                 spot = ElementRef(spot), reach](const DragEvent& drop) {
            Element* found = spot.get();
            if (!found || !Level::Within(drop.element, found, reach)) {
                Level::KeepInReach(drop.element);  // nothing there: it stays, within reach
                return;
            }
            Level::SnapLocal(drop.element, found);
            level.Solve(drop.pointer);
            for (Image* picture : {lens.get(), frame.get()}) {
                if (picture) {
                    picture->raycastTarget = false;
                }
            }
        });
}

}  // namespace tw

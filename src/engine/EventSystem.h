#pragma once
// The input dispatcher. For each pointer event it raycasts to the top-most
// active hit target in draw order (children in front of parents, later
// siblings in front of earlier ones), through rotation and scale, skipping
// subtrees whose CanvasGroup blocks raycasts, elements clipped away by a
// RectMask, and hits that an IRaycastFilter rejects. Press, release, click,
// enter, exit, begin-drag (after a small movement), drag and end-drag go to
// the nearest element up the parents that handles them.

#include <map>
#include <memory>
#include <vector>

#include "engine/Events.h"
#include "engine/Input.h"

namespace tw {

class Element;
class Component;

/// Clips raycasts (and drawing, in the runtime) of the subtree to this
/// element's rectangle.
class RectMask;

class EventSystem {
public:
    /// World units a pointer must move before a drag begins.
    float dragThreshold = 10;

    /// Delivers the frame's pointer input (called by the engine each step).
    void Process(const std::vector<PointerInput>& inputs, const Input& input);

    /// The top-most hit target under the world point, or null.
    Element* Raycast(Vec2 world) const;

    /// The element that received the last press (cleared when it is destroyed).
    Element* currentSelectedGameObject() const;
    void SetSelectedGameObject(Element* e);

    /// The live event data of a finger that is down, or null.
    const PointerEventData* Pointer(int finger) const;

    /// Drops every reference to an element that is being destroyed.
    void Forget(Element* e);

    /// Handlers of this kind on the element or its nearest ancestor.
    template <class H>
    static Element* FindHandler(Element* from);
    template <class H>
    static void Execute(Element* target, PointerEventData& data,
                        void (H::*method)(PointerEventData&));

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
    };
    void Down(PointerState& s, Vec2 world);
    void Move(PointerState& s, Vec2 world);
    void Up(PointerState& s, Vec2 world);
    void UpdateHover(PointerState& s, Element* hit);

    std::map<int, PointerState> pointers_;
    std::weak_ptr<Element> selected_;
};

}  // namespace tw

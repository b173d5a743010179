#pragma once
// Pointer events and the handler interfaces components implement to get them.
// The dispatcher (engine/EventSystem.h) raycasts to the top-most hit target and
// delivers each event to the nearest element up the parents with a handler.

#include <functional>
#include <string>

#include "engine/Math.h"

namespace tw {

class Element;
class TriggerArea;

struct PointerEventData {
    int pointerId = 0;
    /// World position of the pointer now, and where it went down.
    Vec2 position;
    Vec2 pressPosition;
    /// Movement since the previous event, in world units.
    Vec2 delta;
    /// The point under the finger in world coordinates (the current raycast hit).
    Vec3 worldPosition;
    Element* pointerCurrentRaycast = nullptr;  ///< element hit now (may be null)
    Element* pointerPress = nullptr;           ///< element that took the press
    Element* pointerDrag = nullptr;            ///< element being dragged
    Element* pointerEnter = nullptr;           ///< element the pointer is over
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// A component that narrows where its element can be hit (for example by the
/// picture's alpha). The raycast asks it after the rectangle test.
struct IRaycastFilter {
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 world) const = 0;
};

/// Overlap contacts of trigger areas, delivered to every component of both
/// elements that implements this, once per frame step.
struct ITriggerHandler {
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter2D(TriggerArea& other) {}
    virtual void OnTriggerStay2D(TriggerArea& other) {}
    virtual void OnTriggerExit2D(TriggerArea& other) {}
};

/// Named hooks that an Animator's event steps call on components of its element.
struct IAnimationEventReceiver {
    virtual ~IAnimationEventReceiver() = default;
    /// Returns true when the hook was known to this component.
    virtual bool OnAnimationEvent(const std::string& hook, const std::string& arg) = 0;
};

}  // namespace tw

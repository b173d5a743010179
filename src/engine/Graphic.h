#pragma once
// Graphic: the base of everything drawn from an element's rectangle (Image,
// RawImage, Text) — a colour with alpha and whether the pointer can hit it.
// CanvasGroup: alpha and input switches inherited by a whole subtree.

#include "engine/Component.h"
#include "engine/Math.h"

namespace tw {

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Hit by the pointer raycast (the dispatcher asks only graphics).
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    void Describe(FieldIO& io) override;
};

class CanvasGroup : public Component {
public:
    TW_COMPONENT(CanvasGroup)
    float alpha = 1;
    /// Controls in the subtree react to the pointer.
    bool interactable = true;
    /// The subtree can be hit by the pointer at all.
    bool blocksRaycasts = true;
    /// Groups above this one do not count.
    bool ignoreParentGroups = false;

    void Describe(FieldIO& io) override;

    /// Product of the alphas of every group from e up (respecting ignoreParentGroups).
    static float EffectiveAlpha(const Element* e);
    static bool EffectiveInteractable(const Element* e);
    static bool EffectiveBlocksRaycasts(const Element* e);
};

}  // namespace tw

#pragma once
// Graphic: the base of everything drawn from an element's rectangle (Image,
// RawImage, Text) — a colour with alpha and whether the pointer can hit it.
// CanvasGroup: alpha and input switches inherited by a whole subtree.

#include <array>
#include <span>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace tw {

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Hit by the pointer raycast (the dispatcher asks only graphics).
    bool raycastTarget = true;

    /// Multiplied into color when drawn (a control's disabled look); not a layout field.
    Color tint = Color::White();
    Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }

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

/// Nine anchor points of a rectangle, for text alignment and grid child alignment.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
inline constexpr std::array<std::string_view, 9> kTextAnchorNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
/// The anchor as fractions of the rectangle: (0, 1) upper left, (0.5, 0.5) centre.
Vec2 AnchorFraction(TextAnchor a);

/// An enum field that layouts write as one of its names ("MiddleCenter").
/// An unknown name is logged with the element and field, and the value kept.
bool NamedEnumField(FieldIO& io, const Component& owner, const char* name, int& value,
                    std::span<const std::string_view> names);
template <class E, size_t N>
void EnumField(FieldIO& io, const Component& owner, const char* name, E& value,
               const std::array<std::string_view, N>& names) {
    int i = static_cast<int>(value);
    if (NamedEnumField(io, owner, name, i, names))
        value = static_cast<E>(i);
}

}  // namespace tw

#pragma once
// Image: a sprite drawn over the element's rectangle, tinted by its colour.
// The drawing back end reads the fields; this side holds the data and the
// native-size rule. Native sizes come from a provider the back end installs
// (it knows the sprite sheets); without one SetNativeSize reports failure.

#include <functional>

#include "engine/Fields.h"
#include "engine/Graphic.h"

namespace tw {

class Image : public Graphic {
public:
    TW_COMPONENT(Image)
    enum class Type { Simple, Filled };
    static constexpr std::array<std::string_view, 2> kTypeNames = {"Simple", "Filled"};

    SpriteRef sprite;
    /// Layouts write it as "imageType" ("type" names the component).
    Type type = Type::Simple;
    /// Share of the sprite drawn when type is Filled, 0..1 (left to right).
    float fillAmount = 1;
    /// Keep the sprite's aspect inside the rectangle when drawing.
    bool preserveAspect = false;

    const SpriteRef& GetSprite() const { return sprite; }
    void SetSprite(const SpriteRef& s) { sprite = s; }
    void SetFillAmount(float amount);

    /// Gives the element the sprite's size in world units. False (and a
    /// warning) when the sprite is empty or its size is not known.
    bool SetNativeSize();

    /// Looks up a sprite's native size; returns false for an unknown sprite.
    using SpriteSizeProvider = std::function<bool(const SpriteRef&, Vec2*)>;
    static void SetSpriteSizeProvider(SpriteSizeProvider provider);
    static bool NativeSizeOf(const SpriteRef& s, Vec2* size);

    void Describe(FieldIO& io) override;

    /// The renderer's lookup of `sprite` (not a field: never saved or cloned).
    mutable SpriteHandle drawn;
};

}  // namespace tw

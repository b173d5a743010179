/*
 * Holds an image's sprite data and sizes its element to the sprite. SetNativeSize asks
 * NativeSizeOf, which queries one provider shared by all images; until SetSpriteSizeProvider
 * installs one, every lookup fails and the element keeps its size.
 */
#include "engine/Image.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/Element.h"

namespace tw {

namespace {
Image::SpriteSizeProvider& Provider() {
    static Image::SpriteSizeProvider provider;
    return provider;
}
}  // namespace

void Image::SetSpriteSizeProvider(SpriteSizeProvider provider) {
    Provider() = std::move(provider);
}

bool Image::NativeSizeOf(const SpriteRef& s, Vec2* size) {
    auto& provider = Provider();
    if (s.Empty() || !provider)
        return false;
    // The provider fills a local, so *size stays untouched on failure, including when the answer
    // is negative or not finite.
    Vec2 found;
    if (!provider(s, &found))
        return false;
    if (!std::isfinite(found.x) || !std::isfinite(found.y) || found.x < 0 || found.y < 0) {
        return false;
    }
    *size = found;
    return true;
}

void Image::SetFillAmount(float amount) {
    // std::clamp would let a NaN through, so anything not finite becomes 0 first.
    fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

bool Image::SetNativeSize() {
    Vec2 size;
    if (!NativeSizeOf(sprite, &size)) {
        spdlog::warn("Image on '{}': no native size for sprite {}",
                     element() ? element()->Path() : "?", sprite.ToString());
        return false;
    }
    if (element())
        element()->SetSize(size);
    return true;
}

void Image::Describe(FieldIO& io) {
    Graphic::Describe(io);
    io.Field("sprite", sprite);
    // "type" names the component itself in a layout, so the field goes by "imageType".
    EnumField(io, *this, "imageType", type, kTypeNames);
    io.Field("fillAmount", fillAmount);
    // The field is read straight into the member, so it is put through the setter again to bring
    // it into 0..1.
    SetFillAmount(fillAmount);
    io.Field("preserveAspect", preserveAspect);
}

}  // namespace tw

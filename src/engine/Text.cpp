/*
 * Compares before it assigns, so revision_ rises only when a setter really changes a value.
 */
#include "engine/Text.h"

#include <spdlog/spdlog.h>

#include "engine/Element.h"

namespace tw {

void Text::SetText(const std::string& value) {
    if (value == text)
        return;
    text = value;
    ++revision_;
}

void Text::SetFontSize(int size) {
    if (size < 1) {
        spdlog::warn("Text on '{}': font size {} is not positive; kept {}",
                     element() ? element()->Path() : "?", size, fontSize);
        return;
    }
    if (size == fontSize)
        return;
    fontSize = size;
    ++revision_;
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment)
        return;
    alignment = a;
    ++revision_;
}

void Text::Describe(FieldIO& io) {
    Graphic::Describe(io);
    io.Field("text", text);
    // Works on a copy so that a size changed by io goes through SetFontSize, which checks it and
    // raises revision_. With fontSize 32 and an incoming 0, SetFontSize keeps 32 and the field is
    // then reported as failed.
    int size = fontSize;
    io.Field("fontSize", size);
    if (size != fontSize) {
        SetFontSize(size);
        if (size < 1)
            io.Fail("fontSize", "must be at least 1, not " + std::to_string(size));
    }
    EnumField(io, *this, "alignment", alignment, kTextAnchorNames);
    io.Field("bold", bold);
    io.Field("lineSpacing", lineSpacing);
    io.Field("wrap", wrap);
}

}  // namespace tw

#pragma once
// Text: a string drawn in the element's rectangle with the game's one font.
// The renderer rebuilds its glyph cache when revision() changes.

#include <string>

#include "engine/Graphic.h"

namespace tw {

class Text : public Graphic {
public:
    TW_COMPONENT(Text)
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    /// Multiple of the font's line height between baselines.
    float lineSpacing = 1;
    /// Long lines wrap at the rectangle's width (otherwise they run past it).
    bool wrap = true;

    const std::string& GetText() const { return text; }
    /// Changes the string only when it differs, so an unchanged text costs nothing.
    void SetText(const std::string& value);
    void SetFontSize(int size);
    void SetAlignment(TextAnchor a);
    /// Counts real changes made through the setters.
    uint64_t revision() const { return revision_; }

    void Describe(FieldIO& io) override;

private:
    uint64_t revision_ = 0;
};

}  // namespace tw

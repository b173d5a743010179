/*
 * Passes the fields of graphics and canvas groups through FieldIO and works out what an element
 * inherits from the groups around it. The three Effective functions share ForGroups, which climbs
 * the parents, and each folds one field over the groups it is handed. Nothing is cached, so every
 * call walks the tree again.
 */
#include "engine/Graphic.h"

#include <spdlog/spdlog.h>

#include "engine/Element.h"

namespace tw {

void Graphic::Describe(FieldIO& io) {
    io.Field("color", color);
    io.Field("raycastTarget", raycastTarget);
}

void CanvasGroup::Describe(FieldIO& io) {
    io.Field("alpha", alpha);
    io.Field("interactable", interactable);
    io.Field("blocksRaycasts", blocksRaycasts);
    io.Field("ignoreParentGroups", ignoreParentGroups);
}

// The enum runs row by row from the upper left, so i % 3 is the column and i / 3 the row.
// LowerCenter is 7: column 1, row 2, giving (0.5, 0). A value outside 0..8 counts as the centre.
Vec2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    if (i < 0 || i > 8)
        i = 4;
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

bool NamedEnumField(FieldIO& io, const Component& owner, const char* name, int& value,
                    std::span<const std::string_view> names) {
    // A negative value turns into a huge index here, so it fails the bounds check too and is shown
    // as empty text.
    size_t index = static_cast<size_t>(value);
    std::string text = index < names.size() ? std::string(names[index]) : std::string();
    const std::string before = text;
    io.Field(name, text);
    // Text that comes back unchanged needs no lookup, and true is returned only when value was set
    // from a different, known name.
    if (text == before)
        return false;
    for (size_t k = 0; k < names.size(); ++k) {
        if (names[k] == text) {
            value = static_cast<int>(k);
            return true;
        }
    }
    std::string allowed;
    for (auto n : names) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
    spdlog::error("{} on '{}': field '{}' has unknown value '{}' (one of: {}); kept '{}'",
                  owner.TypeName(), owner.element() ? owner.element()->Path() : "?", name, text,
                  allowed, before);
    io.Fail(name, "unknown value '" + text + "' (one of: " + allowed + ")");
    return false;
}

namespace {
template <class F>
void ForGroups(const Element* e, F&& f) {
    for (; e; e = e->Parent()) {
        if (!e->ActiveInHierarchy() && e->Parent()) {
            // inactive elements are not drawn or hit anyway; keep walking
        }
        for (auto& c : e->Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled())
                continue;
            f(*g);
            // Tested after f, so the group that ignores its parents still counts itself; only what
            // lies beyond it is left out.
            if (g->ignoreParentGroups)
                return;
        }
    }
}
}  // namespace

// A group of 0.5 inside one of 0.8 gives 0.4; with no enabled group the result is 1.
float CanvasGroup::EffectiveAlpha(const Element* e) {
    float a = 1;
    ForGroups(e, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const Element* e) {
    bool on = true;
    ForGroups(e, [&](CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Element* e) {
    bool on = true;
    ForGroups(e, [&](CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace tw

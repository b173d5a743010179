#include "engine/Graphic.h"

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

namespace {
template <class F>
void ForGroups(const Element* e, F&& f) {
    for (; e; e = e->Parent()) {
        if (!e->ActiveInHierarchy() && e->Parent()) {
            // inactive elements are not drawn or hit anyway; keep walking
        }
        for (auto& c : e->Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            f(*g);
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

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

#pragma once
// 2-D trigger areas: a box or circle attached to an element (in its local
// space, following its world transform). Every frame step the engine finds
// which active areas overlap and delivers begin / stay / end contacts to the
// components of both elements that implement ITriggerHandler.

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"

namespace tw {

class TriggerArea : public Component {
public:
    TW_COMPONENT(TriggerArea)
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    /// Box size in local units; zero means the element's own size.
    Vec2 size{0, 0};
    Vec2 offset{0, 0};
    float radius = 50;

    void Describe(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    bool Overlaps(const TriggerArea& other) const;
};

class TriggerWorld {
public:
    void Add(TriggerArea* a);
    void Remove(TriggerArea* a);
    /// Computes overlaps and delivers contacts (called once per frame).
    void Step();
    int ContactCount() const { return static_cast<int>(contacts_.size()); }

private:
    std::vector<TriggerArea*> areas_;
    std::set<std::pair<TriggerArea*, TriggerArea*>> contacts_;
};

}  // namespace tw

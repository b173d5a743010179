#pragma once
// 2-D trigger areas: a box or circle attached to an element (in its local
// space, following its world transform). Every frame step the engine finds
// which active areas overlap and delivers begin / stay / end contacts to the
// components of both elements that implement ITriggerHandler.

#include <cstdint>
#include <map>
#include <utility>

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
    /// The shapes share area (touching edges do not count).
    bool Overlaps(const TriggerArea& other) const;

private:
    friend class TriggerWorld;
    uint64_t serial_ = 0;  // registration number; 0 while not in a world
};

class TriggerWorld {
public:
    void Add(TriggerArea* a);
    void Remove(TriggerArea* a);
    /// Computes overlaps and delivers contacts (called once per frame).
    void Step();
    int ContactCount() const { return static_cast<int>(contacts_.size()); }
    bool InContact(const TriggerArea& a, const TriggerArea& b) const;

private:
    using Key = std::pair<uint64_t, uint64_t>;  // serials, smaller first
    struct Contact {
        bool begun = false;  // begin delivered; only then is an end owed
        bool seen = false;   // overlapping in the step being computed
    };
    static Key KeyOf(const TriggerArea& a, const TriggerArea& b);
    // By serial, so contacts are delivered in the order the areas were added.
    std::map<uint64_t, TriggerArea*> areas_;
    std::map<Key, Contact> contacts_;
    uint64_t nextSerial_ = 1;
};

}  // namespace tw

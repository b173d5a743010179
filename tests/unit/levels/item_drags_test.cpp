// Drag items: where they follow the finger, with and without a limit corner,
// and what they tell their level.

#include <gtest/gtest.h>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "levels/toolkit/ItemDrags.h"

namespace tw {
namespace {

struct Item {
    Engine engine;
    Element* e = engine.Root()->CreateChild("item");
    ItemDrags* drag = e->AddComponent<ItemDrags>();
};

TEST(ItemDrags, WithoutALimitItShows150AboveTheFinger) {
    Item item;
    EXPECT_EQ(item.drag->FollowPoint({30, -40, 0}), Vec3(30, 110, 0));
}

TEST(ItemDrags, TheLimitClampsInItsWrittenOrder) {
    Item item;
    item.e->SetLocalPosition({100, -200, 0});
    item.drag->SetData(1, nullptr, nullptr);
    struct Case {
        Vec3 limit, pointer, expected;
    };
    const Case cases[] = {
        // A limit corner at the item's home keeps it at home whatever the finger does.
        {{100, -200, 0}, {400, 500, 0}, {100, -200, 0}},
        {{100, -200, 0}, {-400, -900, 0}, {100, -200, 0}},
        // Corner up and left of home: x in [-300, 100], y in [-200, 300], pointer + 100 up.
        {{-300, 300, 0}, {0, 0, 0}, {0, 100, 0}},
        {{-300, 300, 0}, {-900, 900, 0}, {-300, 300, 0}},
        // Corner right of home: x below 500 gives 500, then above 100 gives 100.
        {{500, 300, 0}, {0, 0, 0}, {500, 100, 0}},
        {{500, 300, 0}, {900, 0, 0}, {100, 100, 0}},
    };
    for (const Case& c : cases) {
        item.drag->SetClaim(c.limit);
        EXPECT_EQ(item.drag->FollowPoint(c.pointer), c.expected)
            << "limit " << c.limit.x << "," << c.limit.y << " finger " << c.pointer.x << ","
            << c.pointer.y;
    }
}

TEST(ItemDrags, TheCallbacksGetTheIdAndTheDropPosition) {
    Item item;
    int begun = -1, ended = -1;
    Vec3 dropped{};
    std::vector<bool> presses;
    item.drag->SetData(
        4, [&](int32_t id) { begun = id; },
        [&](int32_t id, Vec3 at) {
            ended = id;
            dropped = at;
        });
    item.drag->SetPress([&](bool down) { presses.push_back(down); });
    // The events as the dispatcher hands them to the element.
    auto* events = item.e->GetComponent<EventTrigger>();
    ASSERT_NE(events, nullptr);
    PointerEventData e;
    e.pointerId = 0;
    events->OnPointerDown(e);
    events->OnBeginDrag(e);
    e.worldPosition = {10, 10, 0};
    events->OnDrag(e);
    PointerEventData other = e;
    other.pointerId = 1;
    other.worldPosition = {500, 500, 0};
    events->OnBeginDrag(other);
    events->OnDrag(other);  // another finger does not move it
    events->OnEndDrag(other);
    EXPECT_EQ(ended, -1) << "nor drop it";
    events->OnPointerUp(e);
    events->OnEndDrag(e);
    EXPECT_EQ(begun, 4);
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(dropped, Vec3(10, 160, 0));
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    item.drag->InitPos();
    EXPECT_EQ(item.e->LocalPosition(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace tw

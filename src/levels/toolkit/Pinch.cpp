/*
 * Turns the first two touches of a frame into a distance and its change since the last call, and
 * decides when they count as a new pair. Read remembers the pair's finger ids, its last distance
 * and whether it began on the area, so each call builds on the one before.
 */
#include "levels/toolkit/Pinch.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <string_view>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"

namespace tw {

namespace {

std::string_view OwnerName(const Component* owner) {
    const Element* e = owner ? owner->element() : nullptr;
    return e ? std::string_view(e->Name()) : std::string_view("a level");
}

/// Is the finger on area (the top-most element under it is area or inside it)?
bool On(Engine& engine, const Element* area, const Touch& touch) {
    if (!area) {
        return false;
    }
    const Vec2 world = engine.input().mapping().ScreenToWorld(touch.position);
    const Element* hit = engine.events().Raycast(world);
    return hit && (hit == area || area->IsAncestorOf(hit));
}

}  // namespace

std::optional<PinchStep> PinchReader::Read(const Element* area, float glitch) {
    Engine* engine = Engine::Current();
    if (!engine) {
        return std::nullopt;
    }
    const Input& input = engine->input();
    const int count = input.touchCount();
    if (count > 2 && lastCount_ <= 2) {
        spdlog::info("{}: {} fingers on the screen; the pinch follows the first two",
                     OwnerName(owner_), count);
    }
    lastCount_ = count;
    if (count < 2) {
        // Forgotten here, so the next two fingers form a new pair even if they carry the same ids.
        held_ = false;
        return std::nullopt;
    }
    const Touch& first = input.GetTouch(0);
    const Touch& second = input.GetTouch(1);
    const float d = (first.position - second.position).Length();
    const bool samePair = held_ && first_ == first.fingerId && second_ == second.fingerId;
    // The phase counts too: a finger lifted and put down between two reads may come back under the
    // same id.
    if (!samePair || first.phase == TouchPhase::Began || second.phase == TouchPhase::Began) {
        if (held_ && !samePair) {
            spdlog::info("{}: the pinch now follows fingers {} and {}; it starts again",
                         OwnerName(owner_), first.fingerId, second.fingerId);
        }
        held_ = true;
        first_ = first.fingerId;
        second_ = second.fingerId;
        // Decided once per pair: fingers that slide off the area later keep pinching, and a pair
        // formed outside it stays refused.
        onArea_ = On(*engine, area, first) && On(*engine, area, second);
        last_ = d;
        if (!onArea_) {
            return std::nullopt;
        }
        return PinchStep{d, 0, true};
    }
    if (!onArea_) {
        return std::nullopt;
    }
    // With a limit of 100, a step from 200 to 320 px gives change 0; 325 px in the next frame then
    // gives 5.
    if (glitch > 0 && std::fabs(d - last_) >= glitch) {
        spdlog::info(
            "{}: the fingers' distance jumped from {:.0f} to {:.0f} px in one frame; "
            "the pinch starts again from here",
            OwnerName(owner_), last_, d);
        last_ = d;
        return PinchStep{d, 0, false};
    }
    const float change = d - last_;
    last_ = d;
    return PinchStep{d, change, false};
}

}  // namespace tw

#pragma once
// Helpers shared by the UI component tests: taps and drags through the real
// pointer dispatcher, and elements that the pointer can hit.

#include "engine/Image.h"
#include "engine_fixture.h"

namespace tw::test {

class UiTest : public EngineTest {
protected:
    /// An element with an Image (so the raycast hits it) under parent.
    Element* AddImage(Element* parent, const std::string& name, Vec3 pos, Vec2 size) {
        Element* e = parent->CreateChild(name);
        e->SetLocalPosition(pos);
        e->SetSize(size);
        e->AddComponent<Image>();
        return e;
    }
    void Tap(Vec2 world) {
        Pointer(PointerAction::Down, world);
        Pointer(PointerAction::Up, world);
    }
    /// Down at `from`, `steps` even moves to `to`, up at `to`.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Pointer(PointerAction::Down, from);
        for (int i = 1; i <= steps; ++i) {
            Pointer(PointerAction::Move, Lerp(from, to, static_cast<float>(i) / steps));
        }
        Pointer(PointerAction::Up, to);
    }
};

}  // namespace tw::test

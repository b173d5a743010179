// The small components layouts attach: tablet fitting, canvas fitting, pointer
// forwarding with the click filter, toggle graphics and animation hooks.

#include <gtest/gtest.h>

#include "engine/Controls.h"
#include "spine/ScreenComponents.h"
#include "spine_fixture.h"

namespace tw::test {
namespace {

using Components = SpineTest;

// One screen and whether it should count as a tablet. The size in inches is the pixel diagonal
// divided by dpi: 2048 by 1536 has a diagonal of 2560, and 2560 / 264 is about 9.7.
struct ScreenCase {
    Vec2 pixels;
    float dpi;
    bool tablet;
};

// The cases at 6.93 and 7.07 inches close in on the limit from both sides. A density of 0 gives no
// usable size and is treated as a phone.
TEST_F(Components, CallbackScreensAreCentredAtReferenceSizeOnTabletsOnly) {
    const ScreenCase cases[] = {
        {{2048, 1536}, 264, true},   // about 9.7 inches
        {{1080, 2340}, 400, false},  // about 6.4 inches
        {{1200, 1920}, 320, true},   // about 7.07 inches
        {{1000, 1500}, 260, false},  // about 6.93 inches
        {{1080, 1920}, 0, false},    // unknown density
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        Platform::SetScreen(c.pixels, c.dpi);
        Element* e = engine.Root()->CreateChild("UIShop");
        // Kept inactive while the geometry is set and the component added, so that activation
        // meets the finished layout.
        e->SetActive(false);
        // Anchors, pivot, position and size all differ from the centred result, so a tablet case
        // cannot pass by accident and a phone case shows any unwanted change.
        e->SetAnchors({0, 0}, {1, 1});
        e->SetPivot({0, 1});
        e->SetLocalPosition({30, 40, 0});
        e->SetSize({500, 700});
        e->AddComponent<UICallBack>();
        e->SetActive(true);
        if (c.tablet) {
            EXPECT_EQ(e->Size(), Vec2(1080, 1920));
            EXPECT_EQ(e->Pivot(), Vec2(0.5f, 0.5f));
            EXPECT_EQ(e->AnchorMin(), Vec2(0.5f, 0.5f));
            EXPECT_EQ(e->AnchorMax(), Vec2(0.5f, 0.5f));
            EXPECT_EQ(e->LocalPosition(), Vec3(0, 0, 0));
        } else {
            EXPECT_EQ(e->Size(), Vec2(500, 700));
            EXPECT_EQ(e->Pivot(), Vec2(0, 1));
            EXPECT_EQ(e->LocalPosition(), Vec3(30, 40, 0));
        }
        Element::Destroy(e);
    }
}

// The choice follows width divided by height: 1080 / 1920 is 0.5625 and gives 0, 1536 / 2048 is
// 0.75 and gives 1. The last two cases place the switch between 0.589 and 0.59.
TEST_F(Components, CanvasesMatchWidthOnNarrowScreensAndHeightOnWideOnes) {
    struct Case {
        Vec2 pixels;
        float match;
    };
    const Case cases[] = {{{1080, 1920}, 0},
                          {{1536, 2048}, 1},
                          {{1080, 2340}, 0},
                          {{590, 1000}, 1},
                          {{589, 1000}, 0}};
    for (const Case& c : cases) {
        Platform::SetScreen(c.pixels, 400);
        Element* e = engine.Root()->CreateChild("Scene");
        auto* fit = e->AddComponent<SetCameraAndCanvas>();
        // The match values are read after one frame, which gives the component its chance to set
        // them.
        Frames(1);
        EXPECT_EQ(fit->canvasMatch, c.match) << c.pixels.x << "x" << c.pixels.y;
        EXPECT_EQ(fit->popCanvasMatch, c.match);
        Element::Destroy(e);
    }
}

TEST_F(Components, TheClickFilterDropsClicksButNoOtherEvent) {
    Element* e = engine.Root()->CreateChild("item");
    UGUIEventListener* listener = UGUIEventListener::Get(e);
    EXPECT_EQ(UGUIEventListener::Get(e), listener) << "one listener per element";
    int clicks = 0, downs = 0, drags = 0;
    listener->onClick = [&](PointerEventData&) { ++clicks; };
    listener->onDown = [&](PointerEventData&) { ++downs; };
    listener->onStartDrag = [&](PointerEventData&) { ++drags; };
    PointerEventData data;
    // No filter is set yet, so this click counts.
    listener->OnPointerClick(data);
    // A filter returning false swallows the click below, but the press and the drag that follow
    // still arrive.
    UGUIEventListener::ClickListenerHandle = [](PointerEventData&) { return false; };
    listener->OnPointerClick(data);
    listener->OnPointerDown(data);
    listener->OnBeginDrag(data);
    UGUIEventListener::ClickListenerHandle = [](PointerEventData&) { return true; };
    listener->OnPointerClick(data);
    // The filter belongs to the class, not to this listener. Left in place, it would also act on
    // clicks in later tests.
    UGUIEventListener::ClickListenerHandle = nullptr;
    listener->SetEventNil();
    listener->OnPointerClick(data);
    listener->OnPointerDown(data);
    // The two clicks are the one without a filter and the one the filter let through. The rejected
    // click and the one after SetEventNil are missing.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(downs, 2) << "SetEventNil clears only the click";
    EXPECT_EQ(drags, 1);
}

TEST_F(Components, ToggleGraphicsFollowTheToggle) {
    Element* e = engine.Root()->CreateChild("toggleMusic");
    Element* on = e->CreateChild("On");
    Element* off = e->CreateChild("Off");
    auto* toggle = e->AddComponent<Toggle>();
    toggle->isOn = true;
    auto* graphics = e->AddComponent<UniversalToggle>();
    graphics->On = on;
    graphics->Off = off;
    // The toggle was switched on before its graphics existed, so the first frame has to bring them
    // in line with it.
    Frames(1);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    // No frame runs after this call: the graphics must follow the change at once.
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());

    // Either graphic may be missing.
    Element* lone = engine.Root()->CreateChild("toggleSound");
    // This toggle gets no On graphic, so the component has to cope with a null pointer there.
    lone->AddComponent<Toggle>();
    auto* only = lone->AddComponent<UniversalToggle>();
    Element* offOnly = lone->CreateChild("Off");
    only->Off = offOnly;
    Frames(1);
    EXPECT_TRUE(offOnly->ActiveSelf());
}

TEST_F(Components, AnimationEndCallsTheGuessThenThePlainCallback) {
    Element* e = engine.Root()->CreateChild("ani");
    auto* hook = e->AddComponent<AnimatorEvent>();
    std::vector<std::string> calls;
    // The two SetData overloads fill separate slots. This one stores the verdict along with its
    // callback, and the plain callback set next must not replace it.
    hook->SetData([&](bool right) { calls.push_back(right ? "right" : "wrong"); }, true);
    hook->SetData([&] { calls.push_back("plain"); });
    // The return value tells whether the event name was handled; an unknown name returns false and
    // calls nothing.
    EXPECT_TRUE(hook->OnAnimationEvent("EndOfGuessing", ""));
    EXPECT_FALSE(hook->OnAnimationEvent("Other", ""));
    EXPECT_EQ(calls, (std::vector<std::string>{"right", "plain"}));
}

/// A stand-in particle effect that records what it was told.
class FakeEffect : public Component, public IParticleEffect {
public:
    TW_COMPONENT(FakeEffect)
    void PlayEffect(bool withChildren) override { log.push_back(withChildren ? "play+" : "play"); }
    // Both flags go into the text, so stopping with children and clearing reads "stop+ clear".
    void StopEffect(bool withChildren, bool clear) override {
        log.push_back(std::string("stop") + (withChildren ? "+" : "") + (clear ? " clear" : ""));
    }
    std::vector<std::string> log;
};

TEST_F(Components, OnlyTheExactWordPlayPlaysTheEffect) {
    auto* empty = engine.Root()->CreateChild("fx")->AddComponent<AniEvent>();
    empty->Play("play");  // no effect below: nothing happens
    auto* fresh = engine.Root()->CreateChild("fx2")->AddComponent<AniEvent>();
    // The effect sits two levels below the component, so it must be searched for in the whole
    // subtree and not just among direct children.
    Element* holder2 = fresh->element()->CreateChild("a")->CreateChild("sparks");
    auto* effect2 = holder2->AddComponent<FakeEffect>();
    fresh->Play("play");
    // The capital letter makes this a different word, and anything but "play" here stops and
    // clears the effect.
    fresh->Play("Play");
    // The second argument carries the word, so this has the same result as Play("play").
    fresh->OnAnimationEvent("Play", "play");
    EXPECT_EQ(effect2->log, (std::vector<std::string>{"play+", "stop+ clear", "play+"}));
}

}  // namespace
}  // namespace tw::test

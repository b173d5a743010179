// Subscriptions and handles owned by a component: what it listens to, the
// typed handle to it and the callbacks it guards all end when it is destroyed.

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace tw::test {
namespace {

class Listener : public Component {
public:
    TW_COMPONENT(Listener)
    int clicks = 0;
    int lastValue = 0;
};

class SubscriptionTest : public ::testing::Test {
protected:
    Engine engine;
    Element* Owner(const char* name = "owner") { return engine.Root()->CreateChild(name); }
};

TEST_F(SubscriptionTest, AListenedControlStopsCallingOnceItsOwnerIsDestroyed) {
    Listeners<> click;
    Listeners<int> changed;
    Element* e = Owner();
    auto* owner = e->AddComponent<Listener>();
    owner->Listen(click, [owner] { ++owner->clicks; });
    owner->Listen(changed, [owner](int v) { owner->lastValue = v; });
    click.Invoke();
    changed.Invoke(7);
    EXPECT_EQ(owner->clicks, 1);
    EXPECT_EQ(owner->lastValue, 7);

    Element::Destroy(e);
    // Removed at once, before the element is freed at the end of the frame.
    EXPECT_EQ(click.ListenerCount(), 0);
    EXPECT_EQ(changed.ListenerCount(), 0);
    engine.Step(1.0f / 60);
    click.Invoke();  // the owner is freed: a call now would be a use after free
    changed.Invoke(9);
}

TEST_F(SubscriptionTest, AControlThatGoesFirstLeavesItsListenerNothingToUndo) {
    Element* e = Owner();
    auto* owner = e->AddComponent<Listener>();
    {
        Listeners<> shortLived;
        owner->Listen(shortLived, [owner] { ++owner->clicks; });
    }
    Element::Destroy(e);  // undoing the subscription finds the control gone
    engine.Step(1.0f / 60);
}

TEST_F(SubscriptionTest, AHandleAndAGuardedCallbackEndWithTheComponent) {
    Element* e = Owner();
    auto* owner = e->AddComponent<Listener>();
    ComponentRef<Listener> ref(owner);
    int late = 0;
    auto answer = owner->Guard([&late](int n) { late += n; });
    answer(1);
    EXPECT_EQ(ref.get(), owner);

    Element::Destroy(e);
    EXPECT_EQ(ref.get(), nullptr) << "a handle reads null from the moment of destruction";
    answer(10);
    engine.Step(1.0f / 60);
    answer(100);
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(ComponentRef<Listener>{});
}

TEST_F(SubscriptionTest, ListeningWhileActiveSkipsCallsWhileTheOwnerIsHidden) {
    Listeners<> click;
    Element* e = Owner();
    auto* owner = e->AddComponent<Listener>();
    owner->ListenWhileActive(click, [owner] { ++owner->clicks; });
    click.Invoke();
    e->SetActive(false);
    click.Invoke();
    e->SetActive(true);
    click.Invoke();
    EXPECT_EQ(owner->clicks, 2);
}

TEST_F(SubscriptionTest, ACallbackMayDestroyItsOwnOwner) {
    Listeners<> click;
    Element* e = Owner();
    auto* owner = e->AddComponent<Listener>();
    int after = 0;
    owner->Listen(click, [e] { Element::Destroy(e); });
    owner->Listen(click, [&after] { ++after; });
    click.Invoke();
    EXPECT_EQ(after, 0) << "the second handler belongs to a destroyed owner";
    EXPECT_EQ(click.ListenerCount(), 0);
    engine.Step(1.0f / 60);
}

}  // namespace
}  // namespace tw::test

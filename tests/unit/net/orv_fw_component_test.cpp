/*
 * Checks the component that makes the engine drive the network client. Ensure finds or creates one
 * element named "OrvFW" under the engine's root, and engine.Step then steps the client attached to
 * it. The tests watch this through cursertime, which rises by one for each whole second of frames.
 * The test that installs a shared Network clears it again at the end.
 */
#include <gtest/gtest.h>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "net/Network.h"
#include "net/OrvFW.h"
#include "net/OrvFWComponent.h"

namespace tw {
namespace {

TEST(OrvFWComponent, StepsTheClientOncePerEngineFrame) {
    Engine engine;
    Network network(Config::Development());
    network.fw().SetReportErrors(false);
    OrvFWComponent* component = OrvFWComponent::Ensure(engine);
    ASSERT_NE(component, nullptr);
    component->network = &network;
    EXPECT_EQ(component->element()->Name(), "OrvFW");
    // Asking again must return the same component. A second one would step the client twice per
    // frame.
    EXPECT_EQ(OrvFWComponent::Ensure(engine), component);

    network.cursertime = 500;
    // 130 frames of 1/60 s are about 2.17 s, so 500 becomes 502; stepping twice per frame would
    // give 504. The spare frames keep float rounding away from the boundary.
    for (int i = 0; i < 130; ++i) {
        engine.Step(1.0f / 60);
    }
    EXPECT_EQ(network.cursertime, 502);
}

TEST(OrvFWComponent, IsMadeAgainAfterItsElementWasDestroyed) {
    Engine engine;
    OrvFWComponent* first = OrvFWComponent::Ensure(engine);
    Element* firstElement = first->element();
    Element::Destroy(firstElement);
    engine.Step(1.0f / 60);
    OrvFWComponent* second = OrvFWComponent::Ensure(engine);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->element()->Name(), "OrvFW");
    size_t holders = 0;
    for (const auto& child : engine.Root()->Children()) {
        // Counting by name shows that the destroyed element is gone and not merely joined by a
        // second one.
        holders += child->Name() == "OrvFW";
    }
    EXPECT_EQ(holders, 1u);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(OrvFWComponent, TheRunsClientBringsItsElementAlong) {
    Engine engine;
    // No Ensure call is made in this test, so the holder counted below comes from installing or
    // fetching the shared client.
    Network::SetInstance(std::make_unique<Network>(Config::Development()));
    Network& run = Network::Instance();
    run.fw().SetReportErrors(false);
    size_t holders = 0;
    for (const auto& child : engine.Root()->Children()) {
        holders += child->Name() == "OrvFW";
    }
    EXPECT_EQ(holders, 1u);
    run.cursertime = 10;
    // One frame more than a second, so rounding in the summed steps cannot leave the clock at 10.
    for (int i = 0; i < 61; ++i) {
        engine.Step(1.0f / 60);
    }
    EXPECT_EQ(Network::Instance().cursertime, 11);
    Network::SetInstance(nullptr);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(OrvFWComponent, IsRegisteredByItsName) {
    RegisterNetComponents();
    auto made = ComponentRegistry::Instance().Make("OrvFW");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->TypeName(), "OrvFW");
}

}  // namespace
}  // namespace tw

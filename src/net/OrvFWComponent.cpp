/*
 * Ties the network client to the engine's frame. Ensure finds or creates the holder element, and
 * the component's OnCreate adds the stage through which frames reach OrvFW::Step.
 */
#include "net/OrvFWComponent.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "net/Network.h"
#include "net/OrvFW.h"

namespace tw {

void OrvFWComponent::OnCreate() {
    // Requests are stepped once per frame after every component's Update, for as
    // long as this component lives.
    if (Engine* engine = Engine::Current()) {
        engine->AddStage(FrameStage::AfterUpdate, "server step", this, [this](float dt) {
            // Chosen anew each frame, so setting network after creation takes effect at the next
            // step.
            Network& target = network ? *network : Network::Instance();
            target.fw().Step(dt);
        });
    }
}

OrvFWComponent* OrvFWComponent::Ensure(Engine& engine) {
    Element* root = engine.Root();
    for (const auto& child : root->Children()) {
        // A destroyed element can still be listed, so the name alone is not enough.
        if (child->Name() == "OrvFW" && !child->IsDestroyed()) {
            if (auto* c = child->GetComponent<OrvFWComponent>()) {
                return c;
            }
        }
    }
    Element* holder = root->CreateChild("OrvFW");
    return holder->AddComponent<OrvFWComponent>();
}

void RegisterNetComponents() {
    ComponentRegistry::Instance().Add<OrvFWComponent>("OrvFW");
}

}  // namespace tw

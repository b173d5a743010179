#pragma once
// The element "OrvFW" that steps the server client once per frame: its
// component adds the engine's "server step" stage, which hands every frame to
// the run's Network (transfers, downloads, server clock, error reports). Created on first use under the scene root and
// made again when the old one was destroyed.

#include "engine/Component.h"

namespace tw {

class Engine;
class Network;

class OrvFWComponent : public Component {
public:
    const char* TypeName() const override { return "OrvFW"; }
    void OnCreate() override;

    /// The client this component steps; the run's Network when unset.
    Network* network = nullptr;

    /// The live "OrvFW" element's component under the engine's root, created if missing.
    static OrvFWComponent* Ensure(Engine& engine);
};

/// Registers the server client's component types by name ("OrvFW"); idempotent.
void RegisterNetComponents();

}  // namespace tw

#pragma once
// The component types of the screens around the levels, for layouts to attach.

namespace tw {

/// Registers the HUD, level-passed, hint, level-selection and title screens (idempotent).
void RegisterScreenComponents();

}  // namespace tw

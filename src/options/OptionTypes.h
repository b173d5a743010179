#pragma once
// The component types of the store and option screens, for layouts to attach.

namespace tw {

/// Registers the store, VIP offer, settings, rating and gender dialogs (idempotent).
void RegisterOptionComponents();

}  // namespace tw

#pragma once
// Buying a product of the price table behind a buy button, and the crediting
// steps the confirmations run.
//
// Guarantees:
//   - A button has at most one order waiting for its answer: a second tap while
//     the purchase sheet of the first is up starts nothing, and the button looks
//     disabled until the answer (confirmed, cancelled or for another product).
//   - The crediting steps touch only the player record, its file, the event bus
//     and the controller's toast, never a screen: a confirmation that arrives
//     after its screen was closed still credits the player, once.
//   - Every credit is written to the record file at once, so a purchase made
//     before anything else saves the record survives a quit.

#include <string>

#include "engine/Component.h"

namespace tw {

class Button;
struct Class_PricingTable;

/// Language text "Top-up successful!".
inline constexpr double kTopupSuccessText = 333;

/// A pack was paid for: its brain power is added and written, the toast says so and
/// every screen refreshes (OnPlayerDataChange).
void CreditBrainPower(double rewards);
/// The VIP product was paid for: its brain power, VIP for good (no banner from now on),
/// written at once; then the toast and OnPlayerDataChange.
void CreditVip(double rewards);

/// The order a buy button has on its way, if any.
class PurchaseInFlight {
public:
    /// Starts the purchase of row's product unless this button's last order has no
    /// answer yet (then false, logged). `credit` runs on the main thread when the SDK
    /// confirms exactly that product; owner bounds the button's own bookkeeping.
    bool Start(const Component& owner, Button* button, const Class_PricingTable& row,
               void (*credit)(double rewards));
    bool Pending() const { return pending_; }

private:
    bool pending_ = false;
};

}  // namespace tw

#pragma once
// The monkey's side of the SDK stand-in (see Monkey.h): advertisements that are
// ready or not, and for each overlay that comes up (an advertisement, the
// purchase sheet, the login sheet, the review prompt) an answer now, a moment
// later or late (an advertisement then runs to its end by itself): a reward or
// none, a purchase confirmed, confirmed for another product, failed or
// cancelled, a login or a close. After an answer the app mostly gets the
// focus back, as it does when the SDK's own screen closes.

#include <cstdint>

#include "sdk/DesktopSdk.h"

namespace tw {

class MonkeyHand;

class MonkeySdk {
public:
    explicit MonkeySdk(MonkeyHand& hand) : hand_(hand) {}

    /// Once per frame before the step: waits for the stand-in's posted answers, then
    /// plays the player's side. True while an overlay covers the game.
    bool Drive(double now, uint64_t seed);
    /// The stand-in went (a relaunch): no plan is pending.
    void Forget() {
        planned_ = OrvenaSDK::DesktopOverlay::None;
        answerIn_ = -1;
    }
    int64_t answers() const { return answers_; }

private:
    MonkeyHand& hand_;
    OrvenaSDK::DesktopOverlay planned_ = OrvenaSDK::DesktopOverlay::None;
    size_t plannedQueue_ = 0;
    int answerIn_ = -1;
    int answerKind_ = 0;
    double nextReadyChange_ = 0;
    int64_t answers_ = 0;
};

}  // namespace tw

// The monkey's side of the SDK stand-in (see MonkeySdk.h).

#include "app/MonkeySdk.h"

#include <string>

#include "app/MonkeyHand.h"
#include "sdk/SdkBackends.h"
#include "spine/UIManager.h"

namespace tw {

bool MonkeySdk::Drive(double now, uint64_t seed) {
    auto standIn = OrvenaSDK::DesktopStandIn();
    if (!standIn) {
        return false;
    }
    standIn->WaitIdle();
    if (now >= nextReadyChange_) {
        // Advertisements are there, or not (the toast then says so).
        standIn->SetRewardReady(hand_.Chance(0.75));
        standIn->SetInterstitialReady(hand_.Chance(0.6));
        nextReadyChange_ = now + hand_.Uniform(1, 10);
    }
    const OrvenaSDK::DesktopOverlayState overlay = standIn->Overlay();
    const size_t queued = standIn->QueuedOverlays();
    if (overlay.kind == OrvenaSDK::DesktopOverlay::None) {
        Forget();
        return false;
    }
    if (planned_ != overlay.kind || plannedQueue_ != queued || answerIn_ < 0) {
        // A new overlay in front: when and how it ends. Now, a moment later, or late
        // (an advertisement then runs to its end by itself).
        planned_ = overlay.kind;
        plannedQueue_ = queued;
        const int when = hand_.Pick(0, 9);
        answerIn_ = when < 4 ? 0 : when < 7 ? hand_.Pick(1, 40) : hand_.Pick(40, 480);
        answerKind_ = hand_.Pick(0, 99);
    }
    if (answerIn_-- > 0) {
        return true;
    }
    std::string error;
    ++answers_;
    using OrvenaSDK::DesktopOverlay;
    switch (overlay.kind) {
        case DesktopOverlay::RewardAd:
            if (answerKind_ < 60 && !overlay.rewarded) {
                standIn->FinishRewardAd(&error);
            } else {
                standIn->CloseOverlay(&error);
            }
            break;
        case DesktopOverlay::Purchase:
            if (answerKind_ < 50) {
                standIn->AnswerPurchase(true, &error);
            } else if (answerKind_ < 60) {
                // The confirmation names another product than the sheet.
                static const char* kProducts[] = {"com.tinkerwit.and.gold0",
                                                  "com.tinkerwit.and.gold2",
                                                  "com.tinkerwit.and.gold4", "com.unknown.product"};
                standIn->AnswerPurchase(true, &error, kProducts[hand_.Pick(0, 3)]);
            } else if (answerKind_ < 85) {
                standIn->AnswerPurchase(false, &error);
            } else {
                standIn->CloseOverlay(&error);
            }
            break;
        case DesktopOverlay::Login:
            if (answerKind_ < 80 || !overlay.canClose) {
                standIn->CompleteLogin("monkey-" + std::to_string(seed), &error);
            } else {
                standIn->CloseOverlay(&error);
            }
            break;
        default:
            standIn->CloseOverlay(&error);
            break;
    }
    standIn->WaitIdle();
    planned_ = DesktopOverlay::None;
    answerIn_ = -1;
    if (hand_.Chance(0.8)) {
        // Back from the SDK's own screen: the app has the focus again.
        if (UIManager* ui = UIManager::Instance()) {
            ui->OnApplicationFocus(true);
        }
    }
    return true;  // it covered the game this frame
}

}  // namespace tw

#pragma once
// The ways the game uses the SDK, written once so that no screen repeats them:
// start-up with attribution, rewarded and interstitial advertisements, a
// purchase, and login. Each listener callback runs on the SDK's thread; it
// reads its arguments, may send analytics, and posts everything else to the
// event bus's main-thread queue.
//
// A rewarded advertisement has no "closed" answer of its own: the SDK only
// reports the reward. It is over for the game when the SDK has let go of the
// listener it was shown with (the back end drops it when the advertisement
// closes, rewarded or not), which a watcher on the scene root checks once per
// frame, so the music stopped for it comes back on even without a reward.

#include <functional>
#include <string>

#include "sdk/OrvenaTypes.h"

namespace OrvenaSDK {

/// What the flows need from the rest of the game; the controller sets these at start-up.
/// Each runs on the main thread. Unset hooks are skipped.
struct SdkGameHooks {
    std::function<void()> stopMusic;
    std::function<void()> playMusic;
    /// The controller's tip display: language text id for `seconds`.
    std::function<void(double textId, float seconds)> showTip;
};

class SdkFlows {
public:
    using AttributionFn = std::function<void(std::string adid, bool is_organic, std::string network,
                                             std::string adgroup)>;

    static void SetHooks(SdkGameHooks hooks);
    static const SdkGameHooks& Hooks();

    /// Language text "The ad is not ready yet."
    static constexpr double kAdNotReadyText = 253;

    /// Start-up: InitByIS with the Android values of the settings and a listener whose
    /// `result` is `result` (the controller's attribution handler).
    static void StartSdk(AttributionFn result);
    /// The attribution handler's work, called on the SDK thread: posts the record update
    /// (adid, isOrganic, chanel; adgroup ignored) and, after it, the event IsOrganic.
    static void PostAttribution(const std::string& adid, bool is_organic,
                                const std::string& network);

    /// A rewarded advertisement behind a button. Sends clickName/clickValue; if an ad is
    /// ready stops the music, otherwise shows text 253 for 1 s; shows the ad in both cases.
    /// When it rewards: sends successName/successValue on the SDK thread, then posts
    /// `reward` and the music back on to the main thread. One advertisement rewards once,
    /// however often the SDK reports it. When it is over without a reward (the SDK has let go
    /// of its listener), the music it stopped comes back on, unless the player turned music
    /// off meanwhile.
    static void ShowRewarded(const std::string& clickName, const std::string& clickValue,
                             const std::string& successName, const std::string& successValue,
                             std::function<void()> reward);

    /// The game is back in front: every rewarded advertisement still watched has closed,
    /// and one that gave no reward gives the music back (the controller calls this).
    static void OnApplicationFocus();

    /// An interstitial for a non-VIP player when one is ready and neither the VIP offer nor
    /// the store is open: sends eventName/value, stops the music, and on close posts the
    /// music back on. False when nothing was shown.
    static bool ShowInterstitial(bool isVip, const std::string& eventName,
                                 const std::string& value);

    /// A purchase of productId for the player's UserName with a fresh order number. The
    /// first confirmation of exactly this product posts `credit` to the main thread (a
    /// repeated one is ignored); a confirmation for another product and an error credit
    /// nothing. `ended` (when given) is posted once, at the first answer of any kind (after
    /// the confirmation's credit, on a confirmation for another product, on an error): the
    /// order is over. Returns the order sent.
    static Order Purchase(const std::string& productId, std::function<void()> credit,
                          std::function<void()> ended = {});

    /// Login: the stored preference "guest" (default 1) picks GuestLogin, otherwise
    /// Login(false). Success posts `continuation(uid)`; failure does nothing.
    static void StartLogin(std::function<void(std::string uid)> continuation);
};

}  // namespace OrvenaSDK

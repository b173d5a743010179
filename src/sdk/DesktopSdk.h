#pragma once
// The desktop stand-in for the SDK. It behaves like the real one from the
// game's side: every answer arrives on a thread of its own, never on the main
// thread; advertisements, the purchase sheet, the review prompt and login are
// overlays the player (or a script) finishes; attribution comes a moment
// after start-up. Every call is a trace line "sdk NAME ARGS..." and every
// analytics event also "analytics NAME VALUE".
//
// Determinism: an answer the main thread starts (a script command, a button,
// the countdown) is handed to the answer thread and the main thread waits
// until the answer has run, so the answer's posts are in the event bus queue
// before the next frame; a script replays to the same trace.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/OrvenaApp.h"

namespace OrvenaSDK {

enum class DesktopOverlay { None, RewardAd, InterstitialAd, Purchase, Review, Login };

/// "none", "advertisement", "interstitial", "purchase", "review", "login".
const char* DesktopOverlayName(DesktopOverlay kind);

/// What the front overlay shows (a copy; main thread).
struct DesktopOverlayState {
    DesktopOverlay kind = DesktopOverlay::None;
    /// Advertisements: seconds until the ad has been watched (0 once it has).
    float secondsLeft = 0;
    /// Rewarded: the reward has been granted.
    bool rewarded = false;
    /// Purchase: the product and its price text ("" when unknown).
    std::string productId;
    std::string price;
    /// Login: whether the sheet may be closed without logging in, and guest or account.
    bool canClose = true;
    bool guest = false;
};

class DesktopSdk : public SdkBackend {
public:
    struct Options {
        bool rewardReady = true;
        bool interstitialReady = true;
        float adSeconds = 5;
        float attributionSeconds = 0.5f;
        std::string adid = "desktop-adid";
        bool organic = true;
        std::string network = "Organic";
        double revenue = 0.01;
    };

    /// Defaults overridden by the "desktop" section of the settings file.
    static Options OptionsFromSettings();
    /// "ADID,ORGANIC,NETWORK" (ORGANIC 1/0/true/false) into options; false with a reason.
    static bool ParseAttribution(const std::string& text, Options* options, std::string* error);

    /// Starts the answer thread. Construct on the main thread.
    explicit DesktopSdk(Options options);
    ~DesktopSdk() override;
    DesktopSdk(const DesktopSdk&) = delete;
    DesktopSdk& operator=(const DesktopSdk&) = delete;

    /// Main thread, once per frame: advances the attribution delay and the ad countdown.
    void Update(float dt);

    /// Performs a script line "sdk ..."; false with a reason when it cannot.
    ///   reward-ready 0|1, interstitial-ready 0|1, reward, close, pay ok|fail,
    ///   pay ok PRODUCT (the confirmation names PRODUCT instead of the sheet's product),
    ///   attribution ADID ORGANIC NETWORK, login UID
    bool ScriptCommand(const std::vector<std::string>& words, std::string* error);
    /// Returns once every answer handed to the answer thread has run (and so posted what it
    /// posts); false when that took longer than two seconds (logged).
    bool WaitIdle();

    // What the overlays' buttons do (and the script commands use). False when the front
    // overlay is not of that kind.
    /// The close button: early for an ad (no reward), cancel for a purchase, close for a
    /// sheet.
    bool CloseOverlay(std::string* error = nullptr);
    /// Ends the rewarded ad now with its reward.
    bool FinishRewardAd(std::string* error = nullptr);
    /// Answers the front purchase sheet. A confirmation names the sheet's own product unless
    /// `paidProduct` names another (an SDK that confirms the wrong product).
    bool AnswerPurchase(bool confirm, std::string* error = nullptr,
                        const std::string& paidProduct = "");
    bool CompleteLogin(const std::string& uid, std::string* error = nullptr);

    DesktopOverlayState Overlay() const;
    /// A rewarded or interstitial advertisement is in front: on a phone the game is in the
    /// background now and its time stands still.
    bool FullScreenAdShowing() const;
    /// Overlays waiting behind the front one.
    size_t QueuedOverlays() const;
    bool BannerVisible() const;
    bool rewardReady() const;
    bool interstitialReady() const;
    void SetRewardReady(bool ready);
    void SetInterstitialReady(bool ready);
    /// The price text the purchase sheet shows for a product (the store's price table).
    void SetPriceLookup(std::function<std::string(const std::string& productId)> lookup);

    // SdkBackend
    void Init(std::string_view operation, const std::string& configJson,
              std::shared_ptr<SDKCallbackListener> listener) override;
    void Event(const std::string& kind, const std::string& name, const std::string& value) override;
    void ShowRewardVideoAd(std::shared_ptr<OnRewardListener> listener) override;
    bool RewardAdIsReady() override;
    void ShowInterstitialAd(std::shared_ptr<OnIntersListener> listener) override;
    bool InterstitialIsReady() override;
    void CreateBanner(int32_t width, int32_t height, bool isbottom, int32_t margin,
                      int32_t left) override;
    void ClearBanner() override;
    void showMediationDebugger() override;
    void Pay(const std::string& orderJson, std::shared_ptr<OnPayListener> listener) override;
    void AppReview() override;
    void Vibrator(const std::vector<int64_t>& pattern) override;
    void Login(bool canClose, std::shared_ptr<OnLoginListener> listener) override;
    void GuestLogin(std::shared_ptr<OnLoginListener> listener) override;
    bool CheckLogin() override;
    void Logout() override;
    void ShowOfferwall(int32_t ty, std::shared_ptr<OnOfferwallListener> listener) override;
    void GetOfferwall(int32_t ty, std::shared_ptr<OnGetOfferwallListener> listener) override;
    void Cashout(const std::string& dataJson, int32_t gold, int32_t days, int32_t watch,
                 double amount, std::shared_ptr<CashoutCallbackListener> listener) override;
    void GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener) override;
    void PostCashOut(const std::string& account, const std::string& name, const std::string& email,
                     int32_t cashouttype, double amount) override;

private:
    struct Entry {
        DesktopOverlayState state;
        std::shared_ptr<OnRewardListener> reward;
        std::shared_ptr<OnIntersListener> interstitial;
        std::shared_ptr<OnPayListener> pay;
        std::shared_ptr<OnLoginListener> login;
    };

    /// Hands an answer to the answer thread and, on the main thread, waits for it.
    void Answer(std::function<void()> answer);
    void Worker();
    /// A trace line; from another thread it is posted to the main thread first.
    void TraceLine(std::string_view kind, std::string args);
    void Push(Entry entry);
    /// Removes the front overlay (state mutex held).
    void PopFront();
    bool FrontIs(DesktopOverlay kind, std::string* error) const;
    void AnswerAttribution(const std::string& adid, bool organic, const std::string& network);

    Options options_;
    std::thread::id mainThread_;

    mutable std::mutex stateMutex_;
    std::deque<Entry> overlays_;
    bool bannerVisible_ = false;
    bool loggedIn_ = false;
    bool rewardReady_;
    bool interstitialReady_;
    std::shared_ptr<SDKCallbackListener> initListener_;
    float attributionLeft_ = -1;  // < 0: nothing pending
    // A guest login needs no sheet: it answers a moment later with the
    // install's guest id, as a device does.
    float guestLoginLeft_ = -1;  // < 0: nothing pending
    std::shared_ptr<OnLoginListener> guestListener_;
    std::string guestUid_;
    int orderCounter_ = 0;
    std::function<std::string(const std::string&)> priceLookup_;

    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::condition_variable idleCv_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace OrvenaSDK

#pragma once
// The SDK bridge: one static operation per entry point of the Java-side SDK.
// The bridge keeps no state of its own; each operation serialises its records
// and hands the call to the installed back end (JNI on a phone or with
// `--sdk jni`, the desktop stand-in otherwise). Without a back end every
// operation does nothing and the queries answer false.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/OrvenaListeners.h"
#include "sdk/OrvenaTypes.h"

namespace OrvenaSDK {

/// What a back end implements: the Java methods of the SDK class with their Java
/// argument types (records already as JSON text, enums as their numbers or names).
class SdkBackend {
public:
    virtual ~SdkBackend() = default;

    /// `init`; `operation` is the bridge operation that called it ("InitByIS").
    virtual void Init(std::string_view operation, const std::string& configJson,
                      std::shared_ptr<SDKCallbackListener> listener) = 0;
    /// `Event(kind, name, value)`; kind is "LEVEL" or "CUSTOM".
    virtual void Event(const std::string& kind, const std::string& name,
                       const std::string& value) = 0;
    virtual void ShowRewardVideoAd(std::shared_ptr<OnRewardListener> listener) = 0;
    virtual bool RewardAdIsReady() = 0;
    virtual void ShowInterstitialAd(std::shared_ptr<OnIntersListener> listener) = 0;
    virtual bool InterstitialIsReady() = 0;
    virtual void CreateBanner(int32_t width, int32_t height, bool isbottom, int32_t margin,
                              int32_t left) = 0;
    virtual void ClearBanner() = 0;
    virtual void showMediationDebugger() = 0;
    virtual void Pay(const std::string& orderJson, std::shared_ptr<OnPayListener> listener) = 0;
    /// `GGAppReview`.
    virtual void AppReview() = 0;
    virtual void Vibrator(const std::vector<int64_t>& pattern) = 0;
    virtual void Login(bool canClose, std::shared_ptr<OnLoginListener> listener) = 0;
    virtual void GuestLogin(std::shared_ptr<OnLoginListener> listener) = 0;
    virtual bool CheckLogin() = 0;
    virtual void Logout() = 0;
    virtual void ShowOfferwall(int32_t ty, std::shared_ptr<OnOfferwallListener> listener) = 0;
    virtual void GetOfferwall(int32_t ty, std::shared_ptr<OnGetOfferwallListener> listener) = 0;
    /// `CashOut`.
    virtual void Cashout(const std::string& dataJson, int32_t gold, int32_t days, int32_t watch,
                         double amount, std::shared_ptr<CashoutCallbackListener> listener) = 0;
    virtual void GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener) = 0;
    virtual void PostCashOut(const std::string& account, const std::string& name,
                             const std::string& email, int32_t cashouttype, double amount) = 0;
};

class OrvenaApp {
public:
    /// Installs the back end every operation goes to (nullptr: none). Main thread, at start-up.
    static void SetBackend(std::shared_ptr<SdkBackend> backend);
    static std::shared_ptr<SdkBackend> Backend();

    static void Init(const OrvenaConfig& config, std::shared_ptr<SDKCallbackListener> listener);
    static void InitByMAX(const OrvenaConfigMAX& config,
                          std::shared_ptr<SDKCallbackListener> listener);
    static void InitByIS(const OrvenaConfigIS& config,
                         std::shared_ptr<SDKCallbackListener> listener);
    static void LevelEvent(const std::string& name, EventValue value);
    /// Any thread (listener callbacks send analytics).
    static void CustomEvent(const std::string& name, const std::string& value);
    static void ShowRewardVideoAd(std::shared_ptr<OnRewardListener> listener);
    static bool RewardAdIsReady();
    static void ShowInterstitialAd(std::shared_ptr<OnIntersListener> listener);
    static bool InterstitialIsReady();
    static void CreateBanner(int32_t width, int32_t height, bool isbottom, int32_t margin,
                             int32_t left);
    static void ClearBanner();
    static void showMediationDebugger();
    static void Pay(const Order& order, std::shared_ptr<OnPayListener> listener);
    static std::string GenerateOrderNo() { return OrvenaSDK::GenerateOrderNo(); }
    static void AppReview();
    static void Vibrator(const std::vector<int64_t>& longArray);
    static void Login(bool canClose, std::shared_ptr<OnLoginListener> listener);
    static void GuestLogin(std::shared_ptr<OnLoginListener> listener);
    static bool CheckLogin();
    static void Logout();
    static void ShowOfferwall(OfferWallType ty, std::shared_ptr<OnOfferwallListener> listener);
    static void GetOfferwall(OfferWallType ty, std::shared_ptr<OnGetOfferwallListener> listener);
    static void Cashout(const CashOutData& data, int32_t gold, int32_t days, int32_t watch,
                        double amount, std::shared_ptr<CashoutCallbackListener> listener);
    static void GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener);
    static void PostCashOut(const std::string& account, const std::string& name,
                            const std::string& email, CashoutType cashouttype, double amount);

    /// A configuration JSON with every non-empty value replaced by "***": what the start-up
    /// log line shows, since the values are keys and tokens.
    static std::string RedactedConfig(const std::string& configJson);
};

}  // namespace OrvenaSDK

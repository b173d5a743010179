/*
 * Forwards the game's SDK calls to whichever back end is installed, turning records into JSON text
 * and enums into names or numbers on the way. The operations go through With, which copies the
 * shared, mutex-guarded back-end pointer and runs a small lambda on it before returning.
 * SetBackend therefore has to come before the first call that should have an effect; a listener
 * passed in earlier is simply released and hears nothing.
 */
#include "sdk/OrvenaApp.h"

#include <mutex>

#include <spdlog/spdlog.h>

namespace OrvenaSDK {

namespace {

std::mutex backendMutex;
std::shared_ptr<SdkBackend> backend;

// Operations run on the back end of the moment; without one they do nothing.
template <typename R = void, typename F>
R With(F&& f) {
    // The local shared_ptr keeps the back end alive for the whole call even if SetBackend swaps it
    // meanwhile. The mutex is free again before f runs, so a back end may call OrvenaApp from
    // inside an operation.
    std::shared_ptr<SdkBackend> b = OrvenaApp::Backend();
    if (!b) {
        // Each lambda type makes its own instantiation with its own flag, so the warning appears
        // at most once per calling lambda, not once per process. The three Init variants share
        // one.
        static std::once_flag warned;
        std::call_once(warned,
                       [] { spdlog::warn("OrvenaApp: no SDK back end; calls do nothing"); });
        return R();
    }
    return f(*b);
}

void InitWith(std::string_view operation, const std::string& json,
              std::shared_ptr<SDKCallbackListener> listener) {
    spdlog::info("OrvenaApp_Init: {}", OrvenaApp::RedactedConfig(json));
    With([&](SdkBackend& b) { b.Init(operation, json, std::move(listener)); });
}

}  // namespace

void OrvenaApp::SetBackend(std::shared_ptr<SdkBackend> b) {
    std::lock_guard lock(backendMutex);
    backend = std::move(b);
}

std::shared_ptr<SdkBackend> OrvenaApp::Backend() {
    std::lock_guard lock(backendMutex);
    return backend;
}

// Counts string literals from 0: even ones are keys, odd ones values. {"a":"xy","b":""} becomes
// {"a":"***","b":""}. A number field would shift the count: in {"n":1,"k":"v"} the key k is
// literal 1 and gets masked, while v is literal 2 and is printed.
std::string OrvenaApp::RedactedConfig(const std::string& json) {
    // The records are flat objects of strings: every second string literal is a value.
    std::string out;
    out.reserve(json.size());
    size_t literal = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        if (json[i] != '"') {
            out += json[i];
            continue;
        }
        size_t end = i + 1;
        while (end < json.size() && json[end] != '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal.
            end += json[end] == '\\' ? 2 : 1;
        }
        // When the text stops inside a literal, end can be one or two past the last index. The
        // text is not empty here, so size() - 1 cannot wrap.
        end = std::min(end, json.size() - 1);
        const bool isValue = literal++ % 2 == 1;
        // An end of i + 1 means an empty value, which is copied as "" so the log still shows what
        // is unset.
        if (isValue && end > i + 1) {
            out += "\"***\"";
        } else {
            out.append(json, i, end - i + 1);
        }
        // Stops on the closing quote; the loop's ++i then steps over it, so it is not taken for
        // the start of another literal.
        i = end;
    }
    return out;
}

void OrvenaApp::Init(const OrvenaConfig& config, std::shared_ptr<SDKCallbackListener> listener) {
    InitWith("Init", config.ToJson(), std::move(listener));
}

void OrvenaApp::InitByMAX(const OrvenaConfigMAX& config,
                          std::shared_ptr<SDKCallbackListener> listener) {
    InitWith("InitByMAX", config.ToJson(), std::move(listener));
}

void OrvenaApp::InitByIS(const OrvenaConfigIS& config,
                         std::shared_ptr<SDKCallbackListener> listener) {
    InitWith("InitByIS", config.ToJson(), std::move(listener));
}

void OrvenaApp::LevelEvent(const std::string& name, EventValue value) {
    With([&](SdkBackend& b) { b.Event("LEVEL", name, std::string(EventValueName(value))); });
}

void OrvenaApp::CustomEvent(const std::string& name, const std::string& value) {
    With([&](SdkBackend& b) { b.Event("CUSTOM", name, value); });
}

void OrvenaApp::ShowRewardVideoAd(std::shared_ptr<OnRewardListener> listener) {
    // Moving out of the captured parameter works because With runs the lambda at most once, and
    // before this function returns.
    With([&](SdkBackend& b) { b.ShowRewardVideoAd(std::move(listener)); });
}

bool OrvenaApp::RewardAdIsReady() {
    return With<bool>([](SdkBackend& b) { return b.RewardAdIsReady(); });
}

void OrvenaApp::ShowInterstitialAd(std::shared_ptr<OnIntersListener> listener) {
    With([&](SdkBackend& b) { b.ShowInterstitialAd(std::move(listener)); });
}

bool OrvenaApp::InterstitialIsReady() {
    return With<bool>([](SdkBackend& b) { return b.InterstitialIsReady(); });
}

void OrvenaApp::CreateBanner(int32_t width, int32_t height, bool isbottom, int32_t margin,
                             int32_t left) {
    With([&](SdkBackend& b) { b.CreateBanner(width, height, isbottom, margin, left); });
}

void OrvenaApp::ClearBanner() {
    With([](SdkBackend& b) { b.ClearBanner(); });
}

void OrvenaApp::showMediationDebugger() {
    With([](SdkBackend& b) { b.showMediationDebugger(); });
}

void OrvenaApp::Pay(const Order& order, std::shared_ptr<OnPayListener> listener) {
    With([&](SdkBackend& b) { b.Pay(order.ToJson(), std::move(listener)); });
}

void OrvenaApp::AppReview() {
    With([](SdkBackend& b) { b.AppReview(); });
}

void OrvenaApp::Vibrator(const std::vector<int64_t>& longArray) {
    With([&](SdkBackend& b) { b.Vibrator(longArray); });
}

void OrvenaApp::Login(bool canClose, std::shared_ptr<OnLoginListener> listener) {
    With([&](SdkBackend& b) { b.Login(canClose, std::move(listener)); });
}

void OrvenaApp::GuestLogin(std::shared_ptr<OnLoginListener> listener) {
    With([&](SdkBackend& b) { b.GuestLogin(std::move(listener)); });
}

bool OrvenaApp::CheckLogin() {
    return With<bool>([](SdkBackend& b) { return b.CheckLogin(); });
}

void OrvenaApp::Logout() {
    With([](SdkBackend& b) { b.Logout(); });
}

void OrvenaApp::ShowOfferwall(OfferWallType ty, std::shared_ptr<OnOfferwallListener> listener) {
    // The enum's number itself goes to the back end, so renumbering OfferWallType changes what it
    // receives.
    With([&](SdkBackend& b) { b.ShowOfferwall(static_cast<int32_t>(ty), std::move(listener)); });
}

void OrvenaApp::GetOfferwall(OfferWallType ty, std::shared_ptr<OnGetOfferwallListener> listener) {
    With([&](SdkBackend& b) { b.GetOfferwall(static_cast<int32_t>(ty), std::move(listener)); });
}

void OrvenaApp::Cashout(const CashOutData& data, int32_t gold, int32_t days, int32_t watch,
                        double amount, std::shared_ptr<CashoutCallbackListener> listener) {
    spdlog::info("OrvenaApp_CashOut: {}", ShortestDecimal(amount));
    With([&](SdkBackend& b) {
        // Serialised inside the lambda, so no JSON is built when there is no back end.
        b.Cashout(data.ToJson(), gold, days, watch, amount, std::move(listener));
    });
}

void OrvenaApp::GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener) {
    With([&](SdkBackend& b) { b.GetGoldCashOut(std::move(listener)); });
}

void OrvenaApp::PostCashOut(const std::string& account, const std::string& name,
                            const std::string& email, CashoutType cashouttype, double amount) {
    With([&](SdkBackend& b) {
        b.PostCashOut(account, name, email, static_cast<int32_t>(cashouttype), amount);
    });
}

}  // namespace OrvenaSDK

#pragma once
// The SDK over JNI: every operation is a static-method call on the SDK class,
// every listener a java.lang.reflect.Proxy for the SDK's listener interface
// whose invocation handler (com.tinkerwit.sdk.NativeListenerHandler) forwards
// the call, on whatever Java thread the SDK uses, to our C++ listener.
//
// Each operation runs inside its own local-reference frame, so thousands of
// calls leave the thread's local reference table as it was. A C++ listener is
// held by its Java proxy and released when the proxy is collected. A missing
// class or method is logged once and the call does nothing. Every string
// crosses as UTF-16 in both directions, never as JNI's modified UTF-8
// (JavaText.h), so text outside the Basic Multilingual Plane arrives whole.

#include <jni.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sdk/OrvenaApp.h"

namespace OrvenaSDK {

class JniBackend : public SdkBackend {
public:
    static constexpr const char* kSdkClass = "com/orvena/sdk/OrvenaUnity";
    static constexpr const char* kHandlerClass = "com/tinkerwit/sdk/NativeListenerHandler";

    /// Binds to a VM. Call on a thread that can see the app's classes (the main thread on a
    /// phone). Never null: with a missing class the back end logs it once and does nothing.
    static std::shared_ptr<JniBackend> Create(JavaVM* vm, const std::string& sdkClass = kSdkClass);
    ~JniBackend() override;

    /// Whether the SDK class was found.
    bool HasSdkClass() const { return sdkClass_ != nullptr; }
    /// C++ listeners currently held by Java proxies (released as the proxies are collected).
    static int64_t LiveListeners();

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
    explicit JniBackend(JavaVM* vm) : vm_(vm) {}

    class Frame;
    /// The calling thread's JNIEnv, attaching the thread when it is not attached.
    JNIEnv* Env();
    jmethodID Method(JNIEnv* env, const char* name, const char* sig);
    /// A local proxy for the listener, or nullptr (logged once per interface).
    jobject Proxy(JNIEnv* env, std::shared_ptr<JavaListener> listener);
    /// The Java argument for a listener: null for no listener, else its proxy. False when
    /// the proxy could not be made (the call is then skipped).
    bool ListenerArg(JNIEnv* env, std::shared_ptr<JavaListener> listener, jobject* out);
    jclass Interface(JNIEnv* env, std::string_view name);
    void LogOnce(const std::string& key, const std::string& message);
    /// Logs and clears a pending Java exception; true when there was one.
    bool Failed(JNIEnv* env, const char* what);

    template <typename... A>
    void CallVoid(JNIEnv* env, const char* name, const char* sig, A... args);
    bool CallBool(const char* name);
    void CallWithListener(const char* name, const char* sig, std::shared_ptr<JavaListener> l);

    JavaVM* vm_;
    std::string sdkClassName_;
    jclass sdkClass_ = nullptr;
    jclass handlerClass_ = nullptr;
    jmethodID handlerCtor_ = nullptr;
    jclass proxyClass_ = nullptr;
    jmethodID newProxy_ = nullptr;
    jmethodID getClassLoader_ = nullptr;
    jclass classClass_ = nullptr;

    std::mutex mutex_;
    std::map<std::string, jmethodID, std::less<>> methods_;
    std::map<std::string, std::pair<jclass, jobject>, std::less<>> interfaces_;
    std::set<std::string> logged_;
};

/// The desktop's JVM (for `--sdk jni` and the tests), created once per process with
/// `classpath` and our own listener classes on its class path; later calls return the same
/// VM. nullptr with a reason when no JVM library can be loaded or the VM cannot start.
JavaVM* DesktopJvm(const std::string& classpath, std::string* error,
                   const std::vector<std::string>& extraOptions = {});

}  // namespace OrvenaSDK

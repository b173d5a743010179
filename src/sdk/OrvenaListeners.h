#pragma once
// The listener objects the game hands to the SDK. Each stands for one Java
// interface of the SDK; the SDK calls its methods by name, on the SDK's own
// threads. A listener method only reads its arguments and runs the game's
// callbacks; those callbacks post real work to the event bus's main-thread
// queues.
//
// Listeners are shared objects: the back end holds one as long as the SDK
// holds the Java side of it. Create() makes one and, for every kind but the
// two offer-wall ones, records it as the kind's class-wide `instance`, which
// the other mobile platform's entry points (onIosResult) answer through.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdk/OrvenaTypes.h"

namespace OrvenaSDK {

/// One argument of a Java-side call, as the back end unboxed it.
using JavaArg = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string>;

/// A callback slot: several handlers, run in the order added.
template <typename... Args>
class Delegate {
public:
    using Fn = std::function<void(Args...)>;
    Delegate() = default;
    Delegate(Fn fn) { Add(std::move(fn)); }  // NOLINT: a slot is made from one handler
    void Add(Fn fn) {
        if (fn) {
            handlers_.push_back(std::move(fn));
        }
    }
    Delegate& operator+=(Fn fn) {
        Add(std::move(fn));
        return *this;
    }
    bool IsSet() const { return !handlers_.empty(); }
    void operator()(Args... args) const {
        for (const auto& h : handlers_) {
            h(args...);
        }
    }

private:
    std::vector<Fn> handlers_;
};

class JavaListener {
public:
    virtual ~JavaListener() = default;
    /// The Java interface, in JNI form ("com/orvena/sdk/OrvenaUnity$OnPayListener").
    virtual std::string_view JavaInterface() const = 0;
    /// A call of the interface method `method`; false when no method has that name and
    /// these argument types (the call is then logged by the back end and dropped).
    virtual bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) = 0;
};

/// The class-wide `instance` slot of a listener kind (guarded: SDK threads read it).
template <typename T>
class InstanceSlot {
public:
    void Set(std::shared_ptr<T> p) {
        std::lock_guard lock(mutex_);
        value_ = std::move(p);
    }
    std::shared_ptr<T> Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

class SDKCallbackListener : public JavaListener {
public:
    Delegate<std::string, bool, std::string, std::string> result;

    static std::shared_ptr<SDKCallbackListener> Create(decltype(result)::Fn result);
    static InstanceSlot<SDKCallbackListener> instance;
    static void onIosResult(const std::string& adid, bool is_organic, const std::string& network,
                            const std::string& adgroup);

    void onResult(const std::string& adid, bool is_organic, const std::string& network,
                  const std::string& adgroup);

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OrvenaUnityListener";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

class OnRewardListener : public JavaListener {
public:
    Delegate<> result;
    Delegate<double> resultReward;
    bool hasRevenue = false;

    /// Sets resultReward and hasRevenue; `result` stays empty.
    static std::shared_ptr<OnRewardListener> Create(Delegate<double>::Fn resultReward);
    static InstanceSlot<OnRewardListener> instance;
    static void onIosResult();
    static void onIosResult(double revenue);

    void onReward();
    void onReward(double revenue);

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OnRewardRevListener";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

class OnIntersListener : public JavaListener {
public:
    Delegate<> result;

    static std::shared_ptr<OnIntersListener> Create(Delegate<>::Fn result);
    static InstanceSlot<OnIntersListener> instance;
    static void onIosResult();

    void onClosed();

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OnInterstitialListener";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

class OnPayListener : public JavaListener {
public:
    Delegate<std::string, std::string> callbackOnPayed;
    Delegate<int32_t, std::string> callbackOnError;

    static std::shared_ptr<OnPayListener> Create(decltype(callbackOnPayed)::Fn onPayed,
                                                 decltype(callbackOnError)::Fn onError);
    static InstanceSlot<OnPayListener> instance;
    static void onIosResult(const std::string& orderCode, const std::string& productId);

    void onPayed(const std::string& orderCode, const std::string& productId);
    void onError(int32_t errorCode, const std::string& errorMsg);

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OnPayListener";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

class OnLoginListener : public JavaListener {
public:
    Delegate<int32_t, std::string> callbackOnSucess;
    Delegate<int32_t, std::string> callbackOnFail;

    static std::shared_ptr<OnLoginListener> Create(decltype(callbackOnSucess)::Fn sucessCallback,
                                                   decltype(callbackOnFail)::Fn failCallback);
    static InstanceSlot<OnLoginListener> instance;
    static void onIosResult(int32_t code, const std::string& uid);

    void onSuccess(int32_t code, const std::string& uid);
    void onFail(int32_t code, const std::string& error);

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OnLoginCallback";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

/// Not recorded as a class-wide instance.
class OnOfferwallListener : public JavaListener {
public:
    Delegate<> callbackClosed;

    static std::shared_ptr<OnOfferwallListener> Create(Delegate<>::Fn onClosed);

    void onClosed();

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OnOfferwallListener";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

/// Not recorded as a class-wide instance.
class OnGetOfferwallListener : public JavaListener {
public:
    Delegate<int32_t> callbackCredited;

    static std::shared_ptr<OnGetOfferwallListener> Create(Delegate<int32_t>::Fn onCredited);

    void onCredited(int32_t credits);

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OnGetOfferwallListener";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

class CashoutCallbackListener : public JavaListener {
public:
    Delegate<bool> result;

    static std::shared_ptr<CashoutCallbackListener> Create(Delegate<bool>::Fn result);
    static InstanceSlot<CashoutCallbackListener> instance;
    static void onIosResult(bool isok);

    void onResult(bool isok);

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OrvenaCashoutListener";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

class GetGoldCashOutListener : public JavaListener {
public:
    Delegate<std::vector<CashOutData>> rd;

    static std::shared_ptr<GetGoldCashOutListener> Create(decltype(rd)::Fn rd);
    static InstanceSlot<GetGoldCashOutListener> instance;
    static void onIosResult(const std::string& result);

    /// `result` is a JSON array of cash-out options; a malformed one is logged and dropped.
    void onResult(const std::string& result);

    std::string_view JavaInterface() const override {
        return "com/orvena/sdk/OrvenaUnity$OnGetGoldCashOutListener";
    }
    bool OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) override;
};

/// Clears every class-wide instance (tests, a fresh game).
void ResetListenerInstances();

}  // namespace OrvenaSDK

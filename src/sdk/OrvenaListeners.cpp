/*
 * Turns answers from the SDK into calls of the game's handlers. They arrive in two ways:
 * OnJavaCall matches a method name and typed arguments on one particular listener, while the
 * static onIosResult functions look up the listener last recorded for their kind. Both lead to the
 * same on... methods, which run the handlers on the calling thread. Create fills a listener with
 * its handlers and, except for the offer-wall kinds, records it in the class-wide slot, replacing
 * the one before; a replaced listener still answers its own OnJavaCall.
 */
#include "sdk/OrvenaListeners.h"

#include <spdlog/spdlog.h>

namespace OrvenaSDK {

namespace {

// The type of out picks the overload, and with it the one variant alternative accepted. Nothing is
// converted: an int32_t is refused where a double is wanted. On a mismatch *out keeps its old
// value.
bool Take(const JavaArg& a, bool* out) {
    if (const bool* v = std::get_if<bool>(&a)) {
        *out = *v;
        return true;
    }
    return false;
}
bool Take(const JavaArg& a, int32_t* out) {
    if (const int32_t* v = std::get_if<int32_t>(&a)) {
        *out = *v;
        return true;
    }
    return false;
}
bool Take(const JavaArg& a, double* out) {
    if (const double* v = std::get_if<double>(&a)) {
        *out = *v;
        return true;
    }
    return false;
}
// A Java null String arrives as monostate and reads as "".
bool Take(const JavaArg& a, std::string* out) {
    if (const std::string* v = std::get_if<std::string>(&a)) {
        *out = *v;
        return true;
    }
    // Only the string overload accepts a null; for a bool or a number it counts as a mismatch. The
    // clear matters when out already holds text.
    if (std::holds_alternative<std::monostate>(a)) {
        out->clear();
        return true;
    }
    return false;
}

// Fills the outputs from args in order and succeeds only if the count and every type match.
// Outputs before the first mismatch are already written when it returns false, so callers may use
// them only on true.
template <typename... Ts>
bool Unpack(const std::vector<JavaArg>& args, Ts*... out) {
    // Checked first because the fold below indexes args without a bounds check.
    if (args.size() != sizeof...(Ts)) {
        return false;
    }
    size_t i = 0;
    // A fold over && runs left to right and stops at the first failure, which is what pairs
    // args[i++] with the right output.
    return (Take(args[i++], out) && ...);
}

// Gives the log lines a capitalised True or False; spdlog would print a bool in lower case.
const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}

}  // namespace

// Each slot starts out empty, so onIosResult does nothing until the first Create of its kind. A
// slot owns its listener, which therefore lives on until it is replaced or reset, even if nobody
// else holds it.
InstanceSlot<SDKCallbackListener> SDKCallbackListener::instance;
InstanceSlot<OnRewardListener> OnRewardListener::instance;
InstanceSlot<OnIntersListener> OnIntersListener::instance;
InstanceSlot<OnPayListener> OnPayListener::instance;
InstanceSlot<OnLoginListener> OnLoginListener::instance;
InstanceSlot<CashoutCallbackListener> CashoutCallbackListener::instance;
InstanceSlot<GetGoldCashOutListener> GetGoldCashOutListener::instance;

// Drops only the slots' own references. A listener still held elsewhere stays alive and keeps
// answering OnJavaCall; just the onIosResult route goes quiet. A new kind with a slot needs a line
// here as well.
void ResetListenerInstances() {
    SDKCallbackListener::instance.Set(nullptr);
    OnRewardListener::instance.Set(nullptr);
    OnIntersListener::instance.Set(nullptr);
    OnPayListener::instance.Set(nullptr);
    OnLoginListener::instance.Set(nullptr);
    CashoutCallbackListener::instance.Set(nullptr);
    GetGoldCashOutListener::instance.Set(nullptr);
}

// ---- SDKCallbackListener ------------------------------------------------------

std::shared_ptr<SDKCallbackListener> SDKCallbackListener::Create(decltype(result)::Fn fn) {
    auto p = std::make_shared<SDKCallbackListener>();
    p->result.Add(std::move(fn));
    // Recorded after the handler is added, so another thread that reads the slot does not find a
    // listener still without it. An empty fn is ignored by Add, leaving a listener that only logs.
    instance.Set(p);
    return p;
}

void SDKCallbackListener::onResult(const std::string& adid, bool is_organic,
                                   const std::string& network, const std::string& adgroup) {
    // Calling an empty Delegate would be harmless; the test saves copying the strings into its
    // by-value parameters.
    if (result.IsSet()) {
        result(adid, is_organic, network, adgroup);
    }
    spdlog::info("SDKCallbackListener_onResult: is_organic={}", TrueFalse(is_organic));
}

void SDKCallbackListener::onIosResult(const std::string& adid, bool is_organic,
                                      const std::string& network, const std::string& adgroup) {
    // Get returns its own shared_ptr and releases the slot's lock, so a handler may call Create
    // and replace the instance while this listener is still running.
    if (auto p = instance.Get()) {
        p->onResult(adid, is_organic, network, adgroup);
    }
}

bool SDKCallbackListener::OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) {
    std::string adid, network, adgroup;
    bool organic = false;
    // The argument order and types are the contract with the Java method: string, bool, string,
    // string. True is returned for a match even if no handler is set.
    if (method == "onResult" && Unpack(args, &adid, &organic, &network, &adgroup)) {
        onResult(adid, organic, network, adgroup);
        return true;
    }
    return false;
}

// ---- OnRewardListener -----------------------------------------------------------

std::shared_ptr<OnRewardListener> OnRewardListener::Create(Delegate<double>::Fn fn) {
    auto p = std::make_shared<OnRewardListener>();
    p->resultReward.Add(std::move(fn));
    // Only the revenue handler is filled, so on a listener made here the onReward() without
    // arguments runs no handler and just logs.
    p->hasRevenue = true;
    instance.Set(p);
    return p;
}

void OnRewardListener::onReward() {
    if (result.IsSet()) {
        result();
    }
    spdlog::info("OnRewardListener_onReward ");
}

void OnRewardListener::onReward(double revenue) {
    if (resultReward.IsSet()) {
        resultReward(revenue);
    }
    spdlog::info("OnRewardListener_onReward: {}", ShortestDecimal(revenue));
}

void OnRewardListener::onIosResult() {
    // Tests the handler as well as the slot, so without a handler not even the log line of
    // onReward is written. The overload below does the same with resultReward.
    if (auto p = instance.Get(); p && p->result.IsSet()) {
        p->onReward();
    }
}

void OnRewardListener::onIosResult(double revenue) {
    if (auto p = instance.Get(); p && p->resultReward.IsSet()) {
        p->onReward(revenue);
    }
}

bool OnRewardListener::OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) {
    if (method != "onReward") {
        return false;
    }
    double revenue = 0;
    // Both Java overloads share the name onReward, so the argument count decides: none means no
    // revenue is known, a single double is the revenue. Any other list is refused.
    if (args.empty()) {
        onReward();
        return true;
    }
    if (Unpack(args, &revenue)) {
        onReward(revenue);
        return true;
    }
    return false;
}

// ---- OnIntersListener -----------------------------------------------------------

std::shared_ptr<OnIntersListener> OnIntersListener::Create(Delegate<>::Fn fn) {
    auto p = std::make_shared<OnIntersListener>();
    p->result.Add(std::move(fn));
    instance.Set(p);
    return p;
}

void OnIntersListener::onClosed() {
    if (result.IsSet()) {
        result();
    }
    spdlog::info("OnIntersListener_onClosed ");
}

void OnIntersListener::onIosResult() {
    if (auto p = instance.Get()) {
        p->onClosed();
    }
}

bool OnIntersListener::OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) {
    if (method == "onClosed" && args.empty()) {
        onClosed();
        return true;
    }
    return false;
}

// ---- OnPayListener ----------------------------------------------------------------

std::shared_ptr<OnPayListener> OnPayListener::Create(decltype(callbackOnPayed)::Fn onPayedFn,
                                                     decltype(callbackOnError)::Fn onErrorFn) {
    auto p = std::make_shared<OnPayListener>();
    p->callbackOnPayed.Add(std::move(onPayedFn));
    // Either handler may be empty; that outcome is then only logged.
    p->callbackOnError.Add(std::move(onErrorFn));
    instance.Set(p);
    return p;
}

void OnPayListener::onPayed(const std::string& orderCode, const std::string& productId) {
    if (callbackOnPayed.IsSet()) {
        callbackOnPayed(orderCode, productId);
    }
    spdlog::info("OnPayListener_onPayed ");
}

void OnPayListener::onError(int32_t errorCode, const std::string& errorMsg) {
    if (callbackOnError.IsSet()) {
        callbackOnError(errorCode, errorMsg);
    }
    spdlog::info("OnPayListener_onError ");
}

void OnPayListener::onIosResult(const std::string& orderCode, const std::string& productId) {
    // Logged before the slot is read, so the answer leaves a trace even when no listener is
    // recorded.
    spdlog::info("onIosResult_onPayed : {}", orderCode);
    auto p = instance.Get();
    if (!p) {
        return;
    }
    // One entry point carries both outcomes. The order code "-2" marks an error, and productId
    // then holds the message: ("-2", "m") becomes onError(-2, "m"), while ("A1", "p") becomes
    // onPayed("A1", "p").
    if (orderCode == "-2") {
        p->onError(-2, productId);
    } else {
        p->onPayed(orderCode, productId);
    }
}

bool OnPayListener::OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) {
    std::string a, b;
    int32_t code = 0;
    if (method == "onPayed" && Unpack(args, &a, &b)) {
        onPayed(a, b);
        return true;
    }
    // The error code has to arrive as an int32_t; as text, such as "-2", it does not unpack and
    // the call is reported as unknown.
    if (method == "onError" && Unpack(args, &code, &b)) {
        onError(code, b);
        return true;
    }
    return false;
}

// ---- OnLoginListener --------------------------------------------------------------

std::shared_ptr<OnLoginListener> OnLoginListener::Create(
    decltype(callbackOnSucess)::Fn sucessCallback, decltype(callbackOnFail)::Fn failCallback) {
    auto p = std::make_shared<OnLoginListener>();
    p->callbackOnSucess.Add(std::move(sucessCallback));
    p->callbackOnFail.Add(std::move(failCallback));
    instance.Set(p);
    return p;
}

void OnLoginListener::onSuccess(int32_t code, const std::string& uid) {
    if (callbackOnSucess.IsSet()) {
        callbackOnSucess(code, uid);
    }
    spdlog::info("OnLoginListener_onSuccess ");
}

void OnLoginListener::onFail(int32_t code, const std::string& error) {
    if (callbackOnFail.IsSet()) {
        callbackOnFail(code, error);
    }
    spdlog::info("OnLoginListener_onFail ");
}

void OnLoginListener::onIosResult(int32_t code, const std::string& uid) {
    spdlog::info("onIosResult : {} {}", code, uid);
    auto p = instance.Get();
    if (!p) {
        return;
    }
    // Code 1 alone means success. With any other code the second argument is passed on as the
    // error text, so (0, "m") becomes onFail(0, "m"). The Java route has separate methods and
    // passes its code on unchanged.
    if (code == 1) {
        p->onSuccess(1, uid);
    } else {
        p->onFail(code, uid);
    }
}

bool OnLoginListener::OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) {
    int32_t code = 0;
    std::string text;
    if (method == "onSuccess" && Unpack(args, &code, &text)) {
        onSuccess(code, text);
        return true;
    }
    if (method == "onFail" && Unpack(args, &code, &text)) {
        onFail(code, text);
        return true;
    }
    return false;
}

// ---- offer wall ---------------------------------------------------------------------

std::shared_ptr<OnOfferwallListener> OnOfferwallListener::Create(Delegate<>::Fn onClosedFn) {
    // No slot keeps this listener, so the returned pointer is its only owner at first; it must be
    // held by someone until the wall closes.
    auto p = std::make_shared<OnOfferwallListener>();
    p->callbackClosed.Add(std::move(onClosedFn));
    return p;
}

void OnOfferwallListener::onClosed() {
    if (callbackClosed.IsSet()) {
        callbackClosed();
    }
}

bool OnOfferwallListener::OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) {
    if (method == "onClosed" && args.empty()) {
        onClosed();
        return true;
    }
    return false;
}

std::shared_ptr<OnGetOfferwallListener> OnGetOfferwallListener::Create(
    Delegate<int32_t>::Fn onCreditedFn) {
    auto p = std::make_shared<OnGetOfferwallListener>();
    p->callbackCredited.Add(std::move(onCreditedFn));
    return p;
}

void OnGetOfferwallListener::onCredited(int32_t credits) {
    if (callbackCredited.IsSet()) {
        callbackCredited(credits);
    }
    spdlog::info("OnGetOfferwallListener_onCredited ");
}

bool OnGetOfferwallListener::OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) {
    int32_t credits = 0;
    // Credits must be an int32_t; an int64_t or a double is refused rather than narrowed.
    if (method == "onCredited" && Unpack(args, &credits)) {
        onCredited(credits);
        return true;
    }
    return false;
}

// ---- cash-out -------------------------------------------------------------------------

std::shared_ptr<CashoutCallbackListener> CashoutCallbackListener::Create(Delegate<bool>::Fn fn) {
    auto p = std::make_shared<CashoutCallbackListener>();
    p->result.Add(std::move(fn));
    instance.Set(p);
    return p;
}

void CashoutCallbackListener::onResult(bool isok) {
    if (result.IsSet()) {
        result(isok);
    }
    spdlog::info("CashoutCallbackListener_onResult: isok={}", TrueFalse(isok));
}

void CashoutCallbackListener::onIosResult(bool isok) {
    if (auto p = instance.Get()) {
        p->onResult(isok);
    }
}

bool CashoutCallbackListener::OnJavaCall(std::string_view method,
                                         const std::vector<JavaArg>& args) {
    bool ok = false;
    // Takes exactly one bool; a null or a number in its place makes the call unknown.
    if (method == "onResult" && Unpack(args, &ok)) {
        onResult(ok);
        return true;
    }
    return false;
}

std::shared_ptr<GetGoldCashOutListener> GetGoldCashOutListener::Create(decltype(rd)::Fn fn) {
    auto p = std::make_shared<GetGoldCashOutListener>();
    p->rd.Add(std::move(fn));
    instance.Set(p);
    return p;
}

void GetGoldCashOutListener::onResult(const std::string& text) {
    std::string error;
    // The parser reads an object with a "list" field, so the bare array is wrapped first: []
    // becomes {"list":[]}. Empty text, which is also how a Java null arrives, gives {"list":},
    // which is not valid JSON.
    auto response = ParseCashOutResponse("{\"list\":" + text + "}", &error);
    if (!response) {
        spdlog::error("GetGoldCashOutListener_onResult: unreadable cash-out list ({})", error);
        // Handlers are not told of a failure, so a caller waiting for the list gets no answer in
        // this case.
        return;
    }
    if (rd.IsSet()) {
        // The parsed response is a local that is not used again, so its list can be moved;
        // Delegate then hands each handler its own copy.
        rd(std::move(response->list));
    }
}

void GetGoldCashOutListener::onIosResult(const std::string& text) {
    if (auto p = instance.Get()) {
        p->onResult(text);
    }
}

bool GetGoldCashOutListener::OnJavaCall(std::string_view method, const std::vector<JavaArg>& args) {
    std::string text;
    if (method == "onResult" && Unpack(args, &text)) {
        // True means only that the call was recognised; it is returned even if onResult could not
        // read the text.
        onResult(text);
        return true;
    }
    return false;
}

}  // namespace OrvenaSDK

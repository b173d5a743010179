#include "sdk/jni/JniBackend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include <spdlog/spdlog.h>

#include "sdk/jni/JavaText.h"

namespace OrvenaSDK {

namespace {

std::atomic<int64_t> liveListeners{0};

// Boxed argument types the SDK's listener methods use, cached as global references
// when the natives are registered.
struct Boxes {
    jclass booleanClass = nullptr, integerClass = nullptr, longClass = nullptr,
           doubleClass = nullptr, floatClass = nullptr, numberClass = nullptr,
           stringClass = nullptr;
    jmethodID booleanValue = nullptr, intValue = nullptr, longValue = nullptr,
              doubleValue = nullptr;
};
Boxes boxes;
std::mutex registerMutex;
bool registered = false;

jclass GlobalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (local == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

static_assert(sizeof(jchar) == sizeof(char16_t), "Java chars are UTF-16 code units");

// Every string from Java comes through here, as UTF-16 (see JavaText.h).
std::string JavaString(JNIEnv* env, jstring s) {
    if (s == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        spdlog::error("SDK over JNI: a Java string of {} chars could not be read", length);
        return {};
    }
    std::u16string units(static_cast<size_t>(length), u'\0');
    std::memcpy(units.data(), chars, units.size() * sizeof(jchar));
    env->ReleaseStringChars(s, chars);
    return Utf16ToUtf8(units);
}

// Every string to Java is made here, from UTF-16. On failure the Java exception
// stays pending, and CallVoid reports it instead of making the call.
jstring NewJavaString(JNIEnv* env, const std::string& text) {
    if (env->ExceptionCheck()) {
        return nullptr;  // an earlier argument failed; no JNI call may run now
    }
    const std::u16string units = Utf8ToUtf16(text);
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
        if (jclass error = env->FindClass("java/lang/IllegalArgumentException")) {
            env->ThrowNew(error, "text too long for a Java string");
        }
        return nullptr;
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

JavaArg Unbox(JNIEnv* env, jobject o) {
    if (o == nullptr) {
        return std::monostate{};
    }
    if (env->IsInstanceOf(o, boxes.stringClass)) {
        return JavaString(env, static_cast<jstring>(o));
    }
    JavaArg out = std::monostate{};
    if (env->IsInstanceOf(o, boxes.booleanClass)) {
        out = env->CallBooleanMethod(o, boxes.booleanValue) == JNI_TRUE;
    } else if (env->IsInstanceOf(o, boxes.integerClass)) {
        out = static_cast<int32_t>(env->CallIntMethod(o, boxes.intValue));
    } else if (env->IsInstanceOf(o, boxes.longClass)) {
        out = static_cast<int64_t>(env->CallLongMethod(o, boxes.longValue));
    } else if (env->IsInstanceOf(o, boxes.doubleClass) || env->IsInstanceOf(o, boxes.floatClass)) {
        out = static_cast<double>(env->CallDoubleMethod(o, boxes.doubleValue));
    } else if (env->IsInstanceOf(o, boxes.numberClass)) {  // Short, Byte
        out = static_cast<int32_t>(env->CallIntMethod(o, boxes.intValue));
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::monostate{};
    }
    return out;
}

// NativeListenerHandler.nativeCall: runs on the SDK's thread. Nothing may escape
// into the JVM, so a failing game callback is logged here.
void JNICALL NativeCall(JNIEnv* env, jclass, jlong handle, jstring jmethod, jobjectArray jargs) {
    auto* holder = reinterpret_cast<std::shared_ptr<JavaListener>*>(handle);
    if (holder == nullptr || !*holder) {
        return;
    }
    const std::string method = JavaString(env, jmethod);
    std::vector<JavaArg> args;
    const jsize n = jargs == nullptr ? 0 : env->GetArrayLength(jargs);
    args.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        jobject o = env->GetObjectArrayElement(jargs, i);
        args.push_back(Unbox(env, o));
        env->DeleteLocalRef(o);
    }
    try {
        if (!(*holder)->OnJavaCall(method, args)) {
            spdlog::warn(
                "SDK listener {}: no method {} with {} argument(s) of these types; "
                "call dropped",
                (*holder)->JavaInterface(), method, args.size());
        }
    } catch (const std::exception& e) {
        spdlog::error("SDK listener {}.{} failed: {}", (*holder)->JavaInterface(), method,
                      e.what());
    } catch (...) {
        spdlog::error("SDK listener {}.{} failed", (*holder)->JavaInterface(), method);
    }
}

void JNICALL NativeRelease(JNIEnv*, jclass, jlong handle) {
    auto* holder = reinterpret_cast<std::shared_ptr<JavaListener>*>(handle);
    if (holder != nullptr) {
        delete holder;
        liveListeners.fetch_sub(1);
    }
}

bool RegisterNatives(JNIEnv* env, jclass handlerClass) {
    std::lock_guard lock(registerMutex);
    if (registered) {
        return true;
    }
    boxes.booleanClass = GlobalClass(env, "java/lang/Boolean");
    boxes.integerClass = GlobalClass(env, "java/lang/Integer");
    boxes.longClass = GlobalClass(env, "java/lang/Long");
    boxes.doubleClass = GlobalClass(env, "java/lang/Double");
    boxes.floatClass = GlobalClass(env, "java/lang/Float");
    boxes.numberClass = GlobalClass(env, "java/lang/Number");
    boxes.stringClass = GlobalClass(env, "java/lang/String");
    boxes.booleanValue = env->GetMethodID(boxes.booleanClass, "booleanValue", "()Z");
    boxes.intValue = env->GetMethodID(boxes.numberClass, "intValue", "()I");
    boxes.longValue = env->GetMethodID(boxes.numberClass, "longValue", "()J");
    boxes.doubleValue = env->GetMethodID(boxes.numberClass, "doubleValue", "()D");
    JNINativeMethod natives[] = {
        {const_cast<char*>("nativeCall"),
         const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
         reinterpret_cast<void*>(&NativeCall)},
        {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&NativeRelease)},
    };
    if (env->RegisterNatives(handlerClass, natives, 2) != JNI_OK) {
        env->ExceptionClear();
        return false;
    }
    registered = true;
    return true;
}

// Detaches a thread this back end attached, when the thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local ThreadAttachment attachment;

// Built by appending: GCC 12 warns wrongly (-Wrestrict) on "(" + std::string(...).
std::string Sig(std::string_view args, std::string_view ret = "V") {
    std::string sig = "(";
    sig.append(args).append(")").append(ret);
    return sig;
}
std::string L(std::string_view iface) {
    std::string type = "L";
    type.append(iface).append(";");
    return type;
}
constexpr const char* kString = "Ljava/lang/String;";

}  // namespace

// A local reference frame for one operation: everything the call creates is freed
// when it ends.
class JniBackend::Frame {
public:
    explicit Frame(JNIEnv* env) : env_(env) {
        ok_ = env_ != nullptr && env_->PushLocalFrame(16) == 0;
        if (env_ != nullptr && !ok_) {
            env_->ExceptionClear();
        }
    }
    ~Frame() {
        if (ok_) {
            env_->PopLocalFrame(nullptr);
        }
    }
    explicit operator bool() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_ = false;
};

int64_t JniBackend::LiveListeners() {
    return liveListeners.load();
}

std::shared_ptr<JniBackend> JniBackend::Create(JavaVM* vm, const std::string& sdkClass) {
    std::shared_ptr<JniBackend> b(new JniBackend(vm));
    b->sdkClassName_ = sdkClass;
    JNIEnv* env = b->Env();
    if (env == nullptr) {
        spdlog::error("SDK over JNI: this thread cannot reach the JVM; SDK calls do nothing");
        return b;
    }
    b->sdkClass_ = GlobalClass(env, sdkClass.c_str());
    if (b->sdkClass_ == nullptr) {
        spdlog::error("SDK over JNI: class {} not found; SDK calls do nothing", sdkClass);
    }
    b->handlerClass_ = GlobalClass(env, kHandlerClass);
    if (b->handlerClass_ != nullptr && RegisterNatives(env, b->handlerClass_)) {
        b->handlerCtor_ = env->GetMethodID(b->handlerClass_, "<init>", "(J)V");
    } else {
        spdlog::error(
            "SDK over JNI: listener class {} not usable; calls that need a "
            "listener do nothing",
            kHandlerClass);
    }
    b->proxyClass_ = GlobalClass(env, "java/lang/reflect/Proxy");
    b->classClass_ = GlobalClass(env, "java/lang/Class");
    if (b->proxyClass_ != nullptr && b->classClass_ != nullptr) {
        b->newProxy_ = env->GetStaticMethodID(
            b->proxyClass_, "newProxyInstance",
            "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)"
            "Ljava/lang/Object;");
        b->getClassLoader_ =
            env->GetMethodID(b->classClass_, "getClassLoader", "()Ljava/lang/ClassLoader;");
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    return b;
}

JniBackend::~JniBackend() {
    JNIEnv* env = Env();
    if (env == nullptr) {
        return;
    }
    for (jobject r : {static_cast<jobject>(sdkClass_), static_cast<jobject>(handlerClass_),
                      static_cast<jobject>(proxyClass_), static_cast<jobject>(classClass_)}) {
        if (r != nullptr) {
            env->DeleteGlobalRef(r);
        }
    }
    for (auto& [name, entry] : interfaces_) {
        if (entry.first != nullptr) {
            env->DeleteGlobalRef(entry.first);
        }
        if (entry.second != nullptr) {
            env->DeleteGlobalRef(entry.second);
        }
    }
}

JNIEnv* JniBackend::Env() {
    JNIEnv* env = nullptr;
    const jint rc = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) {
        return env;
    }
    if (rc != JNI_EDETACHED) {
        return nullptr;
    }
#ifdef __ANDROID__
    if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) {
#else
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
#endif
        return nullptr;
    }
    attachment.vm = vm_;
    return env;
}

void JniBackend::LogOnce(const std::string& key, const std::string& message) {
    std::lock_guard lock(mutex_);
    if (logged_.insert(key).second) {
        spdlog::error("{}", message);
    }
}

bool JniBackend::Failed(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    jthrowable t = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text;
    if (t != nullptr) {
        jclass cls = env->GetObjectClass(t);
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString != nullptr) {
            auto s = static_cast<jstring>(env->CallObjectMethod(t, toString));
            if (!env->ExceptionCheck()) {
                text = JavaString(env, s);
            }
            env->ExceptionClear();
            env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(t);
    }
    spdlog::error("SDK call {} threw {}", what, text.empty() ? "a Java exception" : text);
    return true;
}

jmethodID JniBackend::Method(JNIEnv* env, const char* name, const char* sig) {
    if (sdkClass_ == nullptr) {
        return nullptr;  // logged once at creation
    }
    std::string key = std::string(name) + sig;
    {
        std::lock_guard lock(mutex_);
        if (auto it = methods_.find(key); it != methods_.end()) {
            return it->second;
        }
    }
    jmethodID m = env->GetStaticMethodID(sdkClass_, name, sig);
    if (m == nullptr) {
        env->ExceptionClear();
        LogOnce("m:" + key, "SDK over JNI: " + sdkClassName_ + "." + name + sig +
                                " not found; the call does nothing");
    }
    std::lock_guard lock(mutex_);
    methods_.emplace(key, m);
    return m;
}

jclass JniBackend::Interface(JNIEnv* env, std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = interfaces_.find(name); it != interfaces_.end()) {
        return it->second.first;
    }
    jclass iface = GlobalClass(env, std::string(name).c_str());
    jobject loader = nullptr;
    if (iface != nullptr && getClassLoader_ != nullptr) {
        jobject local = env->CallObjectMethod(iface, getClassLoader_);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (local != nullptr) {
            loader = env->NewGlobalRef(local);
            env->DeleteLocalRef(local);
        }
    }
    interfaces_.emplace(std::string(name), std::make_pair(iface, loader));
    return iface;
}

jobject JniBackend::Proxy(JNIEnv* env, std::shared_ptr<JavaListener> listener) {
    if (!listener) {
        return nullptr;
    }
    const std::string name(listener->JavaInterface());
    jclass iface = Interface(env, name);
    if (iface == nullptr || handlerCtor_ == nullptr || newProxy_ == nullptr) {
        LogOnce("i:" + name, "SDK over JNI: listener interface " + name +
                                 " not available; calls with it do nothing");
        return nullptr;
    }
    jobject loader = nullptr;
    {
        std::lock_guard lock(mutex_);
        loader = interfaces_[name].second;
    }
    auto* holder = new std::shared_ptr<JavaListener>(std::move(listener));
    liveListeners.fetch_add(1);
    jobject handler = env->NewObject(handlerClass_, handlerCtor_, reinterpret_cast<jlong>(holder));
    if (handler == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        delete holder;
        liveListeners.fetch_sub(1);
        return nullptr;
    }
    // From here the handler owns the holder (released by its finalizer).
    jobjectArray ifaces = env->NewObjectArray(1, classClass_, iface);
    jobject proxy = env->CallStaticObjectMethod(proxyClass_, newProxy_, loader, ifaces, handler);
    if (Failed(env, "Proxy.newProxyInstance")) {
        return nullptr;
    }
    return proxy;
}

bool JniBackend::ListenerArg(JNIEnv* env, std::shared_ptr<JavaListener> listener, jobject* out) {
    *out = nullptr;
    if (!listener) {
        return true;  // the SDK gets a null listener, as the caller asked
    }
    *out = Proxy(env, std::move(listener));
    return *out != nullptr;
}

template <typename... A>
void JniBackend::CallVoid(JNIEnv* env, const char* name, const char* sig, A... args) {
    // An argument that could not be made (a string, an array) left its exception.
    if (Failed(env, name)) {
        return;
    }
    jmethodID m = Method(env, name, sig);
    if (m == nullptr) {
        return;
    }
    env->CallStaticVoidMethod(sdkClass_, m, args...);
    Failed(env, name);
}

bool JniBackend::CallBool(const char* name) {
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame) {
        return false;
    }
    jmethodID m = Method(env, name, "()Z");
    if (m == nullptr) {
        return false;
    }
    const jboolean r = env->CallStaticBooleanMethod(sdkClass_, m);
    if (Failed(env, name)) {
        return false;
    }
    return r == JNI_TRUE;
}

void JniBackend::CallWithListener(const char* name, const char* sig,
                                  std::shared_ptr<JavaListener> l) {
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, name, sig) == nullptr) {
        return;
    }
    jobject proxy = nullptr;
    if (ListenerArg(env, std::move(l), &proxy)) {
        CallVoid(env, name, sig, proxy);
    }
}

// ---- the operations ---------------------------------------------------------------

void JniBackend::Init(std::string_view, const std::string& configJson,
                      std::shared_ptr<SDKCallbackListener> listener) {
    static const std::string sig =
        Sig(std::string(kString) + L("com/orvena/sdk/OrvenaUnity$OrvenaUnityListener"));
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, "init", sig.c_str()) == nullptr) {
        return;
    }
    jobject proxy = nullptr;
    if (ListenerArg(env, std::move(listener), &proxy)) {
        CallVoid(env, "init", sig.c_str(), NewJavaString(env, configJson), proxy);
    }
}

void JniBackend::Event(const std::string& kind, const std::string& name, const std::string& value) {
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame) {
        return;
    }
    static const std::string sig = Sig(std::string(kString) + kString + kString);
    if (Method(env, "Event", sig.c_str()) == nullptr) {
        return;
    }
    CallVoid(env, "Event", sig.c_str(), NewJavaString(env, kind), NewJavaString(env, name),
             NewJavaString(env, value));
}

void JniBackend::ShowRewardVideoAd(std::shared_ptr<OnRewardListener> listener) {
    static const std::string sig = Sig(L("com/orvena/sdk/OrvenaUnity$OnRewardRevListener"));
    CallWithListener("ShowRewardVideoAd", sig.c_str(), std::move(listener));
}

bool JniBackend::RewardAdIsReady() {
    return CallBool("RewardAdIsReady");
}

void JniBackend::ShowInterstitialAd(std::shared_ptr<OnIntersListener> listener) {
    static const std::string sig = Sig(L("com/orvena/sdk/OrvenaUnity$OnInterstitialListener"));
    CallWithListener("ShowInterstitialAd", sig.c_str(), std::move(listener));
}

bool JniBackend::InterstitialIsReady() {
    return CallBool("InterstitialIsReady");
}

void JniBackend::CreateBanner(int32_t width, int32_t height, bool isbottom, int32_t margin,
                              int32_t left) {
    JNIEnv* env = Env();
    Frame frame(env);
    if (frame) {
        CallVoid(env, "CreateBanner", "(IIZII)V", static_cast<jint>(width),
                 static_cast<jint>(height), static_cast<jboolean>(isbottom ? JNI_TRUE : JNI_FALSE),
                 static_cast<jint>(margin), static_cast<jint>(left));
    }
}

void JniBackend::ClearBanner() {
    JNIEnv* env = Env();
    Frame frame(env);
    if (frame) {
        CallVoid(env, "ClearBanner", "()V");
    }
}

void JniBackend::showMediationDebugger() {
    JNIEnv* env = Env();
    Frame frame(env);
    if (frame) {
        CallVoid(env, "showMediationDebugger", "()V");
    }
}

void JniBackend::Pay(const std::string& orderJson, std::shared_ptr<OnPayListener> listener) {
    static const std::string sig =
        Sig(std::string(kString) + L("com/orvena/sdk/OrvenaUnity$OnPayListener"));
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, "Pay", sig.c_str()) == nullptr) {
        return;
    }
    jobject proxy = nullptr;
    if (ListenerArg(env, std::move(listener), &proxy)) {
        CallVoid(env, "Pay", sig.c_str(), NewJavaString(env, orderJson), proxy);
    }
}

void JniBackend::AppReview() {
    JNIEnv* env = Env();
    Frame frame(env);
    if (frame) {
        CallVoid(env, "GGAppReview", "()V");
    }
}

void JniBackend::Vibrator(const std::vector<int64_t>& pattern) {
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, "Vibrator", "([J)V") == nullptr) {
        return;
    }
    const auto n = static_cast<jsize>(pattern.size());
    jlongArray array = env->NewLongArray(n);
    if (array == nullptr) {
        Failed(env, "Vibrator");
        return;
    }
    std::vector<jlong> values(pattern.begin(), pattern.end());
    env->SetLongArrayRegion(array, 0, n, values.data());
    CallVoid(env, "Vibrator", "([J)V", array);
}

void JniBackend::Login(bool canClose, std::shared_ptr<OnLoginListener> listener) {
    static const std::string sig =
        Sig(std::string("Z").append(L("com/orvena/sdk/OrvenaUnity$OnLoginCallback")));
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, "Login", sig.c_str()) == nullptr) {
        return;
    }
    jobject proxy = nullptr;
    if (ListenerArg(env, std::move(listener), &proxy)) {
        CallVoid(env, "Login", sig.c_str(), static_cast<jboolean>(canClose ? JNI_TRUE : JNI_FALSE),
                 proxy);
    }
}

void JniBackend::GuestLogin(std::shared_ptr<OnLoginListener> listener) {
    static const std::string sig = Sig(L("com/orvena/sdk/OrvenaUnity$OnLoginCallback"));
    CallWithListener("GuestLogin", sig.c_str(), std::move(listener));
}

bool JniBackend::CheckLogin() {
    return CallBool("CheckLogin");
}

void JniBackend::Logout() {
    JNIEnv* env = Env();
    Frame frame(env);
    if (frame) {
        CallVoid(env, "Logout", "()V");
    }
}

void JniBackend::ShowOfferwall(int32_t ty, std::shared_ptr<OnOfferwallListener> listener) {
    static const std::string sig =
        Sig(std::string("I").append(L("com/orvena/sdk/OrvenaUnity$OnOfferwallListener")));
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, "ShowOfferwall", sig.c_str()) == nullptr) {
        return;
    }
    jobject proxy = nullptr;
    if (ListenerArg(env, std::move(listener), &proxy)) {
        CallVoid(env, "ShowOfferwall", sig.c_str(), static_cast<jint>(ty), proxy);
    }
}

void JniBackend::GetOfferwall(int32_t ty, std::shared_ptr<OnGetOfferwallListener> listener) {
    static const std::string sig =
        Sig(std::string("I").append(L("com/orvena/sdk/OrvenaUnity$OnGetOfferwallListener")));
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, "GetOfferwall", sig.c_str()) == nullptr) {
        return;
    }
    jobject proxy = nullptr;
    if (ListenerArg(env, std::move(listener), &proxy)) {
        CallVoid(env, "GetOfferwall", sig.c_str(), static_cast<jint>(ty), proxy);
    }
}

void JniBackend::Cashout(const std::string& dataJson, int32_t gold, int32_t days, int32_t watch,
                         double amount, std::shared_ptr<CashoutCallbackListener> listener) {
    static const std::string sig =
        Sig(std::string(kString) + "IIID" + L("com/orvena/sdk/OrvenaUnity$OrvenaCashoutListener"));
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, "CashOut", sig.c_str()) == nullptr) {
        return;
    }
    jobject proxy = nullptr;
    if (ListenerArg(env, std::move(listener), &proxy)) {
        CallVoid(env, "CashOut", sig.c_str(), NewJavaString(env, dataJson), static_cast<jint>(gold),
                 static_cast<jint>(days), static_cast<jint>(watch), static_cast<jdouble>(amount),
                 proxy);
    }
}

void JniBackend::GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener) {
    static const std::string sig = Sig(L("com/orvena/sdk/OrvenaUnity$OnGetGoldCashOutListener"));
    CallWithListener("GetGoldCashOut", sig.c_str(), std::move(listener));
}

void JniBackend::PostCashOut(const std::string& account, const std::string& name,
                             const std::string& email, int32_t cashouttype, double amount) {
    static const std::string sig = Sig(std::string(kString) + kString + kString + "ID");
    JNIEnv* env = Env();
    Frame frame(env);
    if (!frame || Method(env, "PostCashOut", sig.c_str()) == nullptr) {
        return;
    }
    CallVoid(env, "PostCashOut", sig.c_str(), NewJavaString(env, account), NewJavaString(env, name),
             NewJavaString(env, email), static_cast<jint>(cashouttype),
             static_cast<jdouble>(amount));
}

// ---- the desktop JVM -------------------------------------------------------------------

JavaVM* DesktopJvm(const std::string& classpath, std::string* error,
                   const std::vector<std::string>& extraOptions) {
    static std::mutex mutex;
    static JavaVM* created = nullptr;
    std::lock_guard lock(mutex);
    if (created != nullptr) {
        return created;
    }
    auto fail = [error](std::string why) -> JavaVM* {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return nullptr;
    };
    std::vector<std::string> candidates;
    if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') {
        candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    }
#ifdef TW_JVM_LIBRARY
    candidates.emplace_back(TW_JVM_LIBRARY);
#endif
    candidates.emplace_back("libjvm.so");
    void* lib = nullptr;
    for (const std::string& path : candidates) {
        lib = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (lib != nullptr) {
            break;
        }
    }
    if (lib == nullptr) {
        return fail("no JVM library found (set JAVA_HOME)");
    }
    using GetCreated = jint(JNICALL*)(JavaVM**, jsize, jsize*);
    using CreateVm = jint(JNICALL*)(JavaVM**, void**, void*);
    auto getCreated = reinterpret_cast<GetCreated>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
    auto createVm = reinterpret_cast<CreateVm>(dlsym(lib, "JNI_CreateJavaVM"));
    if (getCreated == nullptr || createVm == nullptr) {
        return fail("the JVM library has no JNI entry points");
    }
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (getCreated(&existing, 1, &count) == JNI_OK && count > 0) {
        created = existing;
        return created;
    }
    std::string path = "-Djava.class.path=" + classpath;
#ifdef TW_SDK_JAVA_CLASSES
    if (!classpath.empty()) {
        path += ':';
    }
    path += TW_SDK_JAVA_CLASSES;
#endif
    std::vector<std::string> texts = {path, "-Xrs"};
    texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = texts[i].data();
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (createVm(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        return fail("the JVM did not start");
    }
    created = vm;
    return created;
}

}  // namespace OrvenaSDK

/*
 * Carries engine calls over JNI to static methods of one Java class. Create looks up the class and
 * its method ids once, and the later calls reuse them through m_. A call fetches the JNI
 * environment afresh, gives up quietly without one, and passes through Threw so that no Java
 * exception stays pending into the next JNI call. Local references are deleted by hand, since a
 * long-running native loop may not return to Java, which would free them. StartPlatform feeds the
 * results into Platform.
 */
#include "engine/android/DeviceServices.h"

#include <spdlog/spdlog.h>

#include "engine/android/AndroidApi.h"

namespace tw::android {

namespace {

JNIEnv* Env() {
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
}

/// SDL's activity as a local reference that deletes itself.
class Activity {
public:
    // The activity is fetched only when there is an environment, because the destructor needs env_
    // to delete the reference.
    explicit Activity(JNIEnv* env)
        : env_(env), ref_(env ? static_cast<jobject>(SDL_AndroidGetActivity()) : nullptr) {}
    ~Activity() {
        if (ref_)
            env_->DeleteLocalRef(ref_);
    }
    // Not copyable: two copies would delete the same local reference twice.
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;
    jobject get() const { return ref_; }

private:
    JNIEnv* env_;
    jobject ref_;
};

// Copies a Java string into a std::string; null gives an empty one. The caller still owns the
// reference s.
std::string Text(JNIEnv* env, jstring s) {
    if (!s)
        return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    // A null result leaves an exception pending, so it is cleared here before the caller makes
    // further JNI calls.
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

/// Logs and clears a pending Java exception; true when there was one.
bool Threw(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck())
        return false;
    jthrowable t = env->ExceptionOccurred();
    // Must come before the toString lookup and call below: JNI allows hardly any calls while an
    // exception is pending.
    env->ExceptionClear();
    std::string text;
    if (t) {
        jclass cls = env->GetObjectClass(t);
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto s = static_cast<jstring>(env->CallObjectMethod(t, toString));
            // toString can throw as well; its result is read only if it did not, otherwise the log
            // falls back to a generic text.
            if (!env->ExceptionCheck())
                text = Text(env, s);
            env->ExceptionClear();
            if (s)
                env->DeleteLocalRef(s);
        }
        // Also covers a failed toString lookup, which leaves its own exception pending.
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(t);
    }
    spdlog::error("DeviceServices.{} threw {}", what, text.empty() ? "a Java exception" : text);
    return true;
}

}  // namespace

struct DeviceServices::Methods {
    jclass cls = nullptr;
    jmethodID localeTag = nullptr;
    jmethodID vibrate = nullptr;
    jmethodID openStorePage = nullptr;
    jmethodID reachability = nullptr;
    jmethodID moveToBack = nullptr;
};

std::unique_ptr<DeviceServices> DeviceServices::Create(std::string* error) {
    JNIEnv* env = Env();
    if (!env) {
        *error = "no JNI environment";
        return nullptr;
    }
    jclass local = env->FindClass(kClass);
    if (!local) {
        env->ExceptionClear();
        *error = std::string("class ") + kClass + " not found";
        return nullptr;
    }
    // Owned from here on, so a return below on a missing method runs the destructor, which frees
    // the global class reference.
    std::unique_ptr<DeviceServices> d(new DeviceServices);
    d->m_ = std::make_unique<Methods>();
    Methods& m = *d->m_;
    // FindClass gives a local reference, which does not outlive its native frame. The global one
    // stays usable and keeps the class loaded, so the method ids remain valid.
    m.cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    struct Wanted {
        jmethodID* id;
        const char* name;
        const char* signature;
    };
    // Names and signatures must match the Java class exactly: "(Landroid/content/Context;[J)V"
    // takes a Context and a long[] and returns void.
    const Wanted wanted[] = {
        {&m.localeTag, "localeTag", "()Ljava/lang/String;"},
        {&m.vibrate, "vibrate", "(Landroid/content/Context;[J)V"},
        {&m.openStorePage, "openStorePage",
         "(Landroid/app/Activity;Ljava/lang/String;Ljava/lang/String;)V"},
        {&m.reachability, "reachability", "(Landroid/content/Context;)I"},
        {&m.moveToBack, "moveToBack", "(Landroid/app/Activity;)V"},
    };
    for (const Wanted& w : wanted) {
        *w.id = env->GetStaticMethodID(m.cls, w.name, w.signature);
        if (!*w.id) {
            env->ExceptionClear();
            *error = std::string("no method ") + w.name + w.signature + " in " + kClass;
            return nullptr;
        }
    }
    return d;
}

DeviceServices::~DeviceServices() {
    if (m_ && m_->cls) {
        if (JNIEnv* env = Env())
            env->DeleteGlobalRef(m_->cls);
    }
}

std::string DeviceServices::LocaleTag() {
    JNIEnv* env = Env();
    if (!env)
        return {};
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(m_->cls, m_->localeTag));
    if (Threw(env, "localeTag"))
        return {};
    std::string tag = Text(env, s);
    if (s)
        env->DeleteLocalRef(s);
    return tag;
}

void DeviceServices::Vibrate(const std::vector<long>& pattern) {
    JNIEnv* env = Env();
    if (!env)
        return;
    Activity activity(env);
    jlongArray array = env->NewLongArray(static_cast<jsize>(pattern.size()));
    if (!array) {
        Threw(env, "vibrate");
        return;
    }
    // Copied element by element because long is 32 bits on some Android targets while jlong is
    // always 64.
    std::vector<jlong> values(pattern.begin(), pattern.end());
    env->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    env->CallStaticVoidMethod(m_->cls, m_->vibrate, activity.get(), array);
    Threw(env, "vibrate");
    env->DeleteLocalRef(array);
}

void DeviceServices::OpenStorePage(const std::string& url, const std::string& marketPackage) {
    JNIEnv* env = Env();
    if (!env)
        return;
    Activity activity(env);
    jstring jurl = env->NewStringUTF(url.c_str());
    // Skipped when the first string failed, as its exception is still pending; Threw below then
    // logs and clears it.
    jstring jpackage = jurl ? env->NewStringUTF(marketPackage.c_str()) : nullptr;
    if (jurl && jpackage)
        env->CallStaticVoidMethod(m_->cls, m_->openStorePage, activity.get(), jurl, jpackage);
    Threw(env, "openStorePage");
    for (jstring s : {jurl, jpackage}) {
        if (s)
            env->DeleteLocalRef(s);
    }
}

NetworkReachability DeviceServices::Reachability() {
    JNIEnv* env = Env();
    if (!env)
        return NetworkReachability::ViaLocalAreaNetwork;  // cannot tell: do not block the game
    Activity activity(env);
    jint r = env->CallStaticIntMethod(m_->cls, m_->reachability, activity.get());
    if (Threw(env, "reachability"))
        return NetworkReachability::ViaLocalAreaNetwork;
    // 0 means offline and 1 carrier data; any other value counts as a local network.
    switch (r) {
        case 0:
            return NetworkReachability::NotReachable;
        case 1:
            return NetworkReachability::ViaCarrierDataNetwork;
        default:
            return NetworkReachability::ViaLocalAreaNetwork;
    }
}

void DeviceServices::MoveToBack() {
    JNIEnv* env = Env();
    if (!env)
        return;
    Activity activity(env);
    env->CallStaticVoidMethod(m_->cls, m_->moveToBack, activity.get());
    Threw(env, "moveToBack");
}

std::unique_ptr<DeviceServices> StartPlatform(std::string* error) {
    // Done before Create, so the data folder is set even when the services cannot be bound.
    if (const char* folder = SDL_AndroidGetInternalStoragePath()) {
        Platform::SetDataFolder(folder);
    } else {
        // SDL_GetPrefPath, which Platform falls back on, gives the same folder.
        spdlog::error("no internal storage path from SDL: {}", SDL_GetError());
    }
    std::unique_ptr<DeviceServices> device = DeviceServices::Create(error);
    if (!device)
        return nullptr;
    Platform::SetLocaleTag(device->LocaleTag());
    // Read once here; this function does not refresh it later.
    Platform::SetInternetReachability(device->Reachability());
    DeviceServices* d = device.get();
    // The handler captures a plain pointer. Returning the unique_ptr does not move the object, so
    // the pointer holds until the caller destroys the services.
    Platform::SetVibrationHandler([d](const std::vector<long>& pattern) { d->Vibrate(pattern); });
    return device;
}

}  // namespace tw::android

// The app's Java side (android/app/src/main/java) called by the native side
// as a phone calls it, in a desktop JVM: the app's classes are compiled against
// the check build's Android stand-ins, and the activity is a fake that records
// what is asked of it.

#include <gtest/gtest.h>

#include <string>

#include "FakeNdk.h"
#include "data/LanguageTable.h"
#include "engine/Platform.h"
#include "engine/android/DeviceServices.h"
#include "engine/android/PackageAssets.h"
#include "sdk/jni/JniBackend.h"

namespace {

// One JVM serves the whole suite, while each test gets a new fake activity, handed to the native
// side through the SDL fakes. The SDK level and the default locale are Java statics and outlast a
// test: SetUp puts the level back, and a test that changes the locale has to set one again before
// it ends.
class JavaSide : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        vm_ = OrvenaSDK::DesktopJvm(TW_ANDROID_CHECK_CLASSES, &error);
        ASSERT_NE(vm_, nullptr) << error;
    }

    void SetUp() override {
        ASSERT_NE(vm_, nullptr);
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        jclass cls = env_->FindClass("com/tinkerwit/check/FakeActivity");
        ASSERT_NE(cls, nullptr);
        // Class and activity are used by the helpers until TearDown, so both are held by global
        // references, which TearDown has to delete.
        activityClass_ = static_cast<jclass>(env_->NewGlobalRef(cls));
        jobject local = env_->NewObject(cls, env_->GetMethodID(cls, "<init>", "()V"));
        activity_ = env_->NewGlobalRef(local);
        // This code is not called from a Java method, so no returning frame frees its local
        // references; they are deleted by hand here and in the helpers.
        env_->DeleteLocalRef(local);
        env_->DeleteLocalRef(cls);
        // The fakes must be filled before StartPlatform, which fails with "no JNI environment"
        // otherwise and takes the data folder from the storage path.
        fake_ndk::SetJni(env_, activity_);
        fake_ndk::SetStoragePath("/data/user/0/com.tinkerwit.and/files");
        std::string error;
        device_ = tw::android::StartPlatform(&error);
        ASSERT_NE(device_, nullptr) << error;
        SetSdk(34);
    }

    void TearDown() override {
        // The handler is cleared while the device still exists, and the device goes before the
        // environment and the activity are taken away, so nothing is left pointing at a part
        // already gone.
        tw::Platform::SetVibrationHandler({});
        device_.reset();
        fake_ndk::SetJni(nullptr, nullptr);
        fake_ndk::SetStoragePath(nullptr);
        env_->DeleteGlobalRef(activity_);
        env_->DeleteGlobalRef(activityClass_);
        tw::Platform::Reset();
        // A pending exception stays with the thread and would upset the JNI calls of the next test
        // in the same JVM.
        EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
    }

    /// What the activity was asked since the last report.
    std::string Report() {
        jmethodID report = env_->GetMethodID(activityClass_, "report", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env_->CallObjectMethod(activity_, report));
        const char* chars = env_->GetStringUTFChars(s, nullptr);
        // Copied before the release, after which chars is no longer valid.
        std::string text(chars);
        env_->ReleaseStringUTFChars(s, chars);
        env_->DeleteLocalRef(s);
        return text;
    }

    // name must be a boolean instance field of the fake activity; for another name GetFieldID
    // returns null and leaves a NoSuchFieldError pending.
    void SetFlag(const char* name, bool on) {
        env_->SetBooleanField(activity_, env_->GetFieldID(activityClass_, name, "Z"),
                              on ? JNI_TRUE : JNI_FALSE);
    }

    void SetNetwork(const char* state) {
        jstring s = env_->NewStringUTF(state);
        env_->SetObjectField(activity_,
                             env_->GetFieldID(activityClass_, "network", "Ljava/lang/String;"), s);
        env_->DeleteLocalRef(s);
    }

    void SetSdk(int level) {
        jclass version = env_->FindClass("android/os/Build$VERSION");
        env_->SetStaticIntField(version, env_->GetStaticFieldID(version, "SDK_INT", "I"), level);
        env_->DeleteLocalRef(version);
    }

    void SetLocale(const char* tag) {
        jclass locale = env_->FindClass("java/util/Locale");
        jstring jtag = env_->NewStringUTF(tag);
        jobject l = env_->CallStaticObjectMethod(
            locale,
            env_->GetStaticMethodID(locale, "forLanguageTag",
                                    "(Ljava/lang/String;)Ljava/util/Locale;"),
            jtag);
        env_->CallStaticVoidMethod(
            locale, env_->GetStaticMethodID(locale, "setDefault", "(Ljava/util/Locale;)V"), l);
        env_->DeleteLocalRef(l);
        env_->DeleteLocalRef(jtag);
        env_->DeleteLocalRef(locale);
    }

    static JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    jclass activityClass_ = nullptr;
    jobject activity_ = nullptr;
    std::unique_ptr<tw::android::DeviceServices> device_;
};

JavaVM* JavaSide::vm_ = nullptr;

// Takes each locale through both steps, device locale to tag and tag to language. Where the locale
// names no script the region decides it: zh-TW becomes zh-Hant-TW and picks TW, zh-SG becomes
// zh-Hans-SG and picks CN. A bare zh keeps its tag and counts as CN, while ko-KR and an
// undetermined locale end at EN.
TEST_F(JavaSide, TheDeviceLocalePicksTheGamesLanguage) {
    struct Case {
        const char* device;
        const char* tag;
        tw::Language language;
    };
    const Case cases[] = {
        {"zh-TW", "zh-Hant-TW", tw::Language::TW},
        {"zh-HK", "zh-Hant-HK", tw::Language::TW},
        {"zh-Hant-TW", "zh-Hant-TW", tw::Language::TW},
        {"zh-CN", "zh-Hans-CN", tw::Language::CN},
        {"zh-SG", "zh-Hans-SG", tw::Language::CN},
        {"zh", "zh", tw::Language::CN},
        {"zh-Hans-CN-u-fw-mon", "zh-Hans-CN", tw::Language::CN},  // regional preferences
        {"id-ID", "id-ID", tw::Language::ID},
        {"in-ID", "id-ID", tw::Language::ID},  // the old code for Indonesian
        {"en-US", "en-US", tw::Language::EN},
        {"ko-KR", "ko-KR", tw::Language::EN},
        {"und", "", tw::Language::EN},
    };
    jclass locale = env_->FindClass("java/util/Locale");
    jobject saved = env_->CallStaticObjectMethod(
        locale, env_->GetStaticMethodID(locale, "getDefault", "()Ljava/util/Locale;"));
    for (const Case& c : cases) {
        SetLocale(c.device);
        std::string tag = device_->LocaleTag();
        EXPECT_EQ(tag, c.tag) << c.device;
        EXPECT_EQ(tw::LanguageForLocaleTag(tag), static_cast<int32_t>(c.language)) << c.device;
    }
    // The loop checks with EXPECT, not ASSERT, so a failed case still gets here and the JVM's
    // locale is restored for later tests.
    env_->CallStaticVoidMethod(
        locale, env_->GetStaticMethodID(locale, "setDefault", "(Ljava/util/Locale;)V"), saved);
    env_->DeleteLocalRef(saved);
    env_->DeleteLocalRef(locale);
}

TEST_F(JavaSide, StartPlatformFillsPlatformFromTheDevice) {
    EXPECT_EQ(tw::Platform::DataFolder(), "/data/user/0/com.tinkerwit.and/files");
    EXPECT_EQ(tw::Platform::InternetReachability(), tw::NetworkReachability::ViaLocalAreaNetwork);
    SetLocale("zh-TW");
    std::string error;
    // Started again so that Platform takes its tag from the new default locale. The device made in
    // SetUp is destroyed only after the new one has been returned.
    device_ = tw::android::StartPlatform(&error);
    ASSERT_NE(device_, nullptr) << error;
    EXPECT_EQ(tw::Platform::LocaleTag(), "zh-Hant-TW");
    SetLocale("en-US");
}

// Timings alternate wait and buzz in milliseconds: {100, 20, 100, 30} waits 100, buzzes 20, waits
// 100, buzzes 30. Repeat -1 plays them once. A plain Vibrate is the pattern 0, 400, a single buzz
// at once.
TEST_F(JavaSide, PlatformVibrationGoesToTheVibrator) {
    tw::Platform::VibratePattern({100, 20, 100, 30});
    EXPECT_EQ(Report(), "waveform [100, 20, 100, 30] repeat -1");
    tw::Platform::Vibrate();
    EXPECT_EQ(Report(), "waveform [0, 400] repeat -1");
    SetSdk(25);  // before waveform effects
    tw::Platform::VibratePattern({100, 20, 100, 30});
    EXPECT_EQ(Report(), "vibrate [100, 20, 100, 30] repeat -1");
    SetFlag("hasVibrator", false);
    // One report covers both calls: neither the plain buzz nor the empty pattern may reach the
    // vibrator.
    tw::Platform::Vibrate();
    tw::Platform::VibratePattern({});
    EXPECT_EQ(Report(), "");
}

TEST_F(JavaSide, TheStorePageOpensInTheStoreAppOrQuietlyNot) {
    device_->OpenStorePage("market://details?id=com.tinkerwit.and", "com.android.vending");
    EXPECT_EQ(Report(),
              "start android.intent.action.VIEW market://details?id=com.tinkerwit.and in "
              "com.android.vending");
    // The call has to return normally without the store app, and TearDown's check also demands
    // that no Java exception stays pending.
    SetFlag("storeInstalled", false);
    device_->OpenStorePage("market://details?id=com.tinkerwit.and", "com.android.vending");
    EXPECT_EQ(Report(), "");
}

// One device answers for all cases, so the network must be asked on each call and not remembered
// from the start. Only a known lack of internet counts as unreachable; when the state cannot be
// read, the answer is the local network.
TEST_F(JavaSide, ReachabilityFollowsTheActiveNetwork) {
    struct Case {
        const char* network;
        tw::NetworkReachability want;
    };
    const Case cases[] = {
        {"wifi", tw::NetworkReachability::ViaLocalAreaNetwork},
        {"cellular", tw::NetworkReachability::ViaCarrierDataNetwork},
        {"none", tw::NetworkReachability::NotReachable},
        {"no-internet", tw::NetworkReachability::NotReachable},
        {"no-manager", tw::NetworkReachability::ViaLocalAreaNetwork},  // cannot tell
        {"throws", tw::NetworkReachability::ViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        SetNetwork(c.network);
        EXPECT_EQ(device_->Reachability(), c.want) << c.network;
    }
}

TEST_F(JavaSide, TheBackKeyMovesTheTaskToTheBack) {
    device_->MoveToBack();
    // The true is Android's nonRoot argument: the task moves back even if this activity is not its
    // root.
    EXPECT_EQ(Report(), "moveTaskToBack true");
}

TEST_F(JavaSide, TheAssetManagerComesFromTheActivity) {
    std::string error;
    // The fake hands out the same package for any non-null Java manager, so this shows that the
    // activity yielded one, not which one.
    EXPECT_EQ(tw::android::AppAssetManager(&error), &fake_ndk::Package()) << error;
}

TEST_F(JavaSide, TheActivityLoadsSdlAndTheGamesLibrary) {
    jclass cls = env_->FindClass("com/tinkerwit/app/TinkerwitActivity");
    ASSERT_NE(cls, nullptr);
    jobject activity = env_->AllocObject(cls);  // no constructor: SDL's would start SDL
    // Works on the bare object as long as getLibraries reads no field that a constructor would
    // have set.
    auto libs = static_cast<jobjectArray>(env_->CallObjectMethod(
        activity, env_->GetMethodID(cls, "getLibraries", "()[Ljava/lang/String;")));
    ASSERT_NE(libs, nullptr);
    std::string names;
    for (jsize i = 0; i < env_->GetArrayLength(libs); ++i) {
        auto s = static_cast<jstring>(env_->GetObjectArrayElement(libs, i));
        const char* chars = env_->GetStringUTFChars(s, nullptr);
        // Joined in array order because the order matters: SDL's activity loads the libraries in
        // turn and takes the last as the one holding the game's main function.
        names += std::string(names.empty() ? "" : ",") + chars;
        env_->ReleaseStringUTFChars(s, chars);
        env_->DeleteLocalRef(s);
    }
    // libmain.so is the native library the Android build makes (src/app/CMakeLists.txt).
    EXPECT_EQ(names, "SDL2,main");
    env_->DeleteLocalRef(libs);
    env_->DeleteLocalRef(activity);
    env_->DeleteLocalRef(cls);
}

}  // namespace

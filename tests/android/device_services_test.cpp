// The phone's services without a Java VM behind SDL: nothing is reached, the
// reason is told, and the data folder still comes from SDL.

#include <gtest/gtest.h>

#include "FakeNdk.h"
#include "engine/Platform.h"
#include "engine/android/DeviceServices.h"
#include "engine/android/PackageAssets.h"

namespace {

TEST(DeviceServicesWithoutJava, StartPlatformKeepsTheDefaultsButTakesTheDataFolder) {
    fake_ndk::SetJni(nullptr, nullptr);
    fake_ndk::SetStoragePath("/data/user/0/com.tinkerwit.and/files");
    std::string error;
    EXPECT_EQ(tw::android::StartPlatform(&error), nullptr);
    EXPECT_EQ(error, "no JNI environment");
    EXPECT_EQ(tw::Platform::DataFolder(), "/data/user/0/com.tinkerwit.and/files");
    EXPECT_EQ(tw::Platform::LocaleTag(), "");
    EXPECT_EQ(tw::android::AppAssetManager(&error), nullptr);
    EXPECT_EQ(error, "no JNI environment");
    fake_ndk::SetStoragePath(nullptr);
    tw::Platform::Reset();
}

}  // namespace

#pragma once
// The phone's own services, reached through the app's Java class
// com.tinkerwit.sdk.DeviceServices (android/app/src/main/java): the locale tag,
// vibration, the store page, network reachability and the back key's move to
// the background. Each call runs on the game's main thread with SDL's JNI
// environment and activity; a Java exception is logged and cleared, never
// left pending.

#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace tw::android {

class DeviceServices {
public:
    static constexpr const char* kClass = "com/tinkerwit/sdk/DeviceServices";

    /// Binds to the Java class through SDL's JNI environment (main thread). nullptr with
    /// a reason when there is no environment or the class or one of its methods is missing.
    static std::unique_ptr<DeviceServices> Create(std::string* error);
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    /// The device locale as a language tag ("zh-Hant-TW"); "" when unknown.
    std::string LocaleTag();
    /// Vibrates with a pattern in milliseconds (wait, on, wait, on ...).
    void Vibrate(const std::vector<long>& pattern);
    /// Opens the store page `url` in the app `marketPackage` ("com.android.vending").
    void OpenStorePage(const std::string& url, const std::string& marketPackage);
    NetworkReachability Reachability();
    /// Sends the app to the background, as the home key would.
    void MoveToBack();

private:
    DeviceServices() = default;
    struct Methods;
    std::unique_ptr<Methods> m_;
};

/// Fills Platform in for a phone: the data folder the app is given, the locale tag,
/// vibration, reachability. Returns the services, or nullptr with a reason, leaving
/// Platform's defaults in place except the data folder. The caller keeps them for the
/// run and clears Platform's vibration handler before they go.
std::unique_ptr<DeviceServices> StartPlatform(std::string* error);

}  // namespace tw::android

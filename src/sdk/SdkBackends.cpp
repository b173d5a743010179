/*
 * Turns a run's back end choice into the one OrvenaApp uses. Each branch finishes its checks
 * before it removes the previous back end, so a refused choice leaves that one in place. The
 * desktop object is also kept here for DesktopStandIn.
 */
#include "sdk/SdkBackends.h"

#include <spdlog/spdlog.h>

#include "sdk/jni/JniBackend.h"

namespace OrvenaSDK {

namespace {
// Set only by the desktop branch and cleared on every uninstall, so it is null while JNI is
// installed.
std::shared_ptr<DesktopSdk> standIn;
}

bool InstallSdkBackend(const SdkBackendChoice& choice, std::string* error) {
    auto fail = [error](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    if (choice.sdk == "desktop") {
        DesktopSdk::Options options = DesktopSdk::OptionsFromSettings();
        std::string why;
        if (!choice.attribution.empty() &&
            !DesktopSdk::ParseAttribution(choice.attribution, &options, &why)) {
            return fail("--attribution: " + why);
        }
        UninstallSdkBackend();
        standIn = std::make_shared<DesktopSdk>(std::move(options));
        OrvenaApp::SetBackend(standIn);
        return true;
    }
    if (choice.sdk == "jni") {
        if (choice.classpath.empty()) {
            return fail("--sdk jni needs --classpath DIR");
        }
        std::string why;
        // One JVM serves the whole process: once it exists, a later call gets it back and its
        // classpath is ignored.
        JavaVM* vm = DesktopJvm(choice.classpath, &why);
        if (vm == nullptr) {
            return fail("--sdk jni: " + why);
        }
        auto backend = JniBackend::Create(vm);
        // Create returns an object even when the class was not found, so the lookup result is
        // tested here.
        if (!backend->HasSdkClass()) {
            return fail("--sdk jni: no com.orvena.sdk.OrvenaUnity on " + choice.classpath);
        }
        UninstallSdkBackend();
        OrvenaApp::SetBackend(backend);
        return true;
    }
    return fail("--sdk must be desktop or jni, not \"" + choice.sdk + "\"");
}

std::shared_ptr<DesktopSdk> DesktopStandIn() {
    return standIn;
}

void UninstallSdkBackend() {
    OrvenaApp::SetBackend(nullptr);
    standIn.reset();
}

}  // namespace OrvenaSDK

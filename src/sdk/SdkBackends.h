#pragma once
// Picks the SDK back end of a run: `--sdk desktop` (the stand-in, default) or
// `--sdk jni --classpath DIR` (a JVM with DIR on its class path, running
// whatever com.orvena.sdk.OrvenaUnity it finds there).

#include <memory>
#include <string>

#include "sdk/DesktopSdk.h"

namespace OrvenaSDK {

struct SdkBackendChoice {
    std::string sdk = "desktop";
    std::string classpath;
    /// "ADID,ORGANIC,NETWORK" for the stand-in's attribution; "" for the default (organic).
    std::string attribution;
};

/// Installs the chosen back end into OrvenaApp. False with a reason (and nothing
/// installed) for an unknown back end, a malformed attribution, or a JVM that cannot start.
/// Main thread.
bool InstallSdkBackend(const SdkBackendChoice& choice, std::string* error);
/// The stand-in when it is the installed back end, else nullptr (the runner's script
/// commands, WaitIdle and the per-frame Update go to it).
std::shared_ptr<DesktopSdk> DesktopStandIn();
/// Removes the back end (end of a run, tests).
void UninstallSdkBackend();

}  // namespace OrvenaSDK

#pragma once
// Device and platform services the game asks for. The desktop runtime (and a
// phone build) fill them in; headless runs use the defaults, which a test can
// set directly. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace tw {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Platform {
public:
    /// Screen size in pixels and dots per inch (headless: the reference 1080 x 1920, 420 dpi).
    static Vec2 ScreenSize();
    static float Dpi();
    static void SetScreen(Vec2 pixels, float dpi);

    /// The per-app persistent, writable folder (no trailing slash).
    static std::string DataFolder();
    static void SetDataFolder(std::string folder);

    /// The device locale as a language tag ("zh-Hant-TW"); "" when unknown.
    static std::string LocaleTag();
    static void SetLocaleTag(std::string tag);

    /// The one stored preference store (key/value text), kept in the data folder.
    static std::string GetPreference(const std::string& key, const std::string& fallback = "");
    static void SetPreference(const std::string& key, const std::string& value);
    static bool HasPreference(const std::string& key);

    /// The platform's default vibration, and a pattern in milliseconds (wait, on, wait, on …).
    static void Vibrate();
    static void VibratePattern(const std::vector<long>& pattern);
    /// The back end that really vibrates (haptics, or a window shake on desktop).
    static void SetVibrationHandler(std::function<void(const std::vector<long>&)> handler);

    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);

    /// Frame pacing: vertical sync on (1) or off (0), and the target frame
    /// rate when it is off (-1: as fast as the display allows).
    static void SetVSyncCount(int count);
    static int VSyncCount();
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();

    /// Real time in seconds since the run started, whatever the game time does
    /// (a paused game, fixed headless frames); a test may set its own clock.
    static double RealtimeSinceStartup();
    /// Replaces that clock; an empty function restores the process's own.
    static void SetRealtimeSource(std::function<double()> source);
    /// Whether this is a debug build (the frame-rate read-out shows only there);
    /// a test may pretend either way.
    static bool IsDebugBuild();
    static void SetDebugBuild(bool on);

    /// Restores every default (tests).
    static void Reset();
};

}  // namespace tw

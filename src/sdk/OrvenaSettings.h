#pragma once
// The SDK's per-app settings: attribution, mediation and offer-wall keys plus
// social-login options the game carries but never reads. Loaded once from
// the settings asset "config/sdk.json" (the asset named "OrvenaSettings");
// the Android tokens can also come from the environment
// (TINKERWIT_SDK_AND_ADJUST_TOKEN, ..._AND_EVENT_ADV_TOKEN, ..._AND_EVENT_ACTIVE_TOKEN,
// ..._AND_APPKEY, ..._AND_TAPJOYKEY). Token and key values are never logged.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenaSDK {

struct UrlSchemes {
    std::vector<std::string> Schemes;
    bool operator==(const UrlSchemes&) const = default;
};

class OrvenaSettings {
public:
    using ChangeCallback = std::function<void()>;

    /// The asset path of the settings ("OrvenaSettings" by name).
    static constexpr std::string_view kAssetPath = "config/sdk.json";
    static constexpr std::string_view kChannelUrl = "/channel.html";

    /// The loaded settings, or defaults when no asset can be loaded. Loaded on first use.
    static OrvenaSettings& Instance();
    /// The settings read from the asset, or nullptr when there is no such asset.
    static std::unique_ptr<OrvenaSettings> NullableInstance();
    /// Forgets the loaded settings and every change callback (tests, a fresh game).
    static void ResetInstance();

    /// Parses settings text. Members missing from the text keep their defaults; unknown
    /// members and members of the wrong type are logged by name and ignored. False (with a
    /// reason) when the text is not a JSON object.
    static bool FromJsonText(std::string_view text, OrvenaSettings* out, std::string* error);

    /// Adds a parameterless callback run after a setter changed a value; returns its id.
    static int RegisterChangeEventCallback(ChangeCallback callback);
    static void UnregisterChangeEventCallback(int id);

    /// The entry of appIds / clientTokens at selectedAndroidAppIndex, trimmed ("" when absent).
    std::string AppId() const;
    std::string ClientToken() const;
    bool IsValidAppId() const;
    static std::string ChannelUrl() { return std::string(kChannelUrl); }

#define TW_SDK_SETTING(Type, name, init) \
public:                                  \
    const Type& name() const {           \
        return name##_;                  \
    }                                    \
    void Set_##name(Type value) {        \
        Set(name##_, std::move(value));  \
    }                                    \
                                         \
private:                                 \
    Type name##_ = init;

    TW_SDK_SETTING(int32_t, selectedAndroidAppIndex, 0)
    TW_SDK_SETTING(int32_t, selectedIOSAppIndex, 0)
    TW_SDK_SETTING(std::string, ggclientId, {})
    TW_SDK_SETTING(std::vector<std::string>, clientTokens, {std::string()})
    TW_SDK_SETTING(std::vector<std::string>, appIds, {"0"})
    TW_SDK_SETTING(std::vector<std::string>, appLabels, {"App Name"})
    TW_SDK_SETTING(bool, cookie, true)
    TW_SDK_SETTING(bool, logging, true)
    TW_SDK_SETTING(bool, status, true)
    TW_SDK_SETTING(bool, xfbml, false)
    TW_SDK_SETTING(bool, frictionlessRequests, true)
    TW_SDK_SETTING(std::string, androidKeystorePath, {})
    TW_SDK_SETTING(std::string, iosURLSuffix, {})
    TW_SDK_SETTING(std::vector<UrlSchemes>, appLinkSchemes, {UrlSchemes{}})
    TW_SDK_SETTING(std::string, uploadAccessToken, {})
    TW_SDK_SETTING(bool, autoLogAppEventsEnabled, true)
    TW_SDK_SETTING(bool, advertiserIDCollectionEnabled, true)
    TW_SDK_SETTING(std::string, andAdjustToken, {})
    TW_SDK_SETTING(std::string, andEventAdvToken, {})
    TW_SDK_SETTING(std::string, andEventActiveToken, {})
    TW_SDK_SETTING(std::string, andAppkey, {})
    TW_SDK_SETTING(std::string, andTapjoykey, {})
    TW_SDK_SETTING(std::string, iosAdjustToken, {})
    TW_SDK_SETTING(std::string, iosEventAdvToken, {})
    TW_SDK_SETTING(std::string, iosEventActiveToken, {})
    TW_SDK_SETTING(std::string, iosAppkey, {})
    TW_SDK_SETTING(std::string, iosTapjoykey, {})
    TW_SDK_SETTING(bool, iosInAppPurchase, false)
    TW_SDK_SETTING(bool, iosSignInWithApple, false)
    TW_SDK_SETTING(std::string, gadAppId, {})
#undef TW_SDK_SETTING

public:
    /// Runs every change callback (what a setter does after a real change).
    static void SettingsChanged();

private:
    template <typename T>
    void Set(T& field, T value) {
        if (field == value) {
            return;
        }
        field = std::move(value);
        SettingsChanged();
    }
    /// The Android tokens from TINKERWIT_SDK_* variables, where set.
    void ApplyEnvironment();
};

}  // namespace OrvenaSDK

/*
 * Loads the SDK settings from a JSON asset, overlays environment values and hands out one shared
 * object. The first Instance() call reads the asset through NullableInstance(), which parses it
 * with FromJsonText(); if that fails a default object takes its place, and ApplyEnvironment() runs
 * in either case. The object and the change callbacks sit in one static state, so ResetInstance()
 * drops both together. Loading writes the fields directly and runs no callbacks; those run when a
 * setter changes a value or SettingsChanged() is called.
 */
#include "sdk/OrvenaSettings.h"

#include <cstdlib>
#include <map>
#include <set>

#include <json/json.h>
#include <spdlog/spdlog.h>

#include "engine/Files.h"
#include "engine/Json.h"

namespace OrvenaSDK {

namespace {

struct SettingsState {
    std::unique_ptr<OrvenaSettings> instance;
    std::map<int, OrvenaSettings::ChangeCallback> onChangeCallbacks;
    // ResetInstance() leaves this counter alone, so an id handed out before a reset can't remove a
    // callback registered after it.
    int nextId = 1;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// The Read overloads write *out only once the whole value has passed its type check, so a false
// return leaves the field as it was. JsonCpp's isInt() also takes a real number with no fraction:
// 2.0 reads as 2, while 2.5 and the string "2" are refused.
bool Read(const Json::Value& v, int32_t* out) {
    if (!v.isInt()) {
        return false;
    }
    *out = v.asInt();
    return true;
}
bool Read(const Json::Value& v, bool* out) {
    if (!v.isBool()) {
        return false;
    }
    *out = v.asBool();
    return true;
}
bool Read(const Json::Value& v, std::string* out) {
    if (!v.isString()) {
        return false;
    }
    *out = v.asString();
    return true;
}
bool Read(const Json::Value& v, std::vector<std::string>* out) {
    if (!v.isArray()) {
        return false;
    }
    // Filled apart from *out, so one bad entry refuses the whole list: ["a", 5] leaves the field
    // unchanged, not cut down to "a".
    std::vector<std::string> list;
    for (const auto& e : v) {
        if (!e.isString()) {
            return false;
        }
        list.push_back(e.asString());
    }
    *out = std::move(list);
    return true;
}
bool Read(const Json::Value& v, std::vector<UrlSchemes>* out) {
    if (!v.isArray()) {
        return false;
    }
    std::vector<UrlSchemes> list;
    for (const auto& e : v) {
        UrlSchemes s;
        // isObject() has to come first, because JsonCpp raises an error when a string or number is
        // indexed by name. An object without Schemes yields null, which is not an array, so it
        // refuses the list too.
        if (!e.isObject() || !Read(e["Schemes"], &s.Schemes)) {
            return false;
        }
        list.push_back(std::move(s));
    }
    *out = std::move(list);
    return true;
}

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    // Leaving here keeps npos out of the length sum below. For " 42 " b is 1 and e is 2, giving
    // substr(1, 2), which is "42".
    if (b == std::string::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::string EntryAt(const std::vector<std::string>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return {};
    }
    return Trim(list[static_cast<size_t>(index)]);
}

}  // namespace

OrvenaSettings& OrvenaSettings::Instance() {
    SettingsState& st = State();
    if (!st.instance) {
        st.instance = NullableInstance();
        if (!st.instance) {
            st.instance = std::make_unique<OrvenaSettings>();
        }
        // Runs last so that a set variable wins over the asset, and so that the tokens are filled
        // even when defaults are in use.
        st.instance->ApplyEnvironment();
    }
    return *st.instance;
}

// Also returns nullptr for an asset that was read but does not parse. The result holds no
// environment values; Instance() adds those.
std::unique_ptr<OrvenaSettings> OrvenaSettings::NullableInstance() {
    std::string text;
    std::string error;
    if (!tw::Files::ReadAsset(std::string(kAssetPath), &text, &error)) {
        spdlog::warn("SDK settings: {} not loaded ({}); using defaults", kAssetPath, error);
        return nullptr;
    }
    auto settings = std::make_unique<OrvenaSettings>();
    if (!FromJsonText(text, settings.get(), &error)) {
        spdlog::error("SDK settings: {} is malformed ({}); using defaults", kAssetPath, error);
        return nullptr;
    }
    return settings;
}

// Destroys the object, so references taken earlier from Instance() dangle; the next Instance()
// call loads the asset again.
void OrvenaSettings::ResetInstance() {
    SettingsState& st = State();
    st.instance.reset();
    st.onChangeCallbacks.clear();
}

bool OrvenaSettings::FromJsonText(std::string_view text, OrvenaSettings* out, std::string* error) {
    Json::Value root;
    std::string errs;
    if (!tw::ParseJsonText(text, &root, &errs, tw::kLenientJson) || !root.isObject()) {
        // A root such as an array can parse without any error text, so the fallback still gives
        // the caller a reason. No field of out has been written at this point.
        if (error != nullptr) {
            *error = errs.empty() ? "not a JSON object" : errs;
        }
        return false;
    }
    OrvenaSettings& s = *out;
    using Reader = std::function<bool(const Json::Value&)>;
    // The readers hold references to the fields of this out, so the table is built anew for each
    // call.
    const std::map<std::string, Reader> fields = {
        {"selectedAndroidAppIndex", [&](auto& v) { return Read(v, &s.selectedAndroidAppIndex_); }},
        {"selectedIOSAppIndex", [&](auto& v) { return Read(v, &s.selectedIOSAppIndex_); }},
        {"ggclientId", [&](auto& v) { return Read(v, &s.ggclientId_); }},
        {"clientTokens", [&](auto& v) { return Read(v, &s.clientTokens_); }},
        {"appIds", [&](auto& v) { return Read(v, &s.appIds_); }},
        {"appLabels", [&](auto& v) { return Read(v, &s.appLabels_); }},
        {"cookie", [&](auto& v) { return Read(v, &s.cookie_); }},
        {"logging", [&](auto& v) { return Read(v, &s.logging_); }},
        {"status", [&](auto& v) { return Read(v, &s.status_); }},
        {"xfbml", [&](auto& v) { return Read(v, &s.xfbml_); }},
        {"frictionlessRequests", [&](auto& v) { return Read(v, &s.frictionlessRequests_); }},
        {"androidKeystorePath", [&](auto& v) { return Read(v, &s.androidKeystorePath_); }},
        {"iosURLSuffix", [&](auto& v) { return Read(v, &s.iosURLSuffix_); }},
        {"appLinkSchemes", [&](auto& v) { return Read(v, &s.appLinkSchemes_); }},
        {"uploadAccessToken", [&](auto& v) { return Read(v, &s.uploadAccessToken_); }},
        {"autoLogAppEventsEnabled", [&](auto& v) { return Read(v, &s.autoLogAppEventsEnabled_); }},
        {"advertiserIDCollectionEnabled",
         [&](auto& v) { return Read(v, &s.advertiserIDCollectionEnabled_); }},
        {"andAdjustToken", [&](auto& v) { return Read(v, &s.andAdjustToken_); }},
        {"andEventAdvToken", [&](auto& v) { return Read(v, &s.andEventAdvToken_); }},
        {"andEventActiveToken", [&](auto& v) { return Read(v, &s.andEventActiveToken_); }},
        {"andAppkey", [&](auto& v) { return Read(v, &s.andAppkey_); }},
        {"andTapjoykey", [&](auto& v) { return Read(v, &s.andTapjoykey_); }},
        {"iosAdjustToken", [&](auto& v) { return Read(v, &s.iosAdjustToken_); }},
        {"iosEventAdvToken", [&](auto& v) { return Read(v, &s.iosEventAdvToken_); }},
        {"iosEventActiveToken", [&](auto& v) { return Read(v, &s.iosEventActiveToken_); }},
        {"iosAppkey", [&](auto& v) { return Read(v, &s.iosAppkey_); }},
        {"iosTapjoykey", [&](auto& v) { return Read(v, &s.iosTapjoykey_); }},
        {"iosInAppPurchase", [&](auto& v) { return Read(v, &s.iosInAppPurchase_); }},
        {"iosSignInWithApple", [&](auto& v) { return Read(v, &s.iosSignInWithApple_); }},
        {"gadAppId", [&](auto& v) { return Read(v, &s.gadAppId_); }},
    };
    // Members that describe the file itself, and the desktop stand-in's own section.
    static const std::set<std::string> fileMembers = {"format", "comment", "desktop"};
    for (const std::string& name : root.getMemberNames()) {
        auto it = fields.find(name);
        if (it == fields.end()) {
            if (fileMembers.count(name) == 0) {
                spdlog::warn("SDK settings: unknown member \"{}\" ignored", name);
            }
            continue;
        }
        if (!it->second(root[name])) {
            // Only the name: the value may be a key.
            spdlog::warn("SDK settings: member \"{}\" has the wrong type; default kept", name);
        }
    }
    return true;
}

void OrvenaSettings::ApplyEnvironment() {
    auto take = [](const char* var, std::string* field) {
        // A variable that is set but empty still counts and blanks the field; only an unset one
        // leaves the earlier value.
        if (const char* v = std::getenv(var); v != nullptr) {
            *field = v;
        }
    };
    take("TINKERWIT_SDK_AND_ADJUST_TOKEN", &andAdjustToken_);
    take("TINKERWIT_SDK_AND_EVENT_ADV_TOKEN", &andEventAdvToken_);
    take("TINKERWIT_SDK_AND_EVENT_ACTIVE_TOKEN", &andEventActiveToken_);
    take("TINKERWIT_SDK_AND_APPKEY", &andAppkey_);
    take("TINKERWIT_SDK_AND_TAPJOYKEY", &andTapjoykey_);
}

int OrvenaSettings::RegisterChangeEventCallback(ChangeCallback callback) {
    SettingsState& st = State();
    int id = st.nextId++;
    st.onChangeCallbacks.emplace(id, std::move(callback));
    return id;
}

void OrvenaSettings::UnregisterChangeEventCallback(int id) {
    State().onChangeCallbacks.erase(id);
}

// Callbacks run in order of id, which is the order of registration. One removed by an earlier
// callback in the same round still runs, being in the copy, and a callback that changes a value
// through a setter starts a nested round.
void OrvenaSettings::SettingsChanged() {
    // A copy, so that a callback may unregister itself.
    auto callbacks = State().onChangeCallbacks;
    for (auto& [id, cb] : callbacks) {
        if (cb) {
            cb();
        }
    }
}

std::string OrvenaSettings::AppId() const {
    return EntryAt(appIds_, selectedAndroidAppIndex_);
}

std::string OrvenaSettings::ClientToken() const {
    return EntryAt(clientTokens_, selectedAndroidAppIndex_);
}

// The default appIds list holds just "0", so untouched settings count as having no app id. AppId()
// has already trimmed, so " 0 " is refused too.
bool OrvenaSettings::IsValidAppId() const {
    std::string id = AppId();
    return !id.empty() && id != "0";
}

}  // namespace OrvenaSDK

/*
 * Builds the client's settings and checks them before use. Load reads the settings file through
 * LoadFile, falls back to the development values if that fails, and applies the environment
 * overrides last. LoadFile works on a scratch Config and hands it over only when every field has
 * been read and Valid agrees. The endpoints are stored strings, so Compose has to run again after
 * a base URL changes.
 */
#include "net/Config.h"

#include <json/value.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

#include "data/Assets.h"
#include "engine/Files.h"
#include "net/Signing.h"

namespace tw {

namespace {

bool EndsWithSlash(const std::string& s) {
    return !s.empty() && s.back() == '/';
}

// Unlike the login text, the key may not hold a space: its range starts at 0x21, not 0x20.
bool ValidKey(const std::string& key) {
    if (key.size() != 21) {
        return false;
    }
    for (unsigned char c : key) {
        if (c < 0x21 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

bool ValidLoginText(const std::string& text) {
    // The size is in bytes. A character outside ASCII takes several bytes, and the range check
    // below refuses each of them.
    if (text.size() != 9) {
        return false;
    }
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

/// A four-digit offset: "1000" to "9999".
bool ParseOffset(const std::string& text, int64_t& out) {
    // Refusing a leading zero keeps the value within the 1000 to 9999 that Valid demands: "0999"
    // fails, "4321" gives 4321. With four digits assured, stoll can neither throw nor overflow,
    // and out is untouched on failure.
    if (text.size() != 4 || text[0] == '0') {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    out = std::stoll(text);
    return true;
}

}  // namespace

// Plain concatenation, so each base must already end with "/". The game-server and static bases
// feed no endpoint here.
void Config::Compose() {
    getdate = onlineUrl + "api/date.php?";
    getlevelconfig = onlineUrl + "api/zsly.php?act=levelconfig";
    regurl = mainUrl + "user.html?act=reg";
    loginurl = mainUrl + "user.html?act=login";
    serlisturl = mainUrl + "servers.html?act=serlist2";
    getorderurl = orderUrl + "order.html?act=query";
    addorder = orderUrl + "order.html?act=add";
    getversion = onlineUrl + "api/zsly.php?act=verlist";
    log = onlineUrl + "api/zsly.php?act=log";
    uploadsjpm = onlineUrl + "api/gh.php?act=uploadsjpm";
    getsjpm = onlineUrl + "api/gh.php?act=getsjpm";
    getsjpmhist = onlineUrl + "api/gh.php?act=getsjpmhist";
    card_use = onlineUrl + "api/ddl_card.php?act=use3";
    mail = onlineUrl + "api/mail.php?act=check";
    gonggao = onlineUrl + "api/mail.php?act=gonggao";
}

bool Config::UseServer(const std::string& base) {
    if (!EndsWithSlash(base) || base.find("://") == std::string::npos) {
        return false;
    }
    onlineUrl = base + "online/";
    mainUrl = base + "main/";
    serverUrl = base + "game/s1/";
    orderUrl = base + "order/";
    staticUrl = base + "static/";
    Compose();
    return true;
}

// The three variables are handled separately, so one refused value keeps its earlier setting
// without blocking the others. None of them goes into an endpoint, so Compose need not run again.
void Config::ApplyEnvironment() {
    if (const char* key = std::getenv("TINKERWIT_SIGNING_KEY")) {
        if (ValidKey(key)) {
            Key = key;
        } else {
            spdlog::warn(
                "config: TINKERWIT_SIGNING_KEY ignored: it must be 21 printable characters");
        }
    }
    if (const char* offset = std::getenv("TINKERWIT_TIME_OFFSET")) {
        int64_t value = 0;
        if (ParseOffset(offset, value)) {
            timeOffset = value;
        } else {
            spdlog::warn("config: TINKERWIT_TIME_OFFSET ignored: it must be a four-digit number");
        }
    }
    if (const char* text = std::getenv("TINKERWIT_LOGIN_VERSION_TEXT")) {
        if (ValidLoginText(text)) {
            loginVersionText = text;
        } else {
            spdlog::warn("config: TINKERWIT_LOGIN_VERSION_TEXT ignored: it must be 9 characters");
        }
    }
}

// Reports only the first rule broken, and why may be null.
bool Config::Valid(std::string* why) const {
    auto fail = [why](const char* text) {
        if (why) {
            *why = text;
        }
        return false;
    };
    if (!ValidKey(Key)) {
        return fail("the signing key must be 21 printable characters");
    }
    if (timeOffset < 1000 || timeOffset > 9999) {
        return fail("the time offset must be a four-digit number");
    }
    if (!ValidLoginText(loginVersionText)) {
        return fail("the login-version text must be 9 characters");
    }
    // The chatroom and connectivity URLs are left out because they need not end with "/": the
    // development ones end with "?" and "ping".
    for (const std::string* url : {&onlineUrl, &mainUrl, &serverUrl, &orderUrl, &staticUrl}) {
        if (!EndsWithSlash(*url)) {
            return fail("every base URL must end with \"/\"");
        }
    }
    if (serverUrl.find("s1") == std::string::npos) {
        return fail("the game-server URL must contain \"s1\"");
    }
    return true;
}

bool Config::LoadFile(const std::string& path, Config& out, std::string& error) {
    // Through the engine's file layer, which also reads a phone's app package.
    std::string bytes;
    std::string readError;
    if (!Files::ReadFile(path, &bytes, &readError)) {
        error = "cannot open " + path;
        return false;
    }
    std::string parseError;
    Json::Value doc = ParseLenientJson(bytes, &parseError);
    if (!doc.isObject()) {
        error = path + " is not a JSON object";
        return false;
    }
    Config c;
    // A missing member reads as null and fails like one of the wrong type, so the defaults for the
    // app id and version never stand in for an absent entry.
    auto text = [&](const char* name, std::string& field) {
        const Json::Value& v = doc[name];
        if (v.isString()) {
            field = v.asString();
            return true;
        }
        error = path + ": \"" + name + "\" must be a text";
        return false;
    };
    // The chain stops at the first bad field, so error names that one.
    if (!text("signingKey", c.Key) || !text("loginVersionText", c.loginVersionText) ||
        !text("chatroom", c.Chatroom) || !text("onlineUrl", c.onlineUrl) ||
        !text("mainUrl", c.mainUrl) || !text("serverUrl", c.serverUrl) ||
        !text("orderUrl", c.orderUrl) || !text("staticUrl", c.staticUrl) ||
        !text("connectivityUrl", c.connectivityUrl) || !text("appId", c.appId) ||
        !text("appVersion", c.appVersion)) {
        return false;
    }
    const Json::Value& offset = doc["timeOffset"];
    // Only the type is tested here, before the conversion; the four-digit range is left to Valid.
    if (!offset.isInt64()) {
        error = path + ": \"timeOffset\" must be a whole number";
        return false;
    }
    c.timeOffset = offset.asInt64();
    const Json::Value& platform = doc["platform"];
    if (!platform.isInt()) {
        error = path + ": \"platform\" must be a whole number";
        return false;
    }
    c.platform = platform.asInt();
    c.Compose();
    std::string why;
    if (!c.Valid(&why)) {
        error = path + ": " + why;
        return false;
    }
    // The only write to out, so a failed load leaves the caller's settings as they were.
    out = std::move(c);
    return true;
}

Config Config::Development() {
    Config c;
    c.Key = "tw-dev-key-0123456789";
    c.timeOffset = 4321;
    c.loginVersionText = "twdev2026";
    c.Chatroom = "ws://127.0.0.1:9948/?";
    // Fills the five base URLs and composes the endpoints, but not the chatroom or connectivity
    // address, which are therefore set by hand.
    c.UseServer("http://127.0.0.1:8686/");
    c.connectivityUrl = "http://127.0.0.1:8686/static/ping";
    return c;
}

Config Config::Load(const std::string& assetsFolder) {
    Config c;
    std::string error;
    std::string path = assetsFolder + "/config/server.json";
    if (!LoadFile(path, c, error)) {
        spdlog::error("config: {}; using the local development server", error);
        c = Development();
    }
    // Runs after either branch, so the environment also overrides the development values.
    c.ApplyEnvironment();
    return c;
}

std::string NetAssetsFolder() {
    return AssetsFolder();
}

}  // namespace tw

#pragma once
// Server endpoints and shared secrets. Everything here is a setting read from
// assets/config/server.json and overridable from the environment or the
// command line, so the client can talk to any server. None of the secret
// values (signing key, time offset, login-version text) is ever logged.

#include <cstdint>
#include <string>

namespace tw {

struct Config {
    // Shared with the servers.
    std::string Key;               ///< 21-character signing key
    int64_t timeOffset = 0;        ///< four-digit shift added to every request time
    std::string loginVersionText;  ///< 9-character text behind the login version
    // Base URLs, each ending with "/".
    std::string Chatroom;
    std::string onlineUrl;
    std::string mainUrl;
    std::string serverUrl;  ///< game-server template; contains "s1" where the code goes
    std::string orderUrl;
    std::string staticUrl;
    std::string connectivityUrl;  ///< answered with 200 when the internet is reachable
    // This app as the servers know it.
    std::string appId = "com.tinkerwit.and";
    std::string appVersion = "1.0.0";
    int platform = 11;

    // Composed endpoints (Compose()).
    std::string getdate, getlevelconfig, regurl, loginurl, serlisturl, getorderurl, addorder,
        getversion, log, uploadsjpm, getsjpm, getsjpmhist, card_use, mail, gonggao;

    /// Recomputes the composed endpoints from the base URLs.
    void Compose();
    /// Points every base URL at one server: base + "online/", "main/", "game/s1/",
    /// "order/", "static/". False (and nothing changed) unless base ends with "/".
    bool UseServer(const std::string& base);
    /// Replaces the key, offset and login-version text from TINKERWIT_SIGNING_KEY,
    /// TINKERWIT_TIME_OFFSET and TINKERWIT_LOGIN_VERSION_TEXT when they are set
    /// and valid; an invalid value is refused with a warning naming the variable.
    void ApplyEnvironment();
    /// True when the secrets have their required shapes and every base URL ends with "/".
    bool Valid(std::string* why = nullptr) const;

    /// Reads a settings file; false with `error` set when it is missing or malformed.
    static bool LoadFile(const std::string& path, Config& out, std::string& error);
    /// The settings file in the assets folder plus environment overrides; logs
    /// a clear error and gives the built-in development values when unreadable.
    static Config Load(const std::string& assetsFolder);
    /// The development values: a local server on 127.0.0.1:8686.
    static Config Development();
};

/// Paths on the chosen game server; each is appended to `cur_serverurl`.
struct ServerConfig {
    static constexpr const char* serloginurl = "server.html?act=login";
    static constexpr const char* savedataurl = "data.html?act=save4";
    static constexpr const char* loaddataurl = "data.html?act=load3";
    static constexpr const char* setnickname = "nickname.html?act=setnickname";
    static constexpr const char* setzaoyuzhankill = "zl.html?act=uploadzaoyu";
    static constexpr const char* getzaoyupaiming = "zl.html?act=getzaoyupaiming";
    static constexpr const char* getbosshurt = "zl.html?act=getbosshurt";
    static constexpr const char* getbosspaiming = "zl.html?act=getbosspaiming";
    static constexpr const char* zhaohuanghboss = "zl.html?act=zhaohuanghboss";
    static constexpr const char* getghboss = "zl.html?act=getghboss";
    static constexpr const char* uploadghboss = "zl.html?act=uploadghboss";
    static constexpr const char* getghbosspaiming = "zl.html?act=getghbosspaiming";
    static constexpr const char* getghbosspaiminglist = "zl.html?act=getghbosspaiminglist";
    static constexpr const char* uploadrecahrge = "zl.html?act=uploadrecahrge2";
    static constexpr const char* getrecahrgepaiming = "zl.html?act=getrecahrgepaiming";
    static constexpr const char* uploadpm = "zl.html?act=uploadpm";
    static constexpr const char* getpm = "zl.html?act=getpm";
    static constexpr const char* getpmhist = "zl.html?act=getpmhist";
    static constexpr const char* getzlpaiming = "zl.html?act=getzlpaiming";
    static constexpr const char* getzcdatabyzhanli = "zl.html?act=getzcdatabyzhanli";
    static constexpr const char* uploadzhanchang = "zl.html?act=uploadzhanchang";
    static constexpr const char* getzhanchangpaiming = "zl.html?act=getzhanchangpaiming";
};

/// The game's assets folder (data/Assets.h).
std::string NetAssetsFolder();

}  // namespace tw

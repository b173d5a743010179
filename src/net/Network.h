#pragma once
// The server client: signed requests to the API, account, game and order
// servers, the answer check, retries, and every call the client offers.
//
// Every call builds a parameter form ("time" first), signs it with
// Form_to_Http, appends the query to its endpoint and sends it with Post.
// Callbacks run on the main thread from OrvFW::Step. A call that cannot be
// answered calls back (false, error object); no call throws.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/Config.h"
#include "net/HttpTransport.h"
#include "net/Signing.h"

namespace tw {

class OrvFW;

/// Error codes of the client-side error object.
struct ErrorCode {
    static constexpr int32_t NoNetwork = -1;
    static constexpr int32_t Resubmit = -2;
    static constexpr int32_t Unknown = -3;
    static constexpr int32_t Empty = -4;
    static constexpr int32_t Busy = -5;
    static constexpr int32_t Fail = -6;
    static constexpr int32_t Ban = -7;
    static constexpr int32_t NotExist = -8;
    static constexpr int32_t Exists = -9;
    static constexpr int32_t OK = 1;
};

/// Ranking kinds.
enum class PMType : int32_t { Pass = 1, PowerValue = 2, Jingji = 10001, Yuanzheng = 10002 };

class Network {
public:
    /// The login state; in memory only.
    struct UserData {
        std::string sid, scode, username, pwd, kf, country, continent, serip, paramsip, nickname,
            uid, secret, savepwd;
        int32_t savever = 0;
    };

    /// The order record sent with NewPayOrder.
    struct Order {
        std::string sdk = "2";
        std::string scode = "scode";
        std::string username = "username";
        int64_t setup = 0;
        std::string channel = "channel";
        std::string version = "1.0.0";
        std::string order = "订单号";
        std::string openid;
        std::string libaoid = "0";
        /// The nine fields joined with "||".
        std::string ToString() const;
    };

    /// (ok, result): result is the answer object, an error object, or null
    /// when an answer arrived but failed the check.
    using Callback = std::function<void(bool ok, const Json::Value& result)>;
    /// (ok, answer, record): record is the saved document's "gamedata_data" member.
    using LoadCallback =
        std::function<void(bool ok, const Json::Value& result, const Json::Value* record)>;
    using VersionCallback = std::function<void(bool ok, int state)>;
    using ProgressCallback = std::function<void(int64_t received, int64_t total)>;

    static constexpr const char* kErrorText = "您的网络不稳定";

    explicit Network(Config config);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    /// The run's client, created from the assets' settings on first use. When an
    /// engine runs, it also makes sure the "OrvFW" element that steps this client
    /// every frame exists under the scene root.
    static Network& Instance();
    /// Replaces the run's client (a fresh game context, or a test's own settings).
    static void SetInstance(std::unique_ptr<Network> network);
    /// Points the run's client at one server (the --server option): base + "online/",
    /// "main/", "game/s1/", "order/", "static/". Applies to the client made next by
    /// Instance() and to the current one. False when base does not end with "/";
    /// an empty base drops the override.
    static bool UseServer(const std::string& base);

    // Fields of the client.
    bool Pause = false;   ///< pauses file downloads
    int32_t Timeout = 1;  ///< per-request time-out in seconds
    std::string token;
    UserData userdata;
    Json::Value server_list;  ///< null until GetServerList answered
    int64_t cursertime = 0;
    int64_t day_end = 0, day_end_last = 0, week_end = 0, week_end_last = 0;
    Json::Value verlist = Json::Value(Json::arrayValue);
    std::string cur_serverurl;

    Config& config() { return config_; }
    const Config& config() const { return config_; }
    /// The frame-stepped runner of requests, downloads, clock and error reports.
    OrvFW& fw();
    HttpTransport& transport() { return transport_; }

    // Signing and transport.
    static std::string md5(const std::string& str);
    static void DictionarySort(Form& form);
    std::string Form_to_Http(const Form& form, const std::vector<std::string>& filter = {}) const;
    /// The answer object, or null after an error log line naming the fault.
    Json::Value Http_to_JObject(const std::string& result, int64_t time) const;
    /// Sends and retries up to `retry` more times with the same request; calls back once.
    void Post(const std::string& url, int64_t time, int retry, Form body, Callback callback);
    /// Unix time in whole seconds.
    int64_t GetCurTime() const;
    /// Unix time plus the shared time offset, as sent in "time".
    int64_t RequestTime() const { return GetCurTime() + config_.timeOffset; }
    static Json::Value error_msg(int code, const std::string& msg = kErrorText);
    /// Replaces the clock (tests); seconds since 1970.
    void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

    // Account, server, save, time and level configuration.
    void Login(const std::string& uname, const std::string& pwd, Callback callback);
    void Register(const std::string& uname, const std::string& pwd, Callback callback);
    void GetServerList(Callback callback);
    void Login_Server(const std::string& scode, Callback callback);
    /// Uploads a record given as its JSON document (see SaveBlob.h).
    void SaveData(const Json::Value& playerdata, Callback callback);
    void LoadData(LoadCallback callback);
    void SetNickname(const std::string& nickname, Callback callback);
    void GetServerTime(Callback callback);
    void GetLevelConfig(Callback callback);
    void CheckVersion(int level, VersionCallback callback);
    void NewPayOrder(const Order& order, Callback callback);

    // Rankings, gift cards, mail, notices, error reports, store page, downloads.
    void UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, Callback callback);
    void UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, const std::string& ext1,
                  Callback callback);
    void UploadPM(PMType pmtype, int64_t ceng, int64_t endtime, const std::string& ext1,
                  const std::string& ext2, Callback callback);
    void GetPM(PMType pmtype, const std::string& country, const std::string& continent,
               Callback callback, bool needsum);
    void GetPMHist(PMType pmtype, int64_t endtime, const std::string& country,
                   const std::string& continent, Callback callback);
    void LibaoCard(const std::string& card_code, Callback callback);
    void GetMail(int64_t lastid, Callback callback);
    void GetNotice(int64_t lastid, Callback callback);
    /// Sends one error report; the answer is ignored.
    void Log(const std::string& log);
    void JumpToAppStore();
    /// Opens the store page of appPkg in marketPkg on a device; nothing on a desktop.
    void RateToOther(const std::string& appPkg, const std::string& marketPkg);
    /// The store-page address RateToOther opens.
    static std::string StorePageUrl(const std::string& appPkg) {
        return "market://details?id=" + appPkg;
    }
    /// Resumable download (HEAD, then GET with Range from the file's length).
    void DownloadFile(const std::string& url, const std::string& filePath,
                      ProgressCallback callBack);

    /// GETs the connectivity address with a 2 s time-out; callback(true) exactly
    /// when it answers with status 200. Runs from a later frame step.
    void CheckInternetConnection(std::function<void(bool)> callback);

    /// Hook for the platform's store-page opener (the Android back end sets it).
    std::function<void(const std::string& url, const std::string& marketPkg)> openStorePage;

private:
    std::string GameUrl(const char* path) const { return cur_serverurl + path + userdata.paramsip; }
    void SendOnce(const std::shared_ptr<struct PostState>& state);
    /// One attempt ended: a failure sends again while retries remain, else the caller
    /// hears (false, NoNetwork); an answer goes through the check. The caller hears once.
    void EndAttempt(const std::shared_ptr<struct PostState>& state, const HttpResult& result);

    Config config_;
    HttpTransport transport_;
    std::unique_ptr<OrvFW> fw_;
    std::function<int64_t()> clock_;
};

/// Reads an integer member given as a number or as decimal text.
std::optional<int64_t> JsonInt(const Json::Value& value);
/// A member as text: strings as they are, numbers in decimal, anything else empty.
std::string JsonText(const Json::Value& value);

}  // namespace tw

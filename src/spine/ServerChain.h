#pragma once
// The controller's chain of server calls, kept with the server client:
//   Login → (Register on first use) → LoginServer (server list, game server "s2")
//   → LoadData → [no save yet] server time, first-login events, SaveData.
// Plus the record upload after the server time, the server-time and week-end
// queries, and the server half of obtaining the level order.
//
// Failures are silent for the player: nothing changes locally. The completion
// callback of Login/LoginServer/LoadData runs once: true when LoadData has
// finished (with or without a saved record on the server), false when a step
// before it failed. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace tw {

class DataManager;
class Network;

class ServerChain {
public:
    /// Reports an analytics event (name, value).
    using Analytics = std::function<void(std::string name, std::string value)>;

    ServerChain(DataManager& data, Network& network, Analytics analytics);

    void Login(std::function<void(bool)> callback);
    void LoginServer(std::function<void(bool)> callback);
    void LoadData(std::function<void(bool)> callback);
    /// Asks the server time and then uploads the record.
    void GetSeverTime();
    /// Passes the server time, or 0 when it could not be had.
    void GetSeverTimeNow(std::function<void(int64_t)> callBack);
    /// Uploads the current record.
    void SaveData();
    /// Passes the seconds to the end of the server week; no call back on failure.
    void GetWeekEnd(std::function<void(int64_t)> callback);
    /// The level order from its file; else from the server's answer when its
    /// code is 1; else from the built-in table. Always callback(true).
    void GetLevelConfig(std::function<void(bool)> callback);
    /// The server half: asks the server and, for an answer with code 1, makes it
    /// the level order (stored). done(false) when the request failed or the code
    /// was not 1; the order is then untouched.
    void FetchLevelConfig(std::function<void(bool ok)> done);

    Network& network() { return network_; }

private:
    void Report(const std::string& name, const std::string& value) {
        if (analytics_) {
            analytics_(name, value);
        }
    }
    void FirstStart();

    DataManager& data_;
    Network& network_;
    Analytics analytics_;
};

}  // namespace tw

/*
 * Keeps one replaceable client per process and carries each server call from its first send to its
 * single callback. Post wraps the call in a shared PostState, SendOnce hands a copy of it to the
 * transport, and EndAttempt either sends again or reports the outcome. Calls that cannot start are
 * ended by a task on the frame runner, so their callbacks also arrive from a later step. The
 * chosen server lives outside the client, so it also applies to a client made later. The two JSON
 * helpers at the end read loosely typed values without throwing.
 */
#include "net/Network.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "engine/Engine.h"
#include "net/Crypto.h"
#include "net/OrvFW.h"
#include "net/OrvFWComponent.h"

namespace tw {

namespace {
std::unique_ptr<Network>& InstanceSlot() {
    static std::unique_ptr<Network> instance;
    return instance;
}
// Empty means no override. It is kept apart from the instance so that replacing the client does
// not lose the chosen server.
std::string& ServerOverride() {
    static std::string base;
    return base;
}
}  // namespace

/// One logical request: the same URL, time and body on every attempt.
struct PostState {
    std::string url;
    int64_t time = 0;
    // Resends still allowed after the current attempt; counts down, while attempts counts up for
    // the log line.
    int retry = 0;
    int attempts = 0;
    Form body;
    Network::Callback callback;
    bool completed = false;
};

Network::Network(Config config) : config_(std::move(config)) {
    // The runner receives a reference to this object, so it is made in the body, once the settings
    // and the transport exist.
    fw_ = std::make_unique<OrvFW>(*this);
}

Network::~Network() = default;

Network& Network::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        Config config = Config::Load(NetAssetsFolder());
        if (!ServerOverride().empty()) {
            config.UseServer(ServerOverride());
        }
        slot = std::make_unique<Network>(std::move(config));
    }
    // The run's client is stepped by the "OrvFW" element; make it (again) when missing.
    if (Engine* engine = Engine::Current()) {
        OrvFWComponent::Ensure(*engine);
    }
    return *slot;
}

bool Network::UseServer(const std::string& base) {
    if (base.empty()) {
        ServerOverride().clear();  // back to the settings file for the next client
        return true;
    }
    // The address is tried on a throwaway Config first, so a rejected one leaves both the override
    // and the current client as they were.
    Config probe;
    if (!probe.UseServer(base)) {
        spdlog::error("server: \"{}\" is not a base URL ending with \"/\"", UrlWithoutQuery(base));
        return false;
    }
    const bool changed = ServerOverride() != base;
    ServerOverride() = base;
    if (auto& slot = InstanceSlot()) {
        slot->config_.UseServer(base);
    }
    if (changed) {
        spdlog::info("server: {}", UrlWithoutQuery(base));
    }
    return true;
}

void Network::SetInstance(std::unique_ptr<Network> network) {
    // The previous client is destroyed here, so references taken earlier from Instance() become
    // invalid. After a null pointer, the next Instance() call builds a new client.
    InstanceSlot() = std::move(network);
}

OrvFW& Network::fw() {
    return *fw_;
}

std::string Network::md5(const std::string& str) {
    return Md5Hex(str);
}

void Network::DictionarySort(Form& form) {
    DictionarySortForm(form);
}

std::string Network::Form_to_Http(const Form& form, const std::vector<std::string>& filter) const {
    return SignForm(form, filter, config_.Key);
}

Json::Value Network::Http_to_JObject(const std::string& result, int64_t time) const {
    AnswerFault fault;
    Json::Value value = CheckAnswer(result, time, config_.Key, fault);
    if (fault != AnswerFault::Ok) {
        spdlog::error("{}", AnswerFaultText(fault));
    }
    return value;
}

int64_t Network::GetCurTime() const {
    if (clock_) {
        return clock_();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

Json::Value Network::error_msg(int code, const std::string& msg) {
    Json::Value error(Json::objectValue);
    error["errorcode"] = code;
    error["error"] = msg;
    return error;
}

void Network::Post(const std::string& url, int64_t time, int retry, Form body, Callback callback) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        // A game-server call before Login_Server chose a game server has no address;
        // sent, it would go to whatever host its path happens to name. It ends as a call
        // with no server to ask, from the next frame like any other failure.
        spdlog::warn("http POST {}: no game server chosen yet; not sent", UrlWithoutQuery(url));
        fw_->AddTask([callback = std::move(callback)] {
            if (callback) {
                callback(false, error_msg(ErrorCode::Empty));
            }
            // Giving false ends the task after one run.
            return false;
        });
        return;
    }
    auto state = std::make_shared<PostState>();
    state->url = url;
    state->time = time;
    state->retry = retry;
    state->body = std::move(body);
    state->callback = std::move(callback);
    SendOnce(state);
}

// Called for the first send and for every resend. The form is copied, not moved, because a later
// attempt needs it again; Timeout is read afresh each time.
void Network::SendOnce(const std::shared_ptr<PostState>& state) {
    HttpRequest request;
    request.method = "POST";
    request.url = state->url;
    request.form = state->body;
    request.timeoutMs = int64_t(Timeout) * 1000;
    ++state->attempts;
    // The lambda shares ownership of the state, which keeps it alive between frames after Post has
    // returned.
    auto onEnd = [this, state](HttpResult& result) { EndAttempt(state, result); };
    if (transport_.Start(std::move(request), onEnd) == 0) {
        // Not even started: a failed attempt like any other, ended from the next frame
        // so that callbacks never run inside the call that made the request.
        fw_->AddTask([this, state] {
            HttpResult failed;
            failed.networkError = true;
            failed.error = "request not started";
            EndAttempt(state, failed);
            return false;
        });
    }
}

void Network::EndAttempt(const std::shared_ptr<PostState>& state, const HttpResult& result) {
    if (state->completed) {
        return;
    }
    if (result.networkError || result.httpError) {
        // One line for the request, not one for each of its attempts.
        if (state->retry > 0) {
            spdlog::debug("http POST {} failed: {}; trying again", UrlWithoutQuery(state->url),
                          result.error);
            // With retry 2, failures take the count to 1, then 0, and the third failure is
            // reported with "3 attempts".
            --state->retry;
            SendOnce(state);
            return;
        }
        spdlog::warn("http POST {} failed: {} ({} attempt{})", UrlWithoutQuery(state->url),
                     result.error, state->attempts, state->attempts == 1 ? "" : "s");
        state->completed = true;
        if (state->callback) {
            state->callback(false, error_msg(ErrorCode::NoNetwork));
        }
        return;
    }
    // An answer that fails the check is not sent again: the caller gets true with a null value.
    // The check uses the time stored by Post, which stays the same across resends.
    Json::Value answer = Http_to_JObject(result.body, state->time);
    state->completed = true;
    if (state->callback) {
        state->callback(true, answer);
    }
}

std::optional<int64_t> JsonInt(const Json::Value& value) {
    if (value.isInt64()) {
        return value.asInt64();
    }
    if (value.isDouble()) {
        double d = value.asDouble();
        // Whole numbers only, and only where the conversion is defined.
        if (d >= -9.0e18 && d <= 9.0e18 && d == static_cast<double>(static_cast<int64_t>(d))) {
            return static_cast<int64_t>(d);
        }
        return std::nullopt;
    }
    if (value.isString()) {
        const std::string text = value.asString();
        if (text.empty()) {
            return std::nullopt;
        }
        size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (i == text.size()) {
            return std::nullopt;
        }
        for (size_t k = i; k < text.size(); ++k) {
            if (text[k] < '0' || text[k] > '9') {
                return std::nullopt;
            }
        }
        // Eighteen digits always fit in 64 bits, so stoll cannot throw. Leading zeros count
        // towards the limit, and "-42" has two digits.
        if (text.size() - i > 18) {
            return std::nullopt;
        }
        return std::stoll(text);
    }
    return std::nullopt;
}

std::string JsonText(const Json::Value& value) {
    if (value.isString()) {
        return value.asString();
    }
    if (value.isIntegral()) {
        // Values above the signed 64-bit maximum need the unsigned read; asInt64 would throw on
        // them.
        return value.isUInt64() && !value.isInt64() ? std::to_string(value.asUInt64())
                                                    : std::to_string(value.asInt64());
    }
    if (value.isDouble()) {
        auto whole = JsonInt(value);
        // A fraction such as 1.5 gives no integer and falls back to the library's own text.
        return whole ? std::to_string(*whole) : value.asString();
    }
    if (value.isBool()) {
        return value.asBool() ? "true" : "false";
    }
    return {};
}

}  // namespace tw

#include "spine/SdkFlows.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <vector>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "sdk/OrvenaApp.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace OrvenaSDK {

namespace {

SdkGameHooks& HooksRef() {
    static SdkGameHooks hooks;
    return hooks;
}

void Run(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

/// What one rewarded advertisement's callbacks share across threads.
struct RewardedState {
    /// Set on the SDK thread when the reward goes out (at most once).
    std::atomic<bool> granted{false};
};

/// Holds the rewarded advertisements in flight and, once a frame, finds those the SDK has
/// let go of: an advertisement that ends without its reward gives back the music it took.
/// It sits on the scene root, so what it watches ends with the engine that showed it.
class RewardedWatch final : public tw::Component {
public:
    TW_COMPONENT(RewardedWatch)

    struct Entry {
        std::weak_ptr<OnRewardListener> listener;
        std::shared_ptr<RewardedState> state;
        /// The music was stopped for this advertisement.
        bool stoppedMusic = false;
    };

    static void Watch(Entry entry) {
        tw::Engine* engine = tw::Engine::Current();
        if (!engine) {
            spdlog::warn("rewarded advertisement: no engine to watch it; its close is not seen");
            return;
        }
        engine->Root()->GetOrAddComponent<RewardedWatch>()->entries_.push_back(std::move(entry));
    }

    void Update(float) override {
        std::erase_if(entries_, [](const Entry& entry) {
            if (HeldBySdk(entry.listener)) {
                return false;
            }
            Closed(entry);
            return true;
        });
    }

    /// The game came back to the front: on a phone that is when an advertisement's own
    /// screen has closed, however long the SDK keeps its listener.
    void AllClosed() {
        for (const Entry& entry : entries_) {
            Closed(entry);
        }
        entries_.clear();
    }

private:
    /// A reward brings the music back itself (its action may still wait in the queue);
    /// without one the music comes back here, unless it was switched off.
    static void Closed(const Entry& entry) {
        const bool musicOn = tw::DataManager::Instance().playerData.musicVolum > 0;
        if (entry.stoppedMusic && !entry.state->granted && musicOn) {
            Run(SdkFlows::Hooks().playMusic);
        }
    }

    /// Someone besides the class-wide `instance` slot still holds the listener: the back
    /// end (the advertisement is showing) or an answer on its way.
    static bool HeldBySdk(const std::weak_ptr<OnRewardListener>& weak) {
        std::shared_ptr<OnRewardListener> listener = weak.lock();
        if (!listener) {
            return false;
        }
        const std::shared_ptr<OnRewardListener> slot = OnRewardListener::instance.Get();
        // This lock, and for the newest listener the slot and its copy here.
        const long ours = slot == listener ? 3 : 1;
        return listener.use_count() > ours;
    }

    std::vector<Entry> entries_;
};

}  // namespace

void SdkFlows::SetHooks(SdkGameHooks hooks) {
    HooksRef() = std::move(hooks);
}

const SdkGameHooks& SdkFlows::Hooks() {
    return HooksRef();
}

void SdkFlows::StartSdk(AttributionFn result) {
    OrvenaConfigIS config;
    auto listener = SDKCallbackListener::Create(std::move(result));
    OrvenaApp::InitByIS(config, listener);
}

void SdkFlows::PostAttribution(const std::string& adid, bool is_organic,
                               const std::string& network) {
    tw::EventManager::Dispatch([adid, is_organic, network] {
        tw::PlayerData& pd = tw::DataManager::Instance().playerData;
        const bool changed =
            pd.adid.Get() != adid || pd.isOrganic.Get() != is_organic || pd.chanel.Get() != network;
        pd.adid = adid;
        pd.isOrganic = is_organic;
        pd.chanel = network;
        if (changed) {
            // On disk at once: a quit before the next HUD refresh would lose it.
            tw::DataManager::Instance().SavePlayerData();
        }
        // Queued after the record is written, so every listener sees the new values.
        tw::EventManager::MainThreadDispatchEvent(std::string(tw::EventName::IsOrganic));
    });
}

void SdkFlows::ShowRewarded(const std::string& clickName, const std::string& clickValue,
                            const std::string& successName, const std::string& successValue,
                            std::function<void()> reward) {
    OrvenaApp::CustomEvent(clickName, clickValue);
    const bool ready = OrvenaApp::RewardAdIsReady();
    if (ready) {
        Run(Hooks().stopMusic);
    } else if (Hooks().showTip) {
        Hooks().showTip(kAdNotReadyText, 1.0f);
    }
    auto state = std::make_shared<RewardedState>();
    auto listener = OnRewardListener::Create(
        [state, successName, successValue, reward = std::move(reward)](double /*revenue*/) {
            // One advertisement, one reward: a repeated report grants nothing more.
            if (state->granted.exchange(true)) {
                spdlog::warn("rewarded advertisement: a second reward for one showing ignored");
                return;
            }
            OrvenaApp::CustomEvent(successName, successValue);
            tw::EventManager::Dispatch([reward] {
                if (reward) {
                    reward();
                }
                Run(Hooks().playMusic);
            });
        });
    RewardedWatch::Watch({listener, state, ready});
    OrvenaApp::ShowRewardVideoAd(std::move(listener));
}

void SdkFlows::OnApplicationFocus() {
    if (tw::Engine* engine = tw::Engine::Current()) {
        if (auto* watch = engine->Root()->GetComponent<RewardedWatch>()) {
            watch->AllClosed();
        }
    }
}

bool SdkFlows::ShowInterstitial(bool isVip, const std::string& eventName,
                                const std::string& value) {
    if (isVip) {
        return false;
    }
    // Never over a screen that sells: the player is about to pay there.
    if (tw::UIManager* manager = tw::UIManager::Instance()) {
        for (std::string_view selling : {tw::UIName::UIVip, tw::UIName::UIShop}) {
            if (manager->GetUIActive(std::string(selling))) {
                spdlog::info("interstitial: {} is open; none shows over it", selling);
                return false;
            }
        }
    }
    if (!OrvenaApp::InterstitialIsReady()) {
        return false;
    }
    OrvenaApp::CustomEvent(eventName, value);
    Run(Hooks().stopMusic);
    auto listener = OnIntersListener::Create(
        [] { tw::EventManager::Dispatch([] { Run(Hooks().playMusic); }); });
    OrvenaApp::ShowInterstitialAd(listener);
    return true;
}

Order SdkFlows::Purchase(const std::string& productId, std::function<void()> credit,
                         std::function<void()> ended) {
    Order order;
    order.productId = productId;
    order.user = tw::DataManager::Instance().playerData.UserName.Get();
    order.devOrderCode = OrvenaApp::GenerateOrderNo();
    order.devParams = "";
    // An order credits once, however often the SDK confirms it, and ends once: at its
    // first answer of any kind (its confirmation, one for another product, an error).
    auto credited = std::make_shared<std::atomic<bool>>(false);
    auto endedOnce = std::make_shared<std::atomic<bool>>(false);
    auto end = [endedOnce, ended] {
        if (!endedOnce->exchange(true) && ended) {
            ended();
        }
    };
    auto listener = OnPayListener::Create(
        [ordered = order.productId, credit = std::move(credit), credited, end](
            std::string /*orderCode*/, std::string paidProduct) {
            if (paidProduct != ordered) {
                // Nothing of this order was paid for: it is over all the same, so the button
                // that holds it buys again.
                spdlog::warn("purchase: confirmation for {} ignored (this order is for {})",
                             paidProduct, ordered);
                tw::EventManager::Dispatch(end);
                return;
            }
            if (credited->exchange(true)) {
                spdlog::warn("purchase: {} was confirmed again; credited once only", ordered);
                return;
            }
            tw::EventManager::Dispatch([credit, end] {
                if (credit) {
                    credit();
                }
                end();
            });
        },
        [end](int32_t, std::string) { tw::EventManager::Dispatch(end); });
    OrvenaApp::Pay(order, listener);
    return order;
}

void SdkFlows::StartLogin(std::function<void(std::string uid)> continuation) {
    auto listener = OnLoginListener::Create(
        [continuation = std::move(continuation)](int32_t, std::string uid) {
            tw::EventManager::Dispatch([continuation, uid] {
                if (continuation) {
                    continuation(uid);
                }
            });
        },
        [](int32_t, std::string) {});
    if (tw::Platform::GetPreference("guest", "1") == "1") {
        spdlog::debug("GuestLogin");
        OrvenaApp::GuestLogin(listener);
    } else {
        OrvenaApp::Login(false, listener);
    }
}

}  // namespace OrvenaSDK

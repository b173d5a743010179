/*
 * Stands in for the mobile SDK on desktop: advertisements, purchases, reviews and logins become
 * entries in a queue of overlays, and only the front one shows. Update runs the timers, while
 * CloseOverlay, FinishRewardAd, AnswerPurchase and CompleteLogin, called directly or through
 * ScriptCommand, settle the front entry. Listener calls go through Answer to one worker thread,
 * and a caller on the main thread waits for them to finish. stateMutex_ guards overlays, flags and
 * timers, and queueMutex_ guards the answers. Answer must be called with stateMutex_ released,
 * because a listener may call back into this object.
 */
#include "sdk/DesktopSdk.h"

#include <chrono>

#include <json/json.h>
#include <spdlog/spdlog.h>

#include "data/EventManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Platform.h"
#include "engine/Trace.h"
#include "sdk/OrvenaSettings.h"

namespace {
/// Game seconds between a guest login and its answer.
constexpr float kGuestLoginSeconds = 0.3f;
}  // namespace

namespace OrvenaSDK {

namespace {

// Accepts exactly these four spellings, so "True" or "yes" fails. On failure *out keeps its old
// value.
bool ParseFlag(const std::string& text, bool* out) {
    if (text == "1" || text == "true") {
        *out = true;
        return true;
    }
    if (text == "0" || text == "false") {
        *out = false;
        return true;
    }
    return false;
}

// The result is false in every case, so a caller can report and leave in one statement; a null
// error just drops the text.
bool Fail(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return false;
}

}  // namespace

const char* DesktopOverlayName(DesktopOverlay kind) {
    switch (kind) {
        case DesktopOverlay::None:
            return "none";
        case DesktopOverlay::RewardAd:
            return "advertisement";
        case DesktopOverlay::InterstitialAd:
            return "interstitial";
        case DesktopOverlay::Purchase:
            return "purchase";
        case DesktopOverlay::Review:
            return "review";
        case DesktopOverlay::Login:
            return "login";
    }
    // Reached only by a value outside the enumeration.
    return "none";
}

// Has no failure result: an unreadable or malformed file, or one without a "desktop" object, gives
// the built-in defaults, and a bad single field costs only that field.
DesktopSdk::Options DesktopSdk::OptionsFromSettings() {
    Options o;
    std::string text, error;
    if (!tw::Files::ReadAsset(std::string(OrvenaSettings::kAssetPath), &text, &error)) {
        return o;
    }
    Json::Value root;
    if (!tw::ParseJsonText(text, &root, &error, {.comments = true, .singleQuotes = true}) ||
        !root.isObject()) {
        return o;  // the settings loader reports the malformed file
    }
    const Json::Value& d = root["desktop"];
    if (!d.isObject()) {
        return o;
    }
    auto flag = [&d](const char* name, bool* field) {
        // Only a real JSON boolean counts, so 1 or "true" draws the warning. An absent key reads
        // as null and keeps the default silently.
        if (d[name].isBool()) {
            *field = d[name].asBool();
        } else if (!d[name].isNull()) {
            spdlog::warn("SDK settings: desktop.{} is not true or false; default kept", name);
        }
    };
    auto seconds = [&d](const char* name, float* field) {
        // Zero is accepted and a negative number refused, because Update takes a negative timer to
        // mean that nothing is pending.
        if (d[name].isNumeric() && d[name].asDouble() >= 0) {
            *field = d[name].asFloat();
        } else if (!d[name].isNull()) {
            spdlog::warn("SDK settings: desktop.{} is not a number of seconds; default kept", name);
        }
    };
    flag("rewardReady", &o.rewardReady);
    flag("interstitialReady", &o.interstitialReady);
    seconds("adSeconds", &o.adSeconds);
    seconds("attributionSeconds", &o.attributionSeconds);
    return o;
}

// Splits at exactly two commas: "abc,0,net" gives adid "abc", organic false and network "net". The
// adid and network may be empty. Options are written only after every check has passed, so a
// refused text changes nothing.
bool DesktopSdk::ParseAttribution(const std::string& text, Options* options, std::string* error) {
    const size_t a = text.find(',');
    // Without a first comma b becomes npos too, so the test below covers both a missing first and
    // a missing second comma.
    const size_t b = a == std::string::npos ? a : text.find(',', a + 1);
    if (b == std::string::npos || text.find(',', b + 1) != std::string::npos) {
        return Fail(error, "attribution must be ADID,ORGANIC,NETWORK");
    }
    bool organic = true;
    if (!ParseFlag(text.substr(a + 1, b - a - 1), &organic)) {
        return Fail(error, "attribution ORGANIC must be 1, 0, true or false");
    }
    options->adid = text.substr(0, a);
    options->organic = organic;
    options->network = text.substr(b + 1);
    return true;
}

// The ready flags are copied out of the options because SetRewardReady and SetInterstitialReady
// change them while the game runs.
DesktopSdk::DesktopSdk(Options options)
    : options_(std::move(options)),
      mainThread_(std::this_thread::get_id()),
      rewardReady_(options_.rewardReady),
      interstitialReady_(options_.interstitialReady) {
    // Started in the body, when all members exist, since the worker uses the queue, its mutex and
    // its condition variables at once.
    worker_ = std::thread([this] { Worker(); });
}

DesktopSdk::~DesktopSdk() {
    {
        // stop_ is set under the mutex so the worker cannot miss it between testing its condition
        // and going to sleep.
        std::lock_guard lock(queueMutex_);
        stop_ = true;
    }
    queueCv_.notify_all();
    // The worker empties the queue before it ends, so answers already queued still reach their
    // listeners before the join returns.
    worker_.join();
}

// ---- the answer thread ------------------------------------------------------------

void DesktopSdk::Worker() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        // Wakes for work or for the stop. The stop alone does not end the loop: that takes an
        // empty queue as well.
        queueCv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;  // stopping with nothing left to answer
        }
        std::function<void()> answer = std::move(queue_.front());
        queue_.pop_front();
        // While an answer runs it is no longer in the queue; busy_ keeps WaitIdle from taking that
        // moment for idle.
        busy_ = true;
        // The lock is released during the call, so a listener can cause another answer to be
        // queued without blocking on this mutex.
        lock.unlock();
        // An exception leaving the thread's function would end the whole program, so it is logged
        // here and the next answer still runs.
        try {
            answer();
        } catch (const std::exception& e) {
            spdlog::error("desktop SDK: an answer's callback failed: {}", e.what());
        } catch (...) {
            spdlog::error("desktop SDK: an answer's callback failed");
        }
        lock.lock();
        busy_ = false;
        // Waiters are woken only when nothing is left; with answers remaining, the loop goes on
        // and the last one wakes them.
        if (queue_.empty()) {
            idleCv_.notify_all();
        }
    }
}

// Runs answers one at a time in the order they were queued. From the main thread it behaves almost
// like a direct call, as the listener has normally finished on return.
void DesktopSdk::Answer(std::function<void()> answer) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(answer));
    }
    queueCv_.notify_one();
    // A listener on the worker may itself end up here. Waiting there would mean waiting for its
    // own busy_ to clear, so only the main thread waits.
    if (std::this_thread::get_id() == mainThread_) {
        WaitIdle();
    }
}

// The wait is limited to two seconds, so a listener that itself needs the main thread delays the
// game instead of hanging it. False means that answers were still outstanding at that point.
bool DesktopSdk::WaitIdle() {
    std::unique_lock lock(queueMutex_);
    const bool idle = idleCv_.wait_for(lock, std::chrono::seconds(2),
                                       [this] { return queue_.empty() && !busy_; });
    if (!idle) {
        spdlog::error("desktop SDK: answers still running after 2 s");
    }
    return idle;
}

void DesktopSdk::TraceLine(std::string_view kind, std::string args) {
    if (std::this_thread::get_id() == mainThread_) {
        tw::Trace::Emit(kind, args);
        return;
    }
    // Trace lines belong to the main thread; this one follows in the queue's order.
    tw::EventManager::Dispatch(
        [k = std::string(kind), a = std::move(args)] { tw::Trace::Emit(k, a); });
}

// ---- overlays ---------------------------------------------------------------------

void DesktopSdk::Push(Entry entry) {
    // Takes the lock itself, so callers must have released stateMutex_ before calling.
    std::lock_guard lock(stateMutex_);
    overlays_.push_back(std::move(entry));
}

// Takes no lock: the caller must hold stateMutex_, as it must for FrontIs.
void DesktopSdk::PopFront() {
    if (!overlays_.empty()) {
        overlays_.pop_front();
    }
}

// The caller holds stateMutex_ and keeps it until it has used the front entry, so the entry
// checked is the entry acted on.
bool DesktopSdk::FrontIs(DesktopOverlay kind, std::string* error) const {
    const DesktopOverlay front =
        overlays_.empty() ? DesktopOverlay::None : overlays_.front().state.kind;
    if (front == kind) {
        return true;
    }
    // With a login in front, asking for a purchase gives "no purchase is showing (login is)"; with
    // no overlay the bracket says "none is".
    return Fail(error, std::string("no ") + DesktopOverlayName(kind) + " is showing (" +
                           DesktopOverlayName(front) + " is)");
}

DesktopOverlayState DesktopSdk::Overlay() const {
    std::lock_guard lock(stateMutex_);
    // Returns a copy, which stays usable after the entry is popped. With no overlay it is a
    // default state.
    return overlays_.empty() ? DesktopOverlayState{} : overlays_.front().state;
}

bool DesktopSdk::FullScreenAdShowing() const {
    std::lock_guard lock(stateMutex_);
    if (overlays_.empty()) {
        return false;
    }
    // Looks at the front entry alone: an advertisement waiting behind a login sheet is not showing
    // yet.
    const DesktopOverlay front = overlays_.front().state.kind;
    return front == DesktopOverlay::RewardAd || front == DesktopOverlay::InterstitialAd;
}

size_t DesktopSdk::QueuedOverlays() const {
    std::lock_guard lock(stateMutex_);
    // The front entry is showing, not waiting, so three entries count as two. The empty case is
    // separate because the unsigned size would wrap around.
    return overlays_.empty() ? 0 : overlays_.size() - 1;
}

bool DesktopSdk::BannerVisible() const {
    std::lock_guard lock(stateMutex_);
    return bannerVisible_;
}

bool DesktopSdk::rewardReady() const {
    std::lock_guard lock(stateMutex_);
    return rewardReady_;
}

bool DesktopSdk::interstitialReady() const {
    std::lock_guard lock(stateMutex_);
    return interstitialReady_;
}

void DesktopSdk::SetRewardReady(bool ready) {
    std::lock_guard lock(stateMutex_);
    rewardReady_ = ready;
}

void DesktopSdk::SetInterstitialReady(bool ready) {
    std::lock_guard lock(stateMutex_);
    interstitialReady_ = ready;
}

// Affects later purchases only: Pay reads the price once, and a sheet already queued keeps what it
// was given.
void DesktopSdk::SetPriceLookup(std::function<std::string(const std::string&)> lookup) {
    std::lock_guard lock(stateMutex_);
    priceLookup_ = std::move(lookup);
}

// Works in two stages: under the lock it advances the timers and notes what has come due, then it
// sends the answers with the lock released. Otherwise a listener that opens another overlay would
// block on stateMutex_ while this thread waited for that listener.
void DesktopSdk::Update(float dt) {
    std::shared_ptr<OnRewardListener> rewardNow;
    std::shared_ptr<OnLoginListener> guestNow;
    std::string guestUid;
    bool attributionNow = false;
    {
        std::lock_guard lock(stateMutex_);
        // A negative value means no answer is pending. Crossing below zero fires once, and the
        // value then stays negative until Init sets it again. A delay of 0 fires on the first
        // update with a positive dt.
        if (attributionLeft_ >= 0) {
            attributionLeft_ -= dt;
            if (attributionLeft_ < 0) {
                attributionNow = true;
            }
        }
        // With the 0.3 s delay and steps of 0.25 s the timer goes to about 0.05, then to about
        // -0.2, and the answer goes out on the second step.
        if (guestLoginLeft_ >= 0) {
            guestLoginLeft_ -= dt;
            if (guestLoginLeft_ < 0) {
                guestNow = std::move(guestListener_);
                guestUid = guestUid_;
                // Set before the listener is called, so CheckLogin already says true inside
                // onSuccess.
                loggedIn_ = true;
            }
        }
        if (!overlays_.empty()) {
            // Only the front entry counts down; an advertisement further back keeps its full time
            // until it is shown.
            Entry& front = overlays_.front();
            DesktopOverlayState& s = front.state;
            const bool isAd =
                s.kind == DesktopOverlay::RewardAd || s.kind == DesktopOverlay::InterstitialAd;
            if (isAd && s.secondsLeft > 0) {
                // Clamping makes the end exactly 0, which the equality test below relies on: 0.1 s
                // left and a step of 0.25 s gives 0, not a negative number.
                s.secondsLeft = std::max(0.0f, s.secondsLeft - dt);
                // Watched to the end: the reward is granted now; the close button stays.
                if (s.secondsLeft == 0 && s.kind == DesktopOverlay::RewardAd && !s.rewarded) {
                    // Remembered in the entry so that FinishRewardAd does not grant the same
                    // reward a second time.
                    s.rewarded = true;
                    rewardNow = front.reward;
                }
            }
        }
    }
    if (attributionNow) {
        AnswerAttribution(options_.adid, options_.organic, options_.network);
    }
    if (rewardNow) {
        const double revenue = options_.revenue;
        Answer([rewardNow, revenue] { rewardNow->onReward(revenue); });
    }
    if (guestNow) {
        Answer([guestNow, guestUid] { guestNow->onSuccess(1, guestUid); });
    }
}

// Shared by the timer in Update and the "attribution" script command. The listener is kept
// afterwards, so it can be answered more than once; before Init there is none and the call does
// nothing.
void DesktopSdk::AnswerAttribution(const std::string& adid, bool organic,
                                   const std::string& network) {
    std::shared_ptr<SDKCallbackListener> l;
    {
        std::lock_guard lock(stateMutex_);
        l = initListener_;
    }
    if (l) {
        Answer([l, adid, organic, network] { l->onResult(adid, organic, network, ""); });
    }
}

// Acts as the player's close button on the front overlay, and what the listener hears depends on
// the kind. A refusal leaves the overlay in place. True means it was removed, even if it had no
// listener to tell.
bool DesktopSdk::CloseOverlay(std::string* error) {
    std::function<void()> answer;
    {
        std::lock_guard lock(stateMutex_);
        if (overlays_.empty()) {
            return Fail(error, "nothing is showing");
        }
        // A copy, so the listener taken from it does not depend on the queue entry removed below.
        Entry front = overlays_.front();
        switch (front.state.kind) {
            case DesktopOverlay::RewardAd:
                // Closed early: nothing. Closed after the end: the reward already went out.
                break;
            case DesktopOverlay::InterstitialAd:
                if (auto l = front.interstitial) {
                    answer = [l] { l->onClosed(); };
                }
                break;
            case DesktopOverlay::Purchase:
                if (auto l = front.pay) {
                    // The same answer as AnswerPurchase gives for a refusal, so a listener cannot
                    // tell the two apart.
                    answer = [l] { l->onError(-1, "cancelled by the player"); };
                }
                break;
            case DesktopOverlay::Login:
                // Returns before PopFront, so a compulsory login stays in front until
                // CompleteLogin settles it.
                if (!front.state.canClose) {
                    return Fail(error, "this login sheet cannot be closed");
                }
                if (auto l = front.login) {
                    answer = [l] { l->onFail(-1, "closed by the player"); };
                }
                break;
            case DesktopOverlay::Review:
            case DesktopOverlay::None:
                break;
        }
        // Removed before the answer is sent, so a listener that asks for the overlay sees the next
        // one rather than this.
        PopFront();
    }
    if (answer) {
        Answer(std::move(answer));
    }
    return true;
}

// Treats the front advertisement as watched to the end and takes it away. With 4 s still left the
// reward goes out here; once Update has granted it, this call only closes the overlay.
bool DesktopSdk::FinishRewardAd(std::string* error) {
    std::shared_ptr<OnRewardListener> l;
    {
        std::lock_guard lock(stateMutex_);
        if (!FrontIs(DesktopOverlay::RewardAd, error)) {
            return false;
        }
        Entry& front = overlays_.front();
        if (!front.state.rewarded) {
            l = front.reward;
        }
        PopFront();
    }
    if (l) {
        const double revenue = options_.revenue;
        Answer([l, revenue] { l->onReward(revenue); });
    }
    return true;
}

// Settles the purchase sheet in front. An empty paidProduct means the product on the sheet; any
// other value is reported in its place.
bool DesktopSdk::AnswerPurchase(bool confirm, std::string* error, const std::string& paidProduct) {
    std::function<void()> answer;
    {
        std::lock_guard lock(stateMutex_);
        if (!FrontIs(DesktopOverlay::Purchase, error)) {
            return false;
        }
        Entry front = overlays_.front();
        PopFront();
        if (auto l = front.pay) {
            if (confirm) {
                // The counter rises under stateMutex_, so two confirmations cannot get the same
                // order code.
                std::string code = "desktop-order-" + std::to_string(++orderCounter_);
                std::string product = paidProduct.empty() ? front.state.productId : paidProduct;
                answer = [l, code, product] { l->onPayed(code, product); };
            } else {
                answer = [l] { l->onError(-1, "cancelled by the player"); };
            }
        }
    }
    if (answer) {
        Answer(std::move(answer));
    }
    return true;
}

bool DesktopSdk::CompleteLogin(const std::string& uid, std::string* error) {
    // Checked before the queue is touched, so the sheet stays open for another try.
    if (uid.empty()) {
        return Fail(error, "login needs a UID");
    }
    std::shared_ptr<OnLoginListener> l;
    {
        std::lock_guard lock(stateMutex_);
        if (!FrontIs(DesktopOverlay::Login, error)) {
            return false;
        }
        l = overlays_.front().login;
        PopFront();
        // Set together with the removal of the sheet and before onSuccess goes out, as Update does
        // for a guest.
        loggedIn_ = true;
    }
    if (l) {
        Answer([l, uid] { l->onSuccess(1, uid); });
    }
    return true;
}

// Runs one script command and returns false with a message for bad usage or when the action is
// refused. The words are checked before anything changes.
bool DesktopSdk::ScriptCommand(const std::vector<std::string>& words, std::string* error) {
    // words[0] is "sdk".
    if (words.size() < 2) {
        return Fail(error, "sdk needs a command");
    }
    const std::string& cmd = words[1];
    // Counts the arguments after the command: "sdk login U7" has three words, so n is 1. The size
    // test above keeps this unsigned subtraction from wrapping.
    const size_t n = words.size() - 2;
    auto arity = [&](size_t want, const char* usage) {
        return n == want ? true : Fail(error, std::string("usage: sdk ") + usage);
    };
    bool flag = false;
    if (cmd == "reward-ready" || cmd == "interstitial-ready") {
        if (!arity(1, (cmd + " 0|1").c_str())) {
            return false;
        }
        if (!ParseFlag(words[2], &flag)) {
            return Fail(error, "sdk " + cmd + " takes 0 or 1");
        }
        cmd == "reward-ready" ? SetRewardReady(flag) : SetInterstitialReady(flag);
        return true;
    }
    if (cmd == "reward") {
        // The && stops at a wrong argument count, so the usage message is not followed by the
        // action.
        return arity(0, "reward") && FinishRewardAd(error);
    }
    if (cmd == "close") {
        return arity(0, "close") && CloseOverlay(error);
    }
    if (cmd == "pay") {
        // "pay ok PRODUCT": the SDK confirms a product other than the one on the sheet.
        if ((n != 1 && n != 2) || (words[2] != "ok" && words[2] != "fail")) {
            return Fail(error, "usage: sdk pay ok|fail");
        }
        // An empty product is refused because AnswerPurchase would read it as the product on the
        // sheet.
        if (n == 2 && (words[2] != "ok" || words[3].empty())) {
            return Fail(error, "usage: sdk pay ok PRODUCT (only a confirmation names a product)");
        }
        return AnswerPurchase(words[2] == "ok", error, n == 2 ? words[3] : std::string());
    }
    if (cmd == "attribution") {
        if (!arity(3, "attribution ADID ORGANIC NETWORK")) {
            return false;
        }
        if (!ParseFlag(words[3], &flag)) {
            return Fail(error, "sdk attribution ORGANIC takes 1, 0, true or false");
        }
        {
            std::lock_guard lock(stateMutex_);
            if (!initListener_) {
                return Fail(error, "the SDK has not been started");
            }
            attributionLeft_ = -1;  // this answer replaces the one still pending
        }
        // Called after the block above has released stateMutex_, because AnswerAttribution takes
        // it again.
        AnswerAttribution(words[2], flag, words[4]);
        return true;
    }
    if (cmd == "login") {
        return arity(1, "login UID") && CompleteLogin(words[2], error);
    }
    return Fail(error, "unknown sdk command \"" + cmd + "\"");
}

// ---- the SDK's operations ------------------------------------------------------------

void DesktopSdk::Init(std::string_view operation, const std::string& /*configJson*/,
                      std::shared_ptr<SDKCallbackListener> listener) {
    // The configuration holds keys: the trace names the call only.
    TraceLine("sdk", std::string(operation));
    std::lock_guard lock(stateMutex_);
    // A second Init replaces the listener and starts the delay again.
    initListener_ = std::move(listener);
    attributionLeft_ = options_.attributionSeconds;
}

void DesktopSdk::Event(const std::string& kind, const std::string& name, const std::string& value) {
    // Any kind other than "LEVEL" is traced as a custom event; the "analytics" line is the same
    // for both.
    TraceLine("sdk", (kind == "LEVEL" ? "LevelEvent " : "CustomEvent ") + name + " " + value);
    TraceLine("analytics", name + " " + value);
}

void DesktopSdk::ShowRewardVideoAd(std::shared_ptr<OnRewardListener> listener) {
    TraceLine("sdk", "ShowRewardVideoAd");
    // Asks rewardReady() rather than RewardAdIsReady(), which would add its own trace line. When
    // nothing is ready the listener hears nothing, and showing an advertisement does not use up
    // the flag.
    if (!rewardReady()) {
        spdlog::info("desktop SDK: no rewarded advertisement ready; nothing shows");
        return;
    }
    Entry e;
    e.state.kind = DesktopOverlay::RewardAd;
    e.state.secondsLeft = options_.adSeconds;
    e.reward = std::move(listener);
    Push(std::move(e));
}

bool DesktopSdk::RewardAdIsReady() {
    TraceLine("sdk", "RewardAdIsReady");
    return rewardReady();
}

void DesktopSdk::ShowInterstitialAd(std::shared_ptr<OnIntersListener> listener) {
    TraceLine("sdk", "ShowInterstitialAd");
    if (!interstitialReady()) {
        spdlog::info("desktop SDK: no interstitial ready; nothing shows");
        return;
    }
    Entry e;
    e.state.kind = DesktopOverlay::InterstitialAd;
    // For an interstitial the countdown only informs the display: CloseOverlay does not look at
    // it, and onClosed is sent from there, not when the time runs out.
    e.state.secondsLeft = options_.adSeconds;
    e.interstitial = std::move(listener);
    Push(std::move(e));
}

bool DesktopSdk::InterstitialIsReady() {
    TraceLine("sdk", "InterstitialIsReady");
    return interstitialReady();
}

void DesktopSdk::CreateBanner(int32_t width, int32_t height, bool isbottom, int32_t margin,
                              int32_t left) {
    // Size and position appear in the trace alone; the only state kept is that a banner is
    // visible.
    TraceLine("sdk", "CreateBanner " + std::to_string(width) + " " + std::to_string(height) +
                         (isbottom ? " true " : " false ") + std::to_string(margin) + " " +
                         std::to_string(left));
    std::lock_guard lock(stateMutex_);
    bannerVisible_ = true;
}

void DesktopSdk::ClearBanner() {
    TraceLine("sdk", "ClearBanner");
    std::lock_guard lock(stateMutex_);
    bannerVisible_ = false;
}

void DesktopSdk::showMediationDebugger() {
    TraceLine("sdk", "showMediationDebugger");
}

void DesktopSdk::Pay(const std::string& orderJson, std::shared_ptr<OnPayListener> listener) {
    auto order = Order::FromJson(orderJson);
    // Refused before any sheet opens, since the sheet and the later confirmation both need a
    // product.
    if (!order || order->productId.empty()) {
        TraceLine("sdk", "Pay");
        spdlog::error("desktop SDK: Pay with an order that has no product; refused");
        if (listener) {
            Answer([listener] { listener->onError(-3, "malformed order"); });
        }
        return;
    }
    // The order number is time-based: the trace shows the product only.
    TraceLine("sdk", "Pay " + order->productId);
    Entry e;
    e.state.kind = DesktopOverlay::Purchase;
    e.state.productId = order->productId;
    {
        std::lock_guard lock(stateMutex_);
        if (priceLookup_) {
            // The lookup runs with stateMutex_ held, so it must not call methods here that take
            // that mutex.
            e.state.price = priceLookup_(order->productId);
        }
    }
    e.pay = std::move(listener);
    // The block above ends before this call because Push takes stateMutex_ itself.
    Push(std::move(e));
}

void DesktopSdk::AppReview() {
    TraceLine("sdk", "AppReview");
    Entry e;
    e.state.kind = DesktopOverlay::Review;
    // A review has no listener, so it stays in front until CloseOverlay removes it and nothing is
    // reported.
    Push(std::move(e));
}

void DesktopSdk::Vibrator(const std::vector<int64_t>& pattern) {
    std::string text;
    std::vector<long> values;
    for (int64_t v : pattern) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(v);
        values.push_back(static_cast<long>(v));
    }
    TraceLine("sdk", "Vibrator " + text);
    // Vibration is started from the main thread; from any other thread the pattern is copied into
    // a dispatched call.
    if (std::this_thread::get_id() == mainThread_) {
        tw::Platform::VibratePattern(values);
    } else {
        tw::EventManager::Dispatch([values] { tw::Platform::VibratePattern(values); });
    }
}

void DesktopSdk::Login(bool canClose, std::shared_ptr<OnLoginListener> listener) {
    TraceLine("sdk", canClose ? "Login true" : "Login false");
    Entry e;
    e.state.kind = DesktopOverlay::Login;
    // Read by CloseOverlay: false makes it refuse to dismiss the sheet.
    e.state.canClose = canClose;
    e.login = std::move(listener);
    Push(std::move(e));
}

// Opens no overlay: it stores the listener and lets Update answer after the delay.
void DesktopSdk::GuestLogin(std::shared_ptr<OnLoginListener> listener) {
    TraceLine("sdk", "GuestLogin");
    // The guest id belongs to the install: made once from the game's random
    // source, then kept with the stored preference.
    std::string uid = tw::Platform::GetPreference("desktop_guest_uid");
    if (uid.empty()) {
        tw::Engine* engine = tw::Engine::Current();
        uint64_t n = engine ? engine->random().generator()() : 1;
        uid = "G";
        // The remainder keeps the number at nine digits, from 100000000 to 999999999. Without an
        // engine n is 1 and the id is "G100000001".
        uid += std::to_string(100000000 + n % 900000000);
        tw::Platform::SetPreference("desktop_guest_uid", uid);
    }
    std::lock_guard lock(stateMutex_);
    // A second call before the answer restarts the delay and replaces the listener, so only the
    // later one is told.
    guestLoginLeft_ = kGuestLoginSeconds;
    guestListener_ = std::move(listener);
    guestUid_ = uid;
}

bool DesktopSdk::CheckLogin() {
    TraceLine("sdk", "CheckLogin");
    std::lock_guard lock(stateMutex_);
    return loggedIn_;
}

void DesktopSdk::Logout() {
    TraceLine("sdk", "Logout");
    std::lock_guard lock(stateMutex_);
    // The stored guest id is left alone, so the next guest login brings back the same player.
    loggedIn_ = false;
}

// The offer wall and cash-out are never used by the game: they answer at once, empty.
void DesktopSdk::ShowOfferwall(int32_t ty, std::shared_ptr<OnOfferwallListener> listener) {
    TraceLine("sdk", "ShowOfferwall " + std::to_string(ty));
    if (listener) {
        // Called from the main thread, this normally delivers onClosed before ShowOfferwall
        // returns, so the caller must be ready for it.
        Answer([listener] { listener->onClosed(); });
    }
}

void DesktopSdk::GetOfferwall(int32_t ty, std::shared_ptr<OnGetOfferwallListener> listener) {
    TraceLine("sdk", "GetOfferwall " + std::to_string(ty));
    if (listener) {
        Answer([listener] { listener->onCredited(0); });
    }
}

void DesktopSdk::Cashout(const std::string& /*dataJson*/, int32_t gold, int32_t days, int32_t watch,
                         double amount, std::shared_ptr<CashoutCallbackListener> listener) {
    TraceLine("sdk", "Cashout " + std::to_string(gold) + " " + std::to_string(days) + " " +
                         std::to_string(watch) + " " + ShortestDecimal(amount));
    if (listener) {
        Answer([listener] { listener->onResult(false); });
    }
}

void DesktopSdk::GetGoldCashOut(std::shared_ptr<GetGoldCashOutListener> listener) {
    TraceLine("sdk", "GetGoldCashOut");
    if (listener) {
        // An empty JSON array, so a caller that parses the text gets a valid list with no entries.
        Answer([listener] { listener->onResult("[]"); });
    }
}

void DesktopSdk::PostCashOut(const std::string& /*account*/, const std::string& /*name*/,
                             const std::string& /*email*/, int32_t cashouttype, double amount) {
    // Account, name and e-mail are personal data and stay out of the trace.
    TraceLine("sdk", "PostCashOut " + std::to_string(cashouttype) + " " + ShortestDecimal(amount));
}

}  // namespace OrvenaSDK

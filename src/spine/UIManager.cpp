// The game controller.
//
// Screens are built from "Prefabs/UI/" + name the first time they are opened
// and kept in `uis` until destroyed; a registry entry whose element has gone
// (destroyed some other way) counts as absent. Level screens are built from
// "Prefabs/Level/UILevel" + number and are destroyed whenever another play
// position opens, so a level always starts fresh. A position whose level has
// no screen in this build, or whose layout cannot be built, is skipped like a
// gap in the order: the next playable position opens instead (and, when the
// skipped one was the highest unlocked, becomes it), or after the last one the
// title, as after the order's last level.
//
// The launch sequence runs in Start (once, before the first frame). The SDK,
// analytics and vibration go through the SDK bridge; the server chain is the
// server client's ServerChain, made with the run's Network on first use.

#include "spine/UIManager.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>

#include <json/value.h>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LanguageTable.h"
#include "data/LevelOrder.h"
#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Layout.h"
#include "engine/Platform.h"
#include "engine/Prefetch.h"
#include "engine/Trace.h"
#include "engine/Tween.h"
#include "net/HttpTransport.h"
#include "net/Network.h"
#include "sdk/OrvenaApp.h"
#include "spine/GameContext.h"
#include "spine/ScreenComponents.h"
#include "spine/SdkFlows.h"
#include "spine/ServerChain.h"
#include "spine/UIBase.h"
#include "spine/UIName.h"
#include "spine/UITips.h"

namespace tw {

namespace {

UIManager* gInstance = nullptr;

PlayerData& Record() {
    return DataManager::Instance().playerData;
}

void PlaySound(SoundsEffect sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(sound);
    }
}

}  // namespace

UIManager::UIManager() : shieldLevel(LevelOrder::shieldLevel()) {
    levelStartTime = GameContext::Now();
    levelEndTime = levelStartTime;
}

UIManager::~UIManager() = default;

UIManager* UIManager::Instance() {
    if (gInstance) {
        return gInstance;
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        return nullptr;
    }
    std::vector<UIManager*> all;
    engine->Root()->GetComponentsInChildren<UIManager>(all, true);
    for (size_t i = 0; i < all.size(); ++i) {
        if (i == 0) {
            gInstance = all[0];
        } else {
            spdlog::warn("UIManager: a second controller on {} is disabled",
                         all[i]->element()->Path());
            all[i]->SetEnabled(false);
        }
    }
    return gInstance;
}

void UIManager::ResetInstance() {
    gInstance = nullptr;
}

void UIManager::Describe(FieldIO& io) {
    io.Field("popUI", popUI);
}

void UIManager::OnCreate() {
    if (!gInstance) {
        gInstance = this;
    } else if (gInstance != this) {
        spdlog::warn("UIManager: a second controller on {} is disabled", element()->Path());
        SetEnabled(false);
        return;
    }
    // The attribution answer arrives on an SDK thread and goes straight to the bus's
    // main-thread queue, so it needs no controller (a test may have torn it down).
    OrvenaSDK::SdkGameHooks hooks;
    hooks.stopMusic = [] {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->StopBGM();
        }
    };
    hooks.playMusic = [] {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayBGM();
        }
    };
    hooks.showTip = [](double textId, float seconds) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->ShowTips(Tool::GetLanguageStr(textId), seconds);
        }
    };
    OrvenaSDK::SdkFlows::SetHooks(std::move(hooks));
    // The bus's main-thread queues drain once per frame, after new components have
    // started and before any Update, for as long as this controller lives.
    if (Engine* engine = Engine::Current()) {
        engine->AddStage(FrameStage::AfterStart, "event-bus pump", this,
                         [](float) { PumpEvents(); });
    }
    OrvenaSDK::SdkFlows::StartSdk(
        [](std::string adid, bool organic, std::string network, std::string adgroup) {
            (void)adgroup;
            OrvenaSDK::SdkFlows::PostAttribution(adid, organic, network);
        });
}

void UIManager::OnDestroy() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

void UIManager::Start() {
    LaunchSequence();
}

void UIManager::PumpEvents() {
    EventManager::MainThreadCall();
}

void UIManager::LaunchSequence() {
    DataManager& data = DataManager::Instance();
    Vec2 screen = Platform::ScreenSize();
    data.CurPhoneCanvasPos = {screen.x, screen.y};
    ScreenWidth = 1080;
    ScreenHeight = 1920;

    bool loaded = data.LoadPlayerData();
    if (!loaded) {
        PlayerData fresh;
        fresh.curLanguage = static_cast<Language>(LanguageForLocaleTag(GetSystemLanguage_STCN()));
        data.AdoptRecord(std::move(fresh));
    }

    if (AudioManager* audio = AudioManager::Instance()) {
        if (Record().musicVolum > 0) {
            audio->PlayBGM();
        } else {
            audio->StopBGM();
        }
        // The effects follow the settings' sound switch from the first frame on: it shows
        // on exactly when soundVolum > 0, so anything else starts closed.
        if (!(Record().soundVolum > 0)) {
            audio->CloseAllAudio();
        }
    }

    if (Record().Gender != 0) {
        // A missing, empty or unreadable order file is rebuilt as the gender dialog builds
        // it; an empty order would leave the player with no level to play.
        if (LevelOrder::LoadOrRebuild()) {
            spdlog::warn("UIManager: the level order was missing or unreadable; rebuilt {} entries",
                         data.levelConfigs.size());
        }
        if (loaded) {
            data.LoadPlayerData();
        }
        // The title's start button opens the HUD and the highest unlocked level:
        // they are made ready while the title shows.
        Prefetch::Layout("Prefabs/UI/" + std::string(UIName::UIMain));
        if (auto it = data.levelConfigs.find(Record().UnlockHightestLevel);
            it != data.levelConfigs.end() && LevelOrder::HasScreen(it->second))
            Prefetch::Layout(LevelLayoutPath(it->second));
    } else {
        OpenUI(std::string(UIName::UIGender), false);
    }

    EventManager::DispatchEvent(EventName::OnLanguageChange);
}

// --- screen registry ----------------------------------------------------------------

Element* UIManager::ScreenParent(bool isPopUI) {
    if (isPopUI) {
        if (Element* pop = popUI.get()) {
            return pop;
        }
        spdlog::warn("UIManager: no pop-up container; the screen goes under the controller");
    }
    return element();
}

UIBase* UIManager::GetUI(const std::string& name) const {
    auto it = uis.find(name);
    if (it == uis.end()) {
        return nullptr;
    }
    Element* e = it->second.get();
    return e ? e->GetComponent<UIBase>() : nullptr;
}

bool UIManager::IsCovered(const std::string& name) const {
    auto it = uis.find(name);
    const Element* screen = it == uis.end() ? nullptr : it->second.get();
    if (!screen || !screen->ActiveInHierarchy()) {
        return false;
    }
    for (const auto& [other, ref] : uis) {
        const Element* e = ref.get();
        if (e && e != screen && e->Parent() == screen->Parent() && e->ActiveSelf() &&
            e->SiblingIndex() > screen->SiblingIndex()) {
            return true;
        }
    }
    return false;
}

void UIManager::OpenUI(const std::string& name, std::function<void()> callback, bool isPopUI) {
    auto it = uis.find(name);
    if (it != uis.end() && !it->second) {
        uis.erase(it);  // destroyed behind the registry's back
        it = uis.end();
    }
    Element* screen = nullptr;
    if (it == uis.end()) {
        std::string error;
        screen = Layouts::Instantiate(std::string(DataPath::UIPath) + name, ScreenParent(isPopUI),
                                      &error, name);
        if (!screen) {
            spdlog::error("UIManager: screen {} cannot be opened: {}", name, error);
            return;
        }
        uis[name] = screen;
    } else {
        screen = it->second.get();
    }
    if (callback) {
        if (auto* cb = screen->GetComponent<UICallBack>()) {
            cb->callback = std::move(callback);
        } else {
            spdlog::warn("UIManager: screen {} has no UICallBack for its close callback", name);
        }
    }
    screen->SetActive(true);
    screen->SetAsLastSibling();
}

void UIManager::OpenUI(const std::string& name, bool isPopUI) {
    OpenUI(name, nullptr, isPopUI);
}

UIBase* UIManager::GetUIComponent(const std::string& name, bool isPopUI) {
    OpenUI(name, nullptr, isPopUI);
    return GetUI(name);
}

void UIManager::CloseUI(const std::string& name, bool isDestory) {
    auto it = uis.find(name);
    if (it == uis.end()) {
        return;
    }
    Element* e = it->second.get();
    if (isDestory || !e) {
        uis.erase(it);
        Element::Destroy(e);
    } else {
        e->SetActive(false);
    }
}

void UIManager::CloseAllUI() {
    for (auto& [name, ref] : uis) {
        if (Element* e = ref.get()) {
            e->SetActive(false);
        }
    }
}

void UIManager::DestroyUI(const std::string& uiName) {
    auto it = uis.find(uiName);
    if (it == uis.end()) {
        return;
    }
    Element* e = it->second.get();
    uis.erase(it);
    Element::Destroy(e);
}

void UIManager::DestroyUI(UIBase* uiBase) {
    if (!uiBase) {
        return;
    }
    auto it = uis.find(uiBase->Name());
    if (it != uis.end() && it->second) {
        DestroyUI(uiBase->Name());
        return;
    }
    Element::Destroy(uiBase->element());
}

bool UIManager::GetUIIsOpened(const std::string& name) const {
    auto it = uis.find(name);
    return it != uis.end() && it->second;
}

bool UIManager::GetUIActive(const std::string& name) const {
    auto it = uis.find(name);
    return it != uis.end() && it->second && it->second->ActiveSelf();
}

// --- levels -------------------------------------------------------------------------

std::string UIManager::LevelScreenName(double levelNumber) {
    return std::string(DataPath::UILevel) + Tool::PlainNumber(levelNumber);
}

std::string UIManager::LevelLayoutPath(double levelNumber) {
    return std::string(DataPath::LevelUIPath) + LevelScreenName(levelNumber);
}

UIBase* UIManager::LevelScreenAt(double position) const {
    const auto& order = DataManager::Instance().levelConfigs;
    auto it = order.find(position);
    return it != order.end() ? GetUI(LevelScreenName(it->second)) : nullptr;
}

bool UIManager::CurrentLevelWon() const {
    const auto* level = dynamic_cast<const LevelScreen*>(LevelScreenAt(curLevel));
    return level && level->Won();
}

void UIManager::DestroyLevelUI(double level) {
    const auto& order = DataManager::Instance().levelConfigs;
    auto it = order.find(level);
    if (it != order.end()) {
        DestroyUI(LevelScreenName(it->second));
    }
}

void UIManager::OpenLevel(double level) {
    DataManager& data = DataManager::Instance();
    auto entry = data.levelConfigs.find(level);
    if (entry == data.levelConfigs.end()) {
        spdlog::info("UIManager: position {} is not in the level order", Tool::PlainNumber(level));
        return;
    }
    const double levelNumber = entry->second;
    if (!LevelOrder::HasScreen(levelNumber)) {
        spdlog::warn(
            "UIManager: position {} names level {}, which has no screen in this build; it is "
            "skipped like a gap in the order",
            Tool::PlainNumber(level), Tool::PlainNumber(levelNumber));
        SkipPosition(level);
        return;
    }
    if (curLevel != 0) {
        DestroyLevelUI(curLevel);
    }
    if (Element* marker = imgCorrect.get()) {
        marker->SetActive(false);
    }
    curLevel = level;
    curLevelFaultsTimes = 0;
    if (Record().EnterHightestLevel < level) {
        Record().EnterHightestLevel = level;
        OrvenaSDK::OrvenaApp::CustomEvent("Enter-level" + Tool::NumberFormat(curLevel),
                                          data.GetVer());
        levelStartTime = GameContext::Now();
        // Written now: the HUD that writes on the OnPlayerDataChange below may not listen
        // yet (it subscribes before its first frame), and a quit would lose the position.
        data.SavePlayerData();
    }

    const std::string name = LevelScreenName(levelNumber);
    const LevelPlace place{level, levelNumber};
    Element* screen = nullptr;
    auto it = uis.find(name);
    if (it != uis.end() && it->second) {
        screen = it->second.get();
    } else {
        std::string error;
        GameContext::LevelOpening(level, levelNumber);
        screen = BuildLevelScreen(LevelLayoutPath(levelNumber), name, place, &error);
        if (!screen) {
            // A broken level layout must not leave the player without a level.
            spdlog::error(
                "UIManager: level screen {} cannot be built for position {}: {}; it is skipped "
                "like a gap in the order",
                name, Tool::PlainNumber(level), error);
            uis.erase(name);
            SkipPosition(level);
            return;
        }
        uis[name] = screen;
    }

    EventManager::DispatchEvent(EventName::OnPlayerDataChange);

    screen->SetActive(true);
    screen->SetAsLastSibling();
    Trace::Emit("level", Tool::PlainNumber(level) + " " + Tool::PlainNumber(levelNumber));
    if (UIBase* hud = GetUI(std::string(UIName::UIMain))) {
        hud->element()->SetAsLastSibling();
        hud->Resume();
    }
    // The markers this level will show, made ready while it is played.
    Prefetch::Layout(std::string(DataPath::imgCorrect));
    Prefetch::Layout(std::string(DataPath::imgWrong));
}

void UIManager::SkipPosition(double level) {
    const std::optional<double> next = LevelOrder::NextPosition(level);
    if (!next) {
        spdlog::warn("UIManager: no playable position follows {}; the title screen opens",
                     Tool::PlainNumber(level));
        EndOfOrder(curLevel);
        return;
    }
    if (Record().UnlockHightestLevel == level) {
        // Progress on the skipped position moves on with the player, as over a gap.
        Record().UnlockHightestLevel = *next;
        DataManager::Instance().SavePlayerData();
    }
    OpenLevel(*next);
}

void UIManager::EndOfOrder(double position) {
    OpenUI(std::string(UIName::UIHome), true);
    if (position != 0) {
        DestroyLevelUI(position);
    }
    CloseUI(std::string(UIName::UIMain), false);
}

Element* UIManager::BuildLevelScreen(const std::string& path, const std::string& name,
                                     LevelPlace place, std::string* error) {
    // Built inactive, so the level knows its place before it is first shown and a
    // level whose layout lacks a part its rules need never runs.
    Element* screen = Layouts::Instantiate(path, element(), error, name, [place](Element* root) {
        root->SetActive(false);
        if (auto* level = root->GetComponent<LevelScreen>()) {
            level->SetPlace(place);
        }
    });
    if (!screen) {
        return nullptr;
    }
    if (auto* ui = screen->GetComponent<UIBase>(); ui && !ui->Complete()) {
        *error = path + " lacks " + ui->MissingPartsText();
        Element::Destroy(screen);
        return nullptr;
    }
    screen->SetActive(true);
    return screen;
}

// --- markers and toast --------------------------------------------------------------

Element* UIManager::Marker(ElementRef& slot, const std::string& path) {
    if (Element* e = slot.get()) {
        return e;
    }
    std::string error;
    Element* marker = Layouts::Instantiate(path, ScreenParent(true), &error);
    if (!marker) {
        spdlog::error("UIManager: marker {} cannot be built: {}", path, error);
        return nullptr;
    }
    marker->SetActive(false);
    slot = marker;
    return marker;
}

void UIManager::Vibrate() {
    Platform::Vibrate();
}

void UIManager::VibratePattern() {
    static const std::vector<int64_t> kPattern = {100, 20, 100, 30};
    OrvenaSDK::OrvenaApp::Vibrator(kPattern);
}

void UIManager::GetImgCorrect(Vec3 target, float delay) {
    Trace::Emit("correct",
                Trace::Num(target.x) + " " + Trace::Num(target.y) + " " + Trace::Num(delay));
    PlaySound(SoundsEffect::CorrectOperation);
    Element* marker = Marker(imgCorrect, std::string(DataPath::imgCorrect));

    DataManager& data = DataManager::Instance();
    const double unlocked = Record().UnlockHightestLevel;
    // The next position is the next one present in the order (an order from the server
    // may skip a number); after the last there is none and nothing is unlocked.
    const std::optional<double> next = LevelOrder::NextPosition(unlocked);
    // While the marker and the level-passed screen show, what comes after them
    // is made ready: that screen, and the level it goes on to.
    Prefetch::Layout("Prefabs/UI/" + std::string(UIName::UILevelPass));
    if (const std::optional<double> after = LevelOrder::NextPosition(curLevel)) {
        if (auto it = data.levelConfigs.find(*after); it != data.levelConfigs.end())
            Prefetch::Layout(LevelLayoutPath(it->second));
    }
    if (curLevel == unlocked && next) {
        levelEndTime = GameContext::Now();
        const std::string position = Tool::NumberFormat(curLevel);
        OrvenaSDK::OrvenaApp::CustomEvent("Pass-level" + position,
                                          std::to_string(levelEndTime - levelStartTime));
        OrvenaSDK::OrvenaApp::CustomEvent("Faults-level" + position,
                                          std::to_string(curLevelFaultsTimes));
        Record().UnlockHightestLevel = *next;
        // The unlock is written now: a player who quits on the level-passed screen keeps it.
        data.SavePlayerData();
    }

    if (UIBase* level = curLevel != 0 ? LevelScreenAt(curLevel) : nullptr) {
        if (auto* screen = dynamic_cast<LevelScreen*>(level)) {
            screen->MarkWon();
        }
        level->Pause();
    }

    Vibrate();
    if (marker) {
        Tweens::Kill(marker);
        marker->SetPosition(target);
        marker->SetActive(true);
        marker->SetAsLastSibling();
    }
    if (UIBase* hud = GetUI(std::string(UIName::UIMain))) {
        hud->Pause();
    }
    // The level-passed screen is for this opening of this level: when the player is on
    // another one by the end of the delay (a skip rewarded meanwhile, say), it would take
    // them on from there, past what they unlocked.
    UIBase* solvedScreen = curLevel != 0 ? LevelScreenAt(curLevel) : nullptr;
    auto afterDelay = [this, ref = ElementRef(marker), solved = curLevel,
                       hadLevel = solvedScreen != nullptr,
                       screen = ElementRef(solvedScreen ? solvedScreen->element() : nullptr)] {
        if (Element* m = ref.get()) {
            m->SetActive(false);
        }
        UIBase* now = curLevel != 0 ? LevelScreenAt(curLevel) : nullptr;
        if (hadLevel && (curLevel != solved || !now || now->element() != screen.get())) {
            spdlog::info("UIManager: position {} was left before its level-passed screen was due",
                         Tool::PlainNumber(solved));
            return;
        }
        OpenUI(std::string(UIName::UILevelPass), true);
    };
    if (marker) {
        DoDelay(marker, delay, afterDelay);
    } else {
        DoDelay(element(), delay, afterDelay);
    }
}

void UIManager::GetImgWrong(Vec3 target) {
    Trace::Emit("wrong", Trace::Num(target.x) + " " + Trace::Num(target.y));
    PlaySound(SoundsEffect::OperationFailed);
    Element* marker = Marker(imgWrong, std::string(DataPath::imgWrong));
    curLevelFaultsTimes += 1;
    VibratePattern();
    if (!marker) {
        return;
    }
    Tweens::Kill(marker);
    marker->SetPosition(target);
    auto* graphic = marker->GetComponent<Graphic>();
    if (graphic) {
        graphic->SetColor(fadeColor);
    } else {
        spdlog::warn("UIManager: the wrong marker has no picture to fade");
    }
    marker->SetActive(true);
    marker->SetAsLastSibling();
    // The fade starts now, in this frame; a new wrong move restarts the routine,
    // and with it the fade from alpha 0.
    Tween fadeIn = graphic ? Tweens::Fade(graphic, 1.0f, 0.5f) : Tweens::Delay(marker, 0.5f);
    StartRoutine("wrongMarker", HideWrongMarker(marker, fadeIn));
}

Routine UIManager::HideWrongMarker(Element* marker, Tween fadeIn) {
    // Both waits are tweens of the marker: the routine ends if the marker goes.
    co_await fadeIn;
    co_await Tweens::Delay(marker, 1.0f);
    marker->SetActive(false);
}

void UIManager::ShowTips(const std::string& tips, float staryTime) {
    Trace::Emit("toast", Trace::Quote(tips) + " " + Trace::Num(staryTime));
    if (!uiTips) {
        OpenUI(std::string(UIName::UITips), false);
        if (!uiTips) {
            // The toast registers itself before its first frame; until then take it from
            // the registry.
            if (UIBase* screen = GetUI(std::string(UIName::UITips))) {
                uiTips = dynamic_cast<UITips*>(screen);
            }
        }
        if (!uiTips) {
            spdlog::error("UIManager: no toast to show \"{}\"", tips);
            return;
        }
    }
    UITips* toast = uiTips.get();
    Element* e = toast->element();
    e->SetActive(true);
    e->SetAsLastSibling();
    toast->SetTips(tips, staryTime);
}

// --- level order --------------------------------------------------------------------

void UIManager::GetLevelConfig(std::function<void(bool)> callback) {
    // A second request while one is on its way (the gender confirmed twice) waits for that
    // one: two answers would each add the whole order to it, doubling an organic order.
    const bool running = !levelConfigWaiters_.empty();
    levelConfigWaiters_.push_back(std::move(callback));
    if (running) {
        spdlog::info("UIManager: the level order is on its way; this request waits for it");
        return;
    }
    Chain().GetLevelConfig([self = ElementRef(element())](bool ok) {
        Element* e = self.get();
        UIManager* ui = e ? e->GetComponent<UIManager>() : nullptr;
        if (!ui) {
            return;
        }
        auto waiters = std::move(ui->levelConfigWaiters_);
        ui->levelConfigWaiters_.clear();
        for (auto& waiter : waiters) {
            if (waiter) {
                waiter(ok);
            }
        }
    });
}

void UIManager::AddLevelConfig(double id, double level) {
    LevelOrder::AddLevelConfig(id, level);
}

void UIManager::SavaLocalLevelConfig() {
    LevelOrder::SavaLocalLevelConfig();
}

// --- server chain -------------------------------------------------------------------

ServerChain& UIManager::Chain() {
    if (!chain_) {
        chain_ = std::make_unique<ServerChain>(DataManager::Instance(), Network::Instance(),
                                               [](std::string name, std::string value) {
                                                   OrvenaSDK::OrvenaApp::CustomEvent(name, value);
                                               });
    }
    return *chain_;
}

void UIManager::Login(std::function<void(bool)> callback) {
    Chain().Login(callback);
}
void UIManager::LoginServer(std::function<void(bool)> callback) {
    Chain().LoginServer(callback);
}
void UIManager::LoadData(std::function<void(bool)> callback) {
    Chain().LoadData(callback);
}
void UIManager::GetSeverTime() {
    Chain().GetSeverTime();
}
void UIManager::GetSeverTimeNow(std::function<void(int64_t)> callBack) {
    Chain().GetSeverTimeNow(callBack);
}
void UIManager::SaveData() {
    Chain().SaveData();
}
void UIManager::GetWeekEnd(std::function<void(int64_t)> callback) {
    Chain().GetWeekEnd(callback);
}

void UIManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        return;
    }
    // Back from an advertisement's own screen, the music it stopped comes back now.
    OrvenaSDK::SdkFlows::OnApplicationFocus();
    if (chain_) {
        GetSeverTime();
    }
}

// --- attribution and connectivity ---------------------------------------------------

void UIManager::Result(const std::string& adid, bool is_organic, const std::string& network,
                       const std::string& adgroup) {
    (void)adgroup;
    // On an SDK thread: the record changes on the main thread, and IsOrganic is queued
    // from there so that its handlers see the three fields set.
    OrvenaSDK::SdkFlows::PostAttribution(adid, is_organic, network);
}

bool UIManager::CheckNetWork() const {
    NetworkReachability r = Platform::InternetReachability();
    return r == NetworkReachability::ViaCarrierDataNetwork ||
           r == NetworkReachability::ViaLocalAreaNetwork;
}

void UIManager::checkInternetConnection(std::function<void(bool)> iaction) {
    HttpRequest request;
    request.method = "GET";
    request.url = Network::Instance().config().connectivityUrl;
    request.timeoutMs = 2000;
    auto id =
        Network::Instance().transport().Start(std::move(request), [iaction](HttpResult& result) {
            if (iaction) {
                iaction(!result.networkError && result.status == 200);
            }
        });
    if (id == 0 && iaction) {
        iaction(false);
    }
}

}  // namespace tw

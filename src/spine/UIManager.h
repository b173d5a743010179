#pragma once
// The game controller: the registry of screens and level screens, the launch
// sequence (record, language, music, gender dialog, level order), opening a
// play position, the correct and wrong markers every level reports through,
// toasts, the level-order operations and the server chain (delegated to the
// server client's ServerChain).
//
// Two number spaces: a play position (curLevel, UnlockHightestLevel) is a
// place in the player's level order; a level number names a level screen
// ("UILevel57"). DataManager::levelConfigs maps one to the other.
//
// The controller sits on the element that holds the screens (its container);
// `popUI` holds the pop-up screens and the markers. Main thread only, except
// Result, which the SDK calls on its own thread.
//
// Trace lines: "correct X Y DELAY", "wrong X Y", "toast \"TEXT\" SECONDS",
// "level POSITION NUMBER" (the platform layer traces the vibrations).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "spine/LevelScreen.h"

namespace tw {

class UIBase;
class UITips;
class ServerChain;

class UIManager : public Component {
public:
    TW_COMPONENT(UIManager)
    UIManager();
    ~UIManager() override;

    /// The one controller. When none is known yet it takes the first controller in the
    /// scene and disables any other (logged). Null when the scene has none.
    static UIManager* Instance();
    /// Forgets the controller (a fresh game context).
    static void ResetInstance();

    // --- fields ---------------------------------------------------------------------
    /// Created screens by name ("UIMain", "UILevel57").
    std::map<std::string, ElementRef> uis;
    /// Parent of pop-up screens and of both markers (set in the layout).
    ElementRef popUI;
    ElementRef imgWrong;
    ElementRef imgCorrect;
    /// Play position of the level now open; 0 = none yet.
    double curLevel = 0;
    /// The title screen started the SDK login in this run / a user id came back from it.
    /// Kept here because title screens come and go while the run's login lives on.
    bool sdkLoginStarted = false;
    bool isLogined = false;
    int64_t levelStartTime = 0;
    int64_t levelEndTime = 0;
    int32_t curLevelFaultsTimes = 0;
    float ScreenWidth = 0;
    float ScreenHeight = 0;
    /// Level numbers left out of an organic player's order.
    std::vector<double> shieldLevel;
    /// Start colour of the wrong marker: transparent white.
    Color fadeColor{1, 1, 1, 0};
    /// The toast; it registers itself when it first runs.
    ComponentRef<UITips> uiTips;

    // --- screen registry ------------------------------------------------------------
    void OpenUI(const std::string& name, std::function<void()> callback, bool isPopUI);
    void OpenUI(const std::string& name, bool isPopUI);
    /// OpenUI without a callback, returning the screen (null when its layout cannot be built).
    UIBase* GetUIComponent(const std::string& name, bool isPopUI);
    void CloseUI(const std::string& name, bool isDestory);
    void CloseAllUI();
    void DestroyUI(const std::string& uiName);
    /// Destroys the screen registered under uiBase's element name, else uiBase itself
    /// (screens of the first scene are never registered).
    void DestroyUI(UIBase* uiBase);
    bool GetUIIsOpened(const std::string& name) const;
    bool GetUIActive(const std::string& name) const;
    /// The registered screen of that name, or null.
    UIBase* GetUI(const std::string& name) const;
    /// Another registered screen is shown in front of the screen of that name (a later
    /// sibling under the same parent); toasts and markers do not count.
    bool IsCovered(const std::string& name) const;

    // --- levels and markers ---------------------------------------------------------
    /// Opens play position level: destroys the previous level screen, builds the new one
    /// under the controller and brings the HUD in front of it. Nothing for a position
    /// outside the level order. A position whose level has no screen, or whose layout
    /// cannot be built, is skipped like a gap (logged): the next playable one opens, or
    /// after the last the title (EndOfOrder).
    void OpenLevel(double level);
    void DestroyLevelUI(double level);
    /// After the order's last position: the title screen as a pop-up, the level screen of
    /// position (0: none) destroyed, the HUD hidden.
    void EndOfOrder(double position);
    /// Shows the toast with tips for staryTime seconds.
    void ShowTips(const std::string& tips, float staryTime);
    /// A level was solved: marker at target, progress, and after delay the level-passed screen.
    void GetImgCorrect(Vec3 target, float delay);
    /// A wrong move: marker at target fading in and out, one more fault.
    void GetImgWrong(Vec3 target);

    // --- level order ----------------------------------------------------------------
    /// The order from its file, else from the server, else built in; always callback(true).
    /// A call while a request is on its way is answered together with it.
    void GetLevelConfig(std::function<void(bool)> callback);
    void AddLevelConfig(double id, double level);
    void SavaLocalLevelConfig();

    // --- server chain (see spine/ServerChain.h) ---------------------------------------
    void Login(std::function<void(bool)> callback);
    void LoginServer(std::function<void(bool)> callback);
    void LoadData(std::function<void(bool)> callback);
    void GetSeverTime();
    void GetSeverTimeNow(std::function<void(int64_t)> callBack);
    void SaveData();
    void GetWeekEnd(std::function<void(int64_t)> callback);

    /// The SDK's install-attribution answer; any thread. The record is updated and
    /// IsOrganic dispatched on the main thread.
    void Result(const std::string& adid, bool is_organic, const std::string& network,
                const std::string& adgroup);
    /// Reachable through mobile data or a local network.
    bool CheckNetWork() const;
    /// Calls iaction(true) when a GET of a well-known address answers 200 within 2 s.
    void checkInternetConnection(std::function<void(bool)> iaction);
    /// The app came back to the foreground (or went to the background).
    void OnApplicationFocus(bool hasFocus);

    /// The screen of a level number: "UILevel" + number.
    static std::string LevelScreenName(double levelNumber);
    /// The screen of the level at a play position, or null when none is open there.
    UIBase* LevelScreenAt(double position) const;
    /// The level open at the current position has had its winning move (LevelScreen::Won):
    /// it plays its win and reports it, and the HUD sells nothing until another opens.
    bool CurrentLevelWon() const;
    /// The layout path of a level number's screen: "Prefabs/Level/UILevel" + number.
    static std::string LevelLayoutPath(double levelNumber);

    /// True while a server chain exists (the server client was used in this run).
    bool HasNetwork() const { return static_cast<bool>(chain_); }

    void OnCreate() override;
    void Start() override;
    /// Drains the bus's main-thread queues (the engine's "event-bus pump" stage).
    static void PumpEvents();
    void OnDestroy() override;
    void Describe(FieldIO& io) override;

private:
    ServerChain& Chain();
    Element* ScreenParent(bool isPopUI);
    /// A level screen from its layout, told its place; null (and why) when the layout
    /// cannot be built or lacks a part its rules need.
    Element* BuildLevelScreen(const std::string& path, const std::string& name, LevelPlace place,
                              std::string* error);
    /// Goes on past a position that cannot be played (OpenLevel).
    void SkipPosition(double level);
    /// Builds a marker layout under popUI once.
    Element* Marker(ElementRef& slot, const std::string& path);
    void Vibrate();
    void VibratePattern();
    /// After the wrong marker's fade-in it stays 1 s and hides.
    Routine HideWrongMarker(Element* marker, Tween fadeIn);
    void LaunchSequence();

    std::unique_ptr<ServerChain> chain_;
    /// Callbacks of the level-order request on its way (empty: none running).
    std::vector<std::function<void(bool)>> levelConfigWaiters_;
};

}  // namespace tw

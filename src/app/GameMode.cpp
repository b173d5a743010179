// The runner's game mode (see GameMode.h).

#include "app/GameMode.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>

#include "app/ScriptPlayer.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/EventManager.h"
#include "data/EventName.h"
#include "data/LanguageTable.h"
#include "data/LevelOrder.h"
#include "data/Tool.h"
#include "diagnostics/FPSCounter.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Trace.h"
#include "engine/Tween.h"
#include "levels/toolkit/Level.h"
#include "net/HttpTransport.h"
#include "net/Network.h"
#include "options/OptionTypes.h"
#include "screens/ScreenTypes.h"
#include "screens/UIHome.h"
#include "sdk/OrvenaApp.h"
#include "sdk/SdkBackends.h"
#include "spine/GameContext.h"
#include "spine/UIManager.h"

namespace tw {

namespace {

/// Game time of headless runs starts at 2026-01-01 00:00:00 UTC.
constexpr int64_t kHeadlessEpoch = 1767225600;

// Holds the running game, or null when there is none. StartGame fills it and StopGame empties it.
std::unique_ptr<GameContext>& Context() {
    static std::unique_ptr<GameContext> context;
    return context;
}

/// True while the game mode drives the SDK stand-in it installed itself (the runner drives
/// one it installed).
bool gDrivesStandIn = false;
// The engine that already has the hooks below. A restart on the same engine must not add a second
// afterStep entry, or the advertisements would count down twice as fast.
Engine* gHookedEngine = nullptr;

// Turns the driving on, and hooks the engine at the first call for it. The hooks stay on the
// engine after StopGame; the flag is what switches them off and on again.
void DriveStandIn(Engine& engine) {
    gDrivesStandIn = true;
    if (gHookedEngine == &engine) {
        return;
    }
    gHookedEngine = &engine;
    // The stand-in's advertisements count down in the frame's own time: the game's stands
    // still while one shows, as a phone's does while the game is in the background.
    engine.afterStep.push_back([&engine] {
        if (!gDrivesStandIn) {
            return;
        }
        if (auto standIn = OrvenaSDK::DesktopStandIn()) {
            standIn->Update(engine.FrameTime());
        }
    });
    engine.holdGameTime = [] {
        auto standIn = OrvenaSDK::DesktopStandIn();
        return gDrivesStandIn && standIn && standIn->FullScreenAdShowing();
    };
}

/// "1,6,5" → positions 1, 2, 3; false with a reason on anything else.
bool ParseOrder(const std::string& text, LevelOrderMap* order, std::string* error) {
    // Keys are counted from 1 in the order of the text: "1,6,5" fills 1=1, 2=6, 3=5. The item must
    // be a number to its last character, so "6x" fails, and so does 2.5, since its cast to an
    // integer gives 2.
    std::stringstream in(text);
    std::string item;
    double position = 0;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        double level = std::strtod(item.c_str(), &end);
        // The range test comes first: a cast of NaN or of 1e300 to an integer is undefined.
        if (item.empty() || end != item.c_str() + item.size() || !(level >= 1 && level <= 1e9) ||
            level != static_cast<double>(static_cast<int64_t>(level))) {
            *error = "--order wants level numbers N1,N2,... (whole numbers, 1 to 10^9); got \"" +
                     item + "\"";
            // Entries read before the bad item stay in the map, so a caller must not use it after
            // a failure.
            return false;
        }
        position += 1;
        (*order)[position] = level;
    }
    if (order->empty()) {
        *error = "--order names no level";
        return false;
    }
    return true;
}

/// Writes the record and the level order the options ask for.
bool PrepareData(const GameOptions& o, double* startPosition, std::string* error) {
    // Needs options.gender to be set, which StartGame checks before the call, and the data folder
    // to be chosen, since the files are written there. The options are checked in full before
    // anything is saved, so a bad position or level leaves the files as they were.
    DataManager& data = DataManager::Instance();
    PlayerData record;
    record.Gender = *o.gender;
    if (o.organic) {
        record.isOrganic = *o.organic == 1;
    }
    // A language given in the options wins; otherwise it is worked out from the platform's locale.
    record.curLanguage = static_cast<Language>(
        o.language ? *o.language : LanguageForLocaleTag(Platform::LocaleTag()));

    LevelOrderMap order;
    if (!o.order.empty()) {
        if (!ParseOrder(o.order, &order, error)) {
            return false;
        }
    } else {
        // The built-in order depends on gender and isOrganic, so both must be in the record by
        // now.
        LevelOrder::AddBuiltIn(order, *o.gender, record.isOrganic);
    }

    double position = 1;
    if (o.position && o.level) {
        *error = "--position and --level exclude each other";
        return false;
    }
    if (o.position) {
        position = *o.position;
        if (!order.count(position)) {
            *error = "--position " + Tool::PlainNumber(position) + " is not in the level order (" +
                     std::to_string(order.size()) + " entries)";
            return false;
        }
    }
    // The option names a level but the record stores a position, so the map is searched by value.
    // With the order 1,6,5, level 5 is found at position 3. A level listed more than once is taken
    // at the first entry the loop meets.
    if (o.level) {
        bool found = false;
        for (const auto& [p, n] : order) {
            if (n == *o.level) {
                position = p;
                found = true;
                break;
            }
        }
        if (!found) {
            *error = "--level " + Tool::PlainNumber(*o.level) + " is not in the level order";
            return false;
        }
        if (!LevelOrder::HasScreen(*o.level)) {
            *error = "--level " + Tool::PlainNumber(*o.level) + " has no screen in this build";
            return false;
        }
    }
    // This is a position in the order, not a level number; the default of 1 means the first entry.
    record.UnlockHightestLevel = position;

    data.AdoptRecord(record);
    data.levelConfigs = order;
    // Both files must be written before the manager is reset below, because the launch reads its
    // data back from them. If the record cannot be saved, the order is not tried.
    if (!data.SavePlayerData() || !data.SaveLevelConfigs()) {
        *error = "cannot write the record or the level order under " + DataPath::GetDataFolder();
        return false;
    }
    DataManager::ResetInstance();  // the launch sequence loads what was written
    *startPosition = position;
    return true;
}

// Returns the first title screen under the scene, or null for a null scene or one without it, so
// the caller needs a single test.
UIHome* FindTitleScreen(Element* scene) {
    std::vector<UIHome*> found;
    if (scene) {
        scene->GetComponentsInChildren<UIHome>(found, true);
    }
    return found.empty() ? nullptr : found.front();
}

}  // namespace

// Registers the components of the screens, options, levels and diagnostics. StartGame calls this
// before the scene is built.
void RegisterGameComponents() {
    RegisterScreenComponents();
    RegisterOptionComponents();
    RegisterLevelComponents();
    OrvenaFW::RegisterDiagnosticsComponents();
}

// Starts a game in the current engine, replacing one that runs. The order matters: the old game
// goes first, then clock, seed hook and SDK backend are set up, and the context is built last, on
// top of the data folder and the prepared record. On failure it returns false with a reason in
// error.
bool StartGame(const GameOptions& options, std::string* error) {
    Engine* engine = Engine::Current();
    if (!engine) {
        *error = "no engine to start the game in";
        return false;
    }
    // These options take effect through PrepareData, which runs just when a gender is given;
    // without this test they would be ignored silently. A failure up to here leaves a running game
    // untouched.
    if (!options.gender && (options.organic || !options.order.empty() || options.position ||
                            options.level || options.language)) {
        *error = "--organic, --order, --position, --level and --language need --gender";
        return false;
    }
    // Must come before the hooks are set below, because StopGame clears the clock and the level
    // opening.
    StopGame();
    if (!options.server.empty() && !Network::UseServer(options.server)) {
        *error = "--server wants a base URL that ends with /";
        return false;
    }
    // Headless time follows the engine, not the machine, so a run sees the same dates each time.
    // Fractions are cut off: at 90.7 s of engine time the clock gives 1767225690.
    if (options.headless) {
        GameContext::SetClock(
            [engine] { return kHeadlessEpoch + static_cast<int64_t>(engine->Time()); });
    }
    // Seeding again at the hook, not once at the start, makes a level's random draws independent
    // of what was drawn before it.
    if (options.levelSeed) {
        GameContext::SetLevelOpening(
            [engine, seed = *options.levelSeed](double, double) { engine->random().Seed(seed); });
    }
    // A backend that is already installed is kept, and its owner goes on driving and removing it.
    // One installed here is marked by DriveStandIn, which also tells StopGame to uninstall it.
    if (!OrvenaSDK::OrvenaApp::Backend()) {
        OrvenaSDK::SdkBackendChoice choice;
        choice.sdk = options.sdk;
        choice.classpath = options.classpath;
        choice.attribution = options.attribution;
        if (!OrvenaSDK::InstallSdkBackend(choice, error)) {
            return false;
        }
        DriveStandIn(*engine);
    }
    RegisterGameComponents();
    Context() = std::make_unique<GameContext>(*engine);
    // Set before PrepareData writes and before Build starts the launch, so that both use the same
    // folder.
    DataPath::SetDataFolder(Platform::DataFolder());

    double position = 0;
    if (options.gender && !PrepareData(options, &position, error)) {
        StopGame();
        return false;
    }
    if (!Context()->Build(error)) {
        StopGame();
        return false;
    }
    if (options.gender) {
        // Once the launch sequence has run (Start, early in the first frame), press start.
        Element* scene = Context()->scene();
        // The callback holds an ElementRef, not the raw pointer, as the scene may be gone when it
        // runs; FindTitleScreen then gets null and finds nothing.
        DoDelay(scene, 0, [scene = ElementRef(scene)] {
            if (UIHome* home = FindTitleScreen(scene.get())) {
                home->StartGame();
            } else {
                // StartGame has long returned true by now, so the log is the one place left to
                // report this.
                spdlog::error("game mode: no title screen to press start on");
            }
        });
    }
    return true;
}

// Ends the game and undoes what StartGame set up. The context goes first, while the SDK backend it
// may use is still installed. A backend that the runner installed is left in place. It can be
// called with no game running, as StartGame does.
void StopGame() {
    Context().reset();
    if (gDrivesStandIn) {
        gDrivesStandIn = false;
        OrvenaSDK::UninstallSdkBackend();
    }
    // The functions set by StartGame hold a pointer to the engine, so they are dropped here and
    // not kept beyond the game.
    GameContext::SetClock({});
    GameContext::SetLevelOpening({});
}

// Runs one script line that is already split into words, the first naming the command. Each branch
// checks its arguments before it changes anything, and returns false with a message in error when
// it cannot go on.
bool GameScriptCommand(const std::vector<std::string>& words, std::string* error) {
    if (words.empty()) {
        *error = "empty command";
        return false;
    }
    const std::string& command = words[0];
    if (command == "record") {
        if (words.size() != 1) {
            *error = "record takes no arguments";
            return false;
        }
        for (const auto& [name, value] : DataManager::Instance().playerData.DescribeFields()) {
            Trace::Emit("record", name + "=" + value);
        }
        return true;
    }
    if (command == "order") {
        if (words.size() != 1) {
            *error = "order takes no arguments";
            return false;
        }
        // Emits the whole order as one trace line of position=level pairs, such as "1=1 2=6 3=5".
        std::string line;
        for (const auto& [position, number] : DataManager::Instance().levelConfigs) {
            if (!line.empty()) {
                line += ' ';
            }
            line += Tool::PlainNumber(position) + "=" + Tool::PlainNumber(number);
        }
        Trace::Emit("order", line);
        return true;
    }
    if (command == "net-wait") {
        double seconds = 10;
        if (words.size() > 2) {
            *error = "usage: net-wait [SECONDS]";
            return false;
        }
        // Its frame count below must fit an int: seconds from 0 to ScriptLimits::kMaxSeconds.
        if (words.size() == 2 && !ParseScriptSeconds(words[1], &seconds)) {
            *error = "usage: net-wait [SECONDS], with SECONDS from 0 to " +
                     Tool::PlainNumber(ScriptLimits::kMaxSeconds) + "; got \"" +
                     (words[1].size() > 40 ? words[1].substr(0, 40) + "..." : words[1]) + "\"";
            return false;
        }
        Engine* engine = Engine::Current();
        if (!engine) {
            *error = "no engine";
            return false;
        }
        // Frames go on (1/60 s each) until no server request is in flight; the socket wait
        // between frames lets a reply arrive however fast the frames run.
        HttpTransport& transport = Network::Instance().transport();
        // The limit counts steps of game time, not seconds on the wall: 2.5 gives 150 frames and
        // the default 10 gives 600. With 0 no frame runs, and the command just tells whether
        // requests are in flight.
        const int limit = static_cast<int>(seconds * 60);
        int frames = 0;
        while (transport.InFlight() > 0 && frames < limit) {
            transport.Wait(5);
            engine->Step(1.0f / 60.0f);
            ++frames;
        }
        // Asked again because the loop also ends at the limit, and the last step may have finished
        // the last request.
        if (transport.InFlight() > 0) {
            *error = "server requests still running after " + Tool::PlainNumber(seconds) + " s";
            return false;
        }
        return true;
    }
    if (command == "record-set") {
        // A record field as a purchase, a reward or a damaged file would leave it, then the
        // event that follows every change of brain power or progress.
        static const char* kUsage =
            "usage: record-set FIELD VALUE, FIELD one of brainPower, UnlockHightestLevel, "
            "EnterHightestLevel (numbers), isVip, isOrganic, isAppReviewed (0 or 1)";
        if (words.size() != 3) {
            *error = kUsage;
            return false;
        }
        PlayerData& record = DataManager::Instance().playerData;
        const std::string& field = words[1];
        double value = 0;
        if (!ParseNumber(words[2], &value)) {
            *error = kUsage;
            return false;
        }
        const bool flag = value != 0;
        // The flag fields take 0 or 1 alone. "isVip 2" matches no branch below and ends in the
        // usage message, while the number fields take the value as parsed.
        const bool isFlag = value == 0 || value == 1;
        if (field == "brainPower") {
            record.brainPower = value;
        } else if (field == "UnlockHightestLevel") {
            record.UnlockHightestLevel = value;
        } else if (field == "EnterHightestLevel") {
            record.EnterHightestLevel = value;
        } else if (field == "isVip" && isFlag) {
            record.isVip = flag;
        } else if (field == "isOrganic" && isFlag) {
            record.isOrganic = flag;
        } else if (field == "isAppReviewed" && isFlag) {
            record.isAppReviewed = flag;
        } else {
            *error = kUsage;
            return false;
        }
        // Reached just after a field was changed, so listeners read the new value. The change is
        // made in memory; this branch itself saves nothing.
        EventManager::DispatchEvent(EventName::OnPlayerDataChange);
        return true;
    }
    if (command == "solve" || command == "miss") {
        // The level now open reports what its rules would on a right or a wrong move,
        // for scripts about what happens around the levels rather than in them.
        if (words.size() != 1) {
            *error = command + " takes no arguments";
            return false;
        }
        UIManager* ui = UIManager::Instance();
        Level* level = nullptr;
        // A curLevel of 0 means that no level is open. The cast gives null when the screen found
        // is not a Level, so both cases end in the same message.
        if (ui && ui->curLevel != 0) {
            level = dynamic_cast<Level*>(ui->LevelScreenAt(ui->curLevel));
        }
        if (!level) {
            *error = command + " needs an open level";
            return false;
        }
        if (command == "solve") {
            level->Solve({0, -300, 0});
        } else {
            level->Miss({0, 0, 0});
        }
        return true;
    }
    if (command == "focus") {
        if (words.size() != 2 || (words[1] != "0" && words[1] != "1")) {
            *error = "usage: focus 0|1";
            return false;
        }
        // Without a UIManager there is nobody to tell, and the command still counts as done.
        if (UIManager* ui = UIManager::Instance()) {
            ui->OnApplicationFocus(words[1] == "1");
        }
        return true;
    }
    if (command == "language") {
        // What the settings screen does on a pick: the record's language, then the event
        // that makes every listening screen set its texts again.
        double language = -1;
        // The range is tested before the cast to int, and !(language >= 0) also turns away NaN,
        // which a plain language < 0 would let through. 2.5 fails because its cast gives 2.
        if (words.size() != 2 || !ParseNumber(words[1], &language) || !(language >= 0) ||
            language > 7 || language != static_cast<double>(static_cast<int>(language))) {
            *error =
                "usage: language N, with N a language from 0 to 7 (CN, EN, TW, VN, RU, ES, "
                "KR, ID)";
            return false;
        }
        // Set before the event goes out, since the listeners look up their texts in the record's
        // language.
        DataManager::Instance().playerData.curLanguage =
            static_cast<Language>(static_cast<int>(language));
        EventManager::DispatchEvent(EventName::OnLanguageChange);
        return true;
    }
    if (command == "sdk") {
        auto standIn = OrvenaSDK::DesktopStandIn();
        if (!gDrivesStandIn || !standIn) {
            *error = "sdk commands need the SDK stand-in (--sdk desktop)";
            return false;
        }
        if (!standIn->ScriptCommand(words, error)) {
            return false;
        }
        standIn->WaitIdle();  // what the answer posts is queued before the next line
        return true;
    }
    *error = "unknown command \"" + command + "\"";
    return false;
}

}  // namespace tw

// The whole game, played (see OrderPlay.h).
//
// The play follows the game rather than a list of its own: it reads the order the
// game built, plays the solution of the level at the position the game has open,
// and checks that Next on the level-passed screen opens the position that follows
// (or, after the last, the title). Between the levels everything goes through the
// runner's own script commands (a click, "sdk close"), so the input takes the
// path a finger's does.

#include "app/OrderPlay.h"

#include <spdlog/spdlog.h>

#include <deque>
#include <iostream>
#include <map>
#include <optional>

#include "app/Desktop.h"
#include "app/GameMode.h"
#include "app/LevelJump.h"
#include "app/LevelScripts.h"
#include "app/Runner.h"
#include "app/ScriptPlayer.h"
#include "data/DataManager.h"
#include "data/LevelOrder.h"
#include "data/Tool.h"
#include "engine/Engine.h"
#include "engine/Trace.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Sprites.h"
#include "sdk/DesktopSdk.h"
#include "sdk/SdkBackends.h"
#include "spine/GameContext.h"
#include "spine/UIBase.h"
#include "spine/UIManager.h"
#include "spine/UIName.h"

namespace tw {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Trace lines of the level in play kept for a failure report.
constexpr size_t kLinesKept = 40;

/// A level's solution, read and checked before the play starts.
struct Solution {
    std::string text;
    std::optional<uint64_t> levelSeed;
};

class OrderPlayer {
public:
    OrderPlayer(Engine& engine, SolutionSource solutions, std::ostream& out)
        : engine_(engine), source_(std::move(solutions)), out_(out) {
        Trace::SetFrameSource([this] { return engine_.Frame(); });
        Trace::SetSink([this](std::string_view line) { OnTrace(line); });
    }
    ~OrderPlayer() {
        GameContext::SetLevelOpening({});
        Trace::SetSink({});
        Trace::SetFrameSource({});
    }
    OrderPlayer(const OrderPlayer&) = delete;
    OrderPlayer& operator=(const OrderPlayer&) = delete;

    /// Plays the order from its first position; false with the failure.
    bool Run(std::string* error);
    /// The trace lines of the level in play.
    const std::deque<std::string>& lines() const { return lines_; }

private:
    void OnTrace(std::string_view line);
    /// Steps frames until `done` holds, at most `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    /// Plays a script to its end; false with its failure.
    bool Play(const std::string& text, std::string* error);
    bool LevelOpenAt(double position) const;
    /// A level's solution, read and checked once; null with the reason.
    const Solution* SolutionOf(double number, std::string* error);
    /// Every position of the order has a screen and a solution that can be played here.
    bool CheckOrder(std::string* error);
    /// Closes what the stand-in SDK shows (an interstitial, a review prompt), as its close
    /// button would; false when one does not go.
    bool CloseStandInSheets(std::string* error);
    /// Everything after the level's solution: the level-passed screen, Next, the next
    /// position or the title.
    bool GoOn(double position, std::string* error);

    Engine& engine_;
    SolutionSource source_;
    std::ostream& out_;
    std::map<double, Solution> solutions_;  // by level number
    std::deque<std::string> lines_;
    bool solved_ = false;
};

void OrderPlayer::OnTrace(std::string_view line) {
    const size_t space = line.find(' ');
    const std::string_view what = space == std::string_view::npos ? line : line.substr(space + 1);
    if (what.rfind("correct ", 0) == 0) {
        solved_ = true;
    }
    lines_.emplace_back(line);
    if (lines_.size() > kLinesKept) {
        lines_.pop_front();
    }
}

bool OrderPlayer::StepUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (done()) {
            return true;
        }
        engine_.Step(kFrame);
    }
    return done();
}

bool OrderPlayer::Play(const std::string& text, std::string* error) {
    ScriptPlayer player;
    if (!player.LoadText(text, error)) {
        return false;
    }
    ConnectScript(player, engine_, nullptr);
    while (player.Step(engine_)) {
        engine_.Step(kFrame);
    }
    if (player.failed()) {
        *error = player.error();
        return false;
    }
    return true;
}

bool OrderPlayer::LevelOpenAt(double position) const {
    const UIManager* ui = UIManager::Instance();
    return ui && ui->curLevel == position && ui->LevelScreenAt(position);
}

const Solution* OrderPlayer::SolutionOf(double number, std::string* error) {
    if (auto it = solutions_.find(number); it != solutions_.end()) {
        return &it->second;
    }
    Solution solution;
    AppOptions test;
    if (!source_(number, &solution.text, error) ||
        !LevelTestOptions(solution.text, AppOptions{}, &test, error)) {
        return nullptr;
    }
    if (test.seed != AppOptions{}.seed) {
        *error =
            "its solution names --seed, which seeds a whole run; a level met on the way needs "
            "--level-seed";
        return nullptr;
    }
    solution.levelSeed = test.levelSeed;
    return &(solutions_[number] = std::move(solution));
}

bool OrderPlayer::CheckOrder(std::string* error) {
    const auto& order = DataManager::Instance().levelConfigs;
    if (order.empty()) {
        *error = "the level order is empty";
        return false;
    }
    for (const auto& [position, number] : order) {
        const std::string where =
            "position " + Tool::PlainNumber(position) + ", level " + Tool::PlainNumber(number);
        std::string why;
        if (!LevelOrder::HasScreen(number)) {
            *error = where + ": the level has no screen in this build";
            return false;
        }
        if (!SolutionOf(number, &why)) {
            *error = where + ": " + why;
            return false;
        }
    }
    return true;
}

bool OrderPlayer::Run(std::string* error) {
    // A level opens as in its test: the phone at rest, and its chance from its own seed.
    // (The first one opens in the first frame, before the order has been checked.)
    GameContext::SetLevelOpening([this](double, double number) {
        engine_.input().SetAcceleration({0, -1, 0});
        engine_.input().SetGyro({});
        std::string ignored;  // CheckOrder reports it
        if (const Solution* solution = SolutionOf(number, &ignored);
            solution && solution->levelSeed) {
            engine_.random().Seed(*solution->levelSeed);
        }
    });
    engine_.Step(kFrame);  // the launch sequence loads the order, and start is pressed
    if (!CheckOrder(error)) {
        return false;
    }
    const auto& order = DataManager::Instance().levelConfigs;
    double position = order.begin()->first;
    if (!StepUntil([&] { return LevelOpenAt(position); }, 5)) {
        *error = "position " + Tool::PlainNumber(position) + ": start did not open it";
        return false;
    }
    size_t played = 0;
    while (true) {
        const double number = order.at(position);
        const std::string where =
            "position " + Tool::PlainNumber(position) + ", level " + Tool::PlainNumber(number);
        const std::string script = "UILevel" + Tool::PlainNumber(number) + ".solve.script";
        solved_ = false;
        lines_.clear();
        std::string why;
        if (!Play(solutions_.at(number).text, &why)) {
            *error = where + ": " + script + ": " + why;
            return false;
        }
        // A solution may end on its winning move, before the report that follows it.
        if (!StepUntil([this] { return solved_; }, 5)) {
            *error = where + ": " + script + " ended without solving it";
            return false;
        }
        out_ << "position " << Tool::PlainNumber(position) << " level " << Tool::PlainNumber(number)
             << " solved";
        ++played;
        const std::optional<double> next = LevelOrder::NextPosition(position);
        const bool wentOn = GoOn(position, &why);
        out_ << "\n";
        if (!wentOn) {
            *error = where + ": " + why;
            return false;
        }
        if (!next) {
            break;
        }
        position = *next;
    }
    out_ << "whole order: " << played
         << " positions solved; the title screen shows and the HUD is hidden\n";
    return true;
}

bool OrderPlayer::CloseStandInSheets(std::string* error) {
    auto standIn = OrvenaSDK::DesktopStandIn();
    for (int closed = 0; standIn && standIn->Overlay().kind != OrvenaSDK::DesktopOverlay::None;
         ++closed) {
        const std::string kind = OrvenaSDK::DesktopOverlayName(standIn->Overlay().kind);
        std::string why = "it is still there after ten closes";
        if (closed == 10 || !Play("sdk close\nframes 1\n", &why)) {
            *error = "the stand-in SDK's " + kind + " did not close: " + why;
            return false;
        }
        out_ << ", " << kind << " closed";
    }
    return true;
}

bool OrderPlayer::GoOn(double position, std::string* error) {
    UIManager* ui = UIManager::Instance();
    const std::string pass(UIName::UILevelPass);
    if (!StepUntil([&] { return ui->GetUIActive(pass); }, 10)) {
        *error = "no level-passed screen after the solution";
        return false;
    }
    if (!ui->LevelScreenAt(position) || ui->curLevel != position) {
        *error = "the level-passed screen went on by itself before Next was pressed";
        return false;
    }
    // Its opening, and the rating dialog that may come 0.3 s after it.
    StepUntil([] { return false; }, 0.5);
    std::string why;
    // What the level left the SDK showing (level 101's review prompt).
    if (!CloseStandInSheets(&why)) {
        *error = why;
        return false;
    }
    if (ui->GetUIActive(std::string(UIName::UIRate))) {
        if (!Play("click /UIRate/BG/btnOk\nframes 30\n", &why) ||
            ui->GetUIActive(std::string(UIName::UIRate))) {
            *error = "the rating dialog did not close: " + why;
            return false;
        }
        out_ << ", rating dialog confirmed";
    }
    if (!Play("click /UILevelPass/Content/BG/btnNext\n", &why)) {
        *error = "Next on the level-passed screen: " + why;
        return false;
    }
    if (!CloseStandInSheets(&why)) {
        *error = why;
        return false;
    }
    if (const std::optional<double> next = LevelOrder::NextPosition(position)) {
        if (!StepUntil([&] { return LevelOpenAt(*next); }, 2)) {
            *error = "Next did not open position " + Tool::PlainNumber(*next);
            return false;
        }
        return true;
    }
    const std::string hud(UIName::UIMain);
    if (!StepUntil(
            [&] { return ui->GetUIActive(std::string(UIName::UIHome)) && !ui->GetUIActive(hud); },
            2)) {
        *error = "after the last position the title screen did not show with the HUD hidden";
        return false;
    }
    if (ui->LevelScreenAt(position)) {
        *error = "after the last position its level screen is still there";
        return false;
    }
    return true;
}

}  // namespace

int PlayOrder(const AppOptions& options) {
    return PlayOrder(options, ReadSolutionScript, std::cout, std::cerr);
}

int PlayOrder(const AppOptions& options, const SolutionSource& solutions, std::ostream& out,
              std::ostream& err) {
    if (!options.gender) {
        err << "tinkerwit: --play-order needs --gender 1 or 2\n";
        return 1;
    }
    sdl::InstallAssetProviders();
    RegisterRuntimeComponents();
    FollowGameLanguage();
    ScratchFolder records("order");
    AppOptions o = options;
    o.headless = true;
    o.script.clear();
    o.position.reset();
    o.level.reset();
    o.levelSeed.reset();
    if (o.dataDir.empty()) {
        o.dataDir = records.Fresh();
    }
    o.server = "http://127.0.0.1:9/";  // no server answers, as in the levels' tests
    // The stand-in's install attribution agrees with the player asked for, so the record
    // stays what it was built for (a campaign player meets the rating dialog).
    if (o.attribution.empty() && o.organic && *o.organic == 0) {
        o.attribution = "whole-order,0,Campaign";
    }
    ApplyPlatformOptions(o);

    // Seventy levels without a server would fill the terminal with its retries.
    const auto previousLevel = spdlog::get_level();
    spdlog::set_level(spdlog::level::err);
    int status = 0;
    {
        Engine engine;
        engine.random().Seed(o.seed);
        OrderPlayer player(engine, solutions, out);
        std::string error;
        Element* layoutRoot = nullptr;
        if (!BuildScene(engine, o, &layoutRoot, &error)) {
            err << "whole order: " << error << "\n";
            status = 1;
        } else if (!player.Run(&error)) {
            err << "whole order: " << error << "\n--- its last trace lines\n";
            for (const std::string& line : player.lines()) {
                err << line << "\n";
            }
            status = 1;
        }
        StopGame();
    }
    spdlog::set_level(previousLevel);
    return status;
}

}  // namespace tw

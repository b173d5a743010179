// The monkey (see Monkey.h).
//
// One step of the monkey is one gesture or event, planned from what is on the
// screen now and played over the frames it needs: a step's input is queued
// frame by frame through the same queue as the window's touches. Two random
// sources drive a run, both from the seed: the engine's (the game's own
// chance) and the monkey's (its choices), so a run replays exactly. The SDK
// stand-in answers on its own thread; before every frame the monkey waits
// until what it posted is queued, as the script runner does.

#include "app/Monkey.h"

#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "app/Desktop.h"
#include "app/GameMode.h"
#include "app/LevelJump.h"
#include "app/LevelScripts.h"
#include "app/MonkeyChecks.h"
#include "app/MonkeyHand.h"
#include "app/MonkeySdk.h"
#include "app/MonkeyServer.h"
#include "app/Runner.h"
#include "app/ScriptPlayer.h"
#include "data/DataManager.h"
#include "data/LevelOrder.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Events.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Sprites.h"
#include "spine/UIBase.h"
#include "spine/UIManager.h"

// A weak declaration: its address is null when no sanitizer runtime is linked in, and
// InstallCrashNote tests for that before calling it.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace tw {

namespace {

namespace fs = std::filesystem;

// Each pass of the loop in Run advances the game by this much, so frame counts divided by 60 are
// seconds of game time.
constexpr float kFrame = 1.0f / 60.0f;

// --- the seed and step of a crash ---------------------------------------------------

char gCrashNote[256] = "monkey: crashed before its first step\n";

// Runs inside a signal handler, so it formats and allocates nothing. It writes the text that Plan
// prepared before the step began.
void WriteCrashNote() {
    const ssize_t n = ::write(STDERR_FILENO, gCrashNote, std::strlen(gCrashNote));
    (void)n;
}

// Puts the default action back before raising the signal again, so the process still ends with the
// original signal and its exit status shows it.
void OnFatalSignal(int sig) {
    WriteCrashNote();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// With a sanitizer linked in, the handler covers SIGABRT alone and the death callback does the
// rest; taking over the other signals would replace the sanitizer's own handlers and lose its
// report.
void InstallCrashNote() {
    if (__sanitizer_set_death_callback) {
        // A sanitizer reports (and handles the faults it knows) first, then this.
        __sanitizer_set_death_callback(&WriteCrashNote);
        ::signal(SIGABRT, &OnFatalSignal);
        return;
    }
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, &OnFatalSignal);
}

// CPU time of the calling thread, which does not grow while the thread sleeps or waits. Run
// measures it beside wall time, so a frame that computes long can be told from one that was held
// up.
double ThreadCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool HandlesPointer(const Component& c) {
    return dynamic_cast<const IPointerClickHandler*>(&c) ||
           dynamic_cast<const IPointerDownHandler*>(&c) ||
           dynamic_cast<const IPointerUpHandler*>(&c) ||
           dynamic_cast<const IBeginDragHandler*>(&c) || dynamic_cast<const IDragHandler*>(&c);
}

// Affects just the wording of a step's label ("drag" or "swipe over"); the gesture played is the
// same.
bool Draggable(const Element& e) {
    for (const auto& c : e.Components()) {
        if (c->enabled() && (dynamic_cast<const IBeginDragHandler*>(c.get()) ||
                             dynamic_cast<const IDragHandler*>(c.get()))) {
            return true;
        }
    }
    return false;
}

// Plays one run. Plan turns the state of the screen into a MonkeyStep, a queue of frames; Run
// takes one frame per engine step and passes it to Apply, and plans again once the queue is empty.
// While script_ is set, the script plays in place of planned steps. Trace lines come back through
// OnTraceLine during the engine's work and feed the checks and the knowledge of the run's own
// level.
class Monkey {
public:
    // The members are initialised in declaration order, and rng_ is passed to hand_ and hand_ to
    // sdk_, so their declarations must keep that order. The odd multiplier maps different seeds to
    // different states modulo 2^64, and the + 1 turns seed 0 into 1.
    Monkey(const AppOptions& options, Engine& engine, bool keepTrace)
        : keepTrace_(keepTrace),
          options_(options),
          engine_(engine),
          rng_(options.seed * 0x9E3779B97F4A7C15ull + 1),
          hand_(rng_),
          sdk_(hand_),
          server_(options.seed),
          checks_(engine) {}

    int Run();

private:
    // --- the game ---------------------------------------------------------------------
    bool Launch(const AppOptions& game, std::optional<PlayerData> expected, std::string* error);
    bool ChooseStart(AppOptions* game, std::string* error);
    void Relaunch();

    // --- planning ---------------------------------------------------------------------
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Random choices go through rng_, so an added, removed or reordered draw changes what a given
    // seed plays from that point on.
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    void Plan();
    std::vector<Element*> Targets(Element* under) const;
    Element* LevelScreen() const;

    void PressControl(Element* screen, Element* control, const std::string& label);
    /// A step towards the run's own level through level selection; false when none fits.
    bool PlanBackToFocus(Element* front, const std::string& frontName);

    // --- each frame -------------------------------------------------------------------
    void Apply(MonkeyFrame& in);
    void Report(std::ostream& out) const;
    void OnTraceLine(std::string_view line);

    bool keepTrace_;
    AppOptions options_;
    Engine& engine_;
    std::mt19937_64 rng_;
    MonkeyHand hand_;
    MonkeySdk sdk_;
    MonkeyServer server_;
    MonkeyChecks checks_;

    int64_t step_ = 0;
    MonkeyStep current_;
    // Set while a level's scripted solution plays; Run then neither plans nor plays queued frames.
    std::unique_ptr<ScriptPlayer> script_;
    std::deque<std::string> lastSteps_;
    std::deque<std::string> lastTrace_;
    /// The whole trace, with the steps between its lines, when the run keeps its data folder.
    std::ofstream fullTrace_;

    // The level the run keeps coming back to (0: none) and its position.
    double focusLevel_ = 0;
    // Taken from the level order after launch and refreshed by OnTraceLine when the level opens,
    // since a changed order can move the level.
    double focusPosition_ = 0;
    // Engine time at which a plan first found the run away from its level, or -1 while it is
    // there.
    double awaySince_ = -1;
    // Visits to the level selection screen by PlanBackToFocus since the last reset; it limits the
    // page turning.
    int pickTurns_ = 0;
    int64_t focusFrames_ = 0;
    double lastRelaunch_ = 0;
    int relaunches_ = 0;
    int scriptsPlayed_ = 0;
    // Set by OnTraceLine when a level opens, and used up by the first plan that finds the level in
    // front.
    bool solvePending_ = false;

    bool overlayUp_ = false;
};

// --- the game ---------------------------------------------------------------------------

bool Monkey::ChooseStart(AppOptions* game, std::string* error) {
    // With no level asked for, the options stand as given if they name a gender, and nothing is
    // drawn from rng_. `game` comes in as a copy of options_, so when a level is asked for,
    // game->level already holds it and this method has to supply an order that contains it.
    if (!options_.level) {
        if (!options_.gender) {
            // From a fresh install: the gender dialog first.
            game->organic.reset();
            game->order.clear();
            game->position.reset();
            game->language.reset();
        }
        return true;
    }
    focusLevel_ = *options_.level;
    if (!options_.gender) {
        // A gender and an attribution whose order holds the level, from the seed.
        std::vector<std::pair<int, int>> starts = {{1, 1}, {2, 1}, {1, 0}, {2, 0}};
        // The shuffled list is tried from the front and the first order that holds the level wins,
        // so the seed decides between the genders and attributions that qualify.
        std::shuffle(starts.begin(), starts.end(), rng_);
        for (auto [gender, organic] : starts) {
            LevelOrder::Order order;
            LevelOrder::AddBuiltIn(order, gender, organic == 1);
            for (const auto& [position, number] : order) {
                if (number == focusLevel_) {
                    game->gender = gender;
                    game->organic = organic;
                    break;
                }
            }
            if (game->gender) {
                break;
            }
        }
        if (!game->gender) {
            // In neither built-in order (a level only a server's order names): the
            // built-in order of a campaign player with the level after its end.
            LevelOrder::Order order;
            // For example, a built-in order of 1, 4, 7 and a wanted level 90 give "1,4,7,90",
            // which puts the level at position 4.
            LevelOrder::AddBuiltIn(order, 1, false);
            std::string list;
            for (const auto& [position, number] : order) list += Tool::PlainNumber(number) + ",";
            game->gender = 1;
            game->organic = 0;
            game->order = list + Tool::PlainNumber(focusLevel_);
        }
    }
    // Replaces any language given in the options, so runs with a level cover the languages by
    // seed.
    game->language = Pick(0, 7);
    (void)error;
    return true;
}

// Stops whatever game runs and starts one with `game`. The checks hear of the stop before the
// teardown and of the start after StartGame has succeeded. `expected` is the record the new game
// should come up with, empty when there is none to hold it to.
bool Monkey::Launch(const AppOptions& game, std::optional<PlayerData> expected,
                    std::string* error) {
    checks_.GameStopped();
    StopGame();
    if (!StartGame(game, error)) {
        return false;
    }
    checks_.GameStarting(std::move(expected));
    return true;
}

void Monkey::Relaunch() {
    // The player quits (nothing special happens at exit) and starts the game again.
    std::optional<PlayerData> held;
    // Only a settled record is handed on as the expected one; otherwise the new game starts with
    // no expectation.
    if (DataManager::Instance().RecordSettled()) {
        held = DataManager::Instance().playerData;
    }
    // Without a gender StartGame launches as on a device, from the record in the data folder. The
    // other fields cleared here need a gender, so they must go with it. Seed, data folder and
    // server stay as they were.
    AppOptions again = options_;
    again.gender.reset();
    again.organic.reset();
    again.order.clear();
    again.position.reset();
    again.level.reset();
    again.language.reset();
    std::string error;
    script_.reset();
    overlayUp_ = false;
    sdk_.Forget();
    if (!Launch(again, held, &error)) {
        std::cerr << "monkey: the game does not start again: " << error << "\n";
        std::exit(1);
    }
    ++relaunches_;
    lastRelaunch_ = engine_.Time();
}

// --- planning ---------------------------------------------------------------------------

std::vector<Element*> Monkey::Targets(Element* under) const {
    std::vector<Element*> out;
    if (!under) {
        return out;
    }
    std::vector<Element*> stack{under};
    while (!stack.empty()) {
        Element* e = stack.back();
        stack.pop_back();
        // An inactive element is skipped together with its whole subtree, as its children are
        // never pushed.
        if (!e->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& c : e->Components()) {
            if (c->enabled() && HandlesPointer(*c)) {
                const Vec3 p = e->Position();
                // The margin of 100 units keeps elements whose centre lies slightly outside the
                // view but which may still reach into it.
                if (std::fabs(p.x) <= MonkeyHand::kHalfWidth + 100 &&
                    std::fabs(p.y) <= MonkeyHand::kHalfHeight + 100) {
                    out.push_back(e);
                }
                // One handler is enough; going on would list the element once per handler and make
                // it likelier to be picked.
                break;
            }
        }
        for (const auto& child : e->Children()) stack.push_back(child.get());
    }
    return out;
}

// Null when no level is open and also when its screen exists but is inactive, so callers need one
// test.
Element* Monkey::LevelScreen() const {
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->curLevel == 0) {
        return nullptr;
    }
    UIBase* screen = ui->LevelScreenAt(ui->curLevel);
    return screen && screen->element()->ActiveInHierarchy() ? screen->element() : nullptr;
}

// Taps a control of `screen` and has the checks told of it. It expects current_ to hold no frames
// yet, as after the reset at the top of Plan, because it reaches into the queue by index.
void Monkey::PressControl(Element* screen, Element* control, const std::string& label) {
    const Vec2 at = hand_.PointIn(control, false);
    const int times = Chance(0.15) ? Pick(2, 4) : 1;
    hand_.Tap(current_, at, label + (times > 1 ? " x" + std::to_string(times) : ""), times);
    // The leave check looks at the press as it lands, on the frame of the first release.
    MonkeyFrame& up = current_.frames[1];
    // The call runs some frames after planning, when the screen may be gone, so it holds an
    // ElementRef and a copy of the name instead of raw pointers.
    up.call = [this, screen = ElementRef(screen), name = control->Name(), at] {
        checks_.Pressed(screen.get(), name, at);
    };
    // Half the presses are followed by 1 to 30 idle frames, up to half a second for the game to
    // react; the others let the next step follow at once.
    if (Chance(0.5)) {
        for (int i = Pick(1, 30); i > 0; --i) current_.frames.push_back({});
    }
}

// Works one press at a time: from UIMain to level selection, then a page turn or the level's
// button. On a false return Plan goes on to a random step, which may lead to a screen where this
// works again.
bool Monkey::PlanBackToFocus(Element* front, const std::string& frontName) {
    if (frontName == "UIMain") {
        if (Element* choose = checks_.Usable(front, "btnStageChoose")) {
            pickTurns_ = 0;
            PressControl(front, choose,
                         "to level selection, for level " + Tool::PlainNumber(focusLevel_));
            return true;
        }
        return false;
    }
    // The counter goes up only on the selection screen. Values 0 to 12 pass, which gives 13 tries;
    // after that the method declines until a press on UIMain or reaching the level resets it.
    if (frontName != "UIStageList" || pickTurns_++ > 12) {
        return false;
    }
    // The button that shows the position ("Level 57" in any language), or a page turn
    // towards it.
    const std::string wanted = " " + Tool::PlainNumber(focusPosition_);
    double lowest = 1e300;
    std::vector<Text*> texts;
    front->GetComponentsInChildren<Text>(texts, false);
    for (Text* text : texts) {
        const std::string& shown = text->GetText();
        const size_t space = shown.rfind(' ');
        if (space == std::string::npos) {
            continue;
        }
        double number = 0;
        // Texts whose last word is no number, such as titles, are left out, so they affect neither
        // the match nor `lowest`.
        if (!ParseNumber(std::string_view(shown).substr(space + 1), &number)) {
            continue;
        }
        lowest = std::min(lowest, number);
        if (shown.size() >= wanted.size() &&
            shown.compare(shown.size() - wanted.size(), wanted.size(), wanted) == 0) {
            // The text usually sits inside its button, so the walk goes up its parents to one with
            // a Button that can be pressed, and stops at the screen itself.
            for (Element* e = text->element(); e && e != front; e = e->Parent()) {
                if (e->GetComponent<Button>() && checks_.Usable(front, e->Name())) {
                    PressControl(front, e, "pick level " + Tool::PlainNumber(focusLevel_));
                    return true;
                }
            }
        }
    }
    // With 10 to 18 shown, position 7 turns left as 10 > 7, and position 25 turns right. A page
    // that shows no number leaves `lowest` at 1e300 and turns right.
    const char* turn = lowest < 1e300 && lowest > focusPosition_ ? "btnTurnLeft" : "btnTurnRight";
    if (Element* button = checks_.Usable(front, turn)) {
        PressControl(front, button,
                     std::string("turn the page, for level ") + Tool::PlainNumber(focusLevel_));
        return true;
    }
    return false;
}

// Fills current_ with the next step. A pending scripted solution comes first, then the way back to
// the run's own level, then a random choice by weight. A branch that cannot act falls through to
// the ones below it, so a plan ends with some step.
void Monkey::Plan() {
    ++step_;
    current_ = MonkeyStep{};
    // Written before anything of the step happens, so a crash while planning or playing it names
    // the right step. snprintf cuts the text to the buffer and ends it with a zero, which
    // WriteCrashNote's strlen needs.
    std::snprintf(gCrashNote, sizeof gCrashNote,
                  "monkey: crashed at seed %llu, step %lld (frame %lld); replay: tinkerwit "
                  "--headless --monkey %g --seed %llu%s\n",
                  static_cast<unsigned long long>(options_.seed), static_cast<long long>(step_),
                  static_cast<long long>(engine_.Frame()), options_.monkeySeconds,
                  static_cast<unsigned long long>(options_.seed),
                  options_.level ? (" --level " + Tool::PlainNumber(*options_.level)).c_str() : "");

    const MonkeyScreen* rule = nullptr;
    Element* front = checks_.FrontScreen(&rule);
    const std::string frontName = front ? front->Name() : "";
    Element* level = LevelScreen();
    // The level counts as open to play only with UIMain in front; under a dialog the dialog's
    // controls are the targets.
    const bool onLevel = level && frontName == "UIMain";

    // A level that just opened may first get its own scripted solution played.
    if (solvePending_ && onLevel) {
        // Cleared before the script is looked for, so a level without one costs a single attempt
        // and planning goes on as usual.
        solvePending_ = false;
        const double number = OpenLevelNumber();
        std::string script, error;
        if (number > 0 && ReadSolutionScript(number, &script, &error)) {
            auto player = std::make_unique<ScriptPlayer>();
            if (player->LoadText(script, &error)) {
                // This step has a label but no frames: from the next pass on Run steps script_
                // until it ends.
                ConnectScript(*player, engine_, nullptr);
                script_ = std::move(player);
                ++scriptsPlayed_;
                current_.label = "play UILevel" + Tool::PlainNumber(number) + ".solve.script";
                return;
            }
        }
    }

    // The run's own level: back to it through level selection, as a player picks it.
    if (focusLevel_ != 0) {
        const bool onFocus = onLevel && OpenLevelNumber() == focusLevel_;
        if (onFocus) {
            awaySince_ = -1;
            pickTurns_ = 0;
        } else if (awaySince_ < 0) {
            // The clock starts at the first plan away from the level. After 6 s of game time each
            // plan tries to go back with a chance of 0.6, which leaves room for random steps on
            // the other screens.
            awaySince_ = engine_.Time();
        } else if (engine_.Time() - awaySince_ > 6 && Chance(0.6)) {
            if (PlanBackToFocus(front, frontName)) {
                return;
            }
        }
    }

    // The limits below are cumulative: a roll under 6 is 0.6 %, 6 to 19 is 1.4 %, and 280 and up,
    // 72 %, reaches the controls. A roll whose extra condition fails goes to the next branch, so a
    // 3 within 20 s of the last relaunch becomes a trip to the background.
    const int roll = Pick(0, 999);
    if (roll < 6 && engine_.Time() - lastRelaunch_ > 20) {
        return hand_.Call(current_, "quit and start the game again", [this] { Relaunch(); });
    }
    if (roll < 20) {
        // The game does not run in the background: a few frames pass, as the app pauses
        // and comes back.
        const float away = Uniform(0.02f, 0.2f);
        hand_.Call(current_, "to the background and back after " + MonkeyNumber(away) + " s", [] {
            if (UIManager* ui = UIManager::Instance()) {
                ui->OnApplicationFocus(false);
            }
        });
        // The product is cut to whole frames: 0.1 s gives about 6 idle frames between losing the
        // focus and getting it back.
        for (int i = static_cast<int>(away * 60); i > 0; --i) current_.frames.push_back({});
        MonkeyFrame back;
        back.call = [] {
            if (UIManager* ui = UIManager::Instance()) {
                ui->OnApplicationFocus(true);
            }
        };
        current_.frames.push_back(back);
        return;
    }
    if (roll < 45 && frontName == "UISetting") {
        std::vector<Dropdown*> dropdowns;
        front->GetComponentsInChildren<Dropdown>(dropdowns, false);
        if (!dropdowns.empty() && dropdowns.front()->IsInteractable()) {
            // A language pick: open the drop-down, then tap one of its items.
            Dropdown* dropdown = dropdowns.front();
            hand_.Tap(current_, hand_.PointIn(dropdown->element(), false), "pick a language");
            const int item = Pick(0, 7);
            MonkeyFrame pick;
            // The item can be chosen only when this frame plays, because the list opens after the
            // tap. Run has already moved this frame out of the queue, so the call may add to the
            // front of it. The release is pushed first and the press after it, which makes the
            // press play first.
            pick.call = [this, ref = ElementRef(dropdown->element()), item] {
                auto* d = ref ? ref->GetComponent<Dropdown>() : nullptr;
                Element* list = d ? d->List() : nullptr;
                if (!list || list->ChildCount() == 0) {
                    return;
                }
                // The remainder keeps the index in range: item 7 in a list of 5 takes child 2.
                Element* choice = list->Child(static_cast<size_t>(item) % list->ChildCount());
                const Vec2 at = hand_.PointIn(choice, false);
                current_.frames.push_front({{{PointerAction::Up, 0, at}}, {}, {}, {}});
                current_.frames.push_front({{{PointerAction::Down, 0, at}}, {}, {}, {}});
            };
            current_.frames.push_back({});
            current_.frames.push_back(std::move(pick));
            return;
        }
    }
    if (roll < 90) {
        // One wait in five may last up to 6 s, the rest up to 1.5 s.
        return hand_.Wait(current_, Uniform(0.05f, Chance(0.2) ? 6 : 1.5f));
    }
    if (roll < 130) {
        const float t = Uniform(0.3f, 3);
        // The angle covers a full turn (2 pi), so the tilt can point any way in the plane; at
        // angle 0 it is (0, -tiltBy).
        const float a = Uniform(0, 6.2832f);
        const float tiltBy = Uniform(0.1f, 1.2f);
        return hand_.Tilt(current_, {std::sin(a) * tiltBy, -std::cos(a) * tiltBy, Uniform(-1, 1)},
                          t);
    }
    if (roll < 160) {
        return hand_.Shake(current_, Pick(4, 40));
    }
    if (roll < 210) {
        return hand_.Pinch(current_, hand_.AnyPoint(), Uniform(40, 700), Uniform(40, 900),
                           Pick(2, 30));
    }
    if (roll < 240) {
        return hand_.TwoFingerDrag(current_, hand_.AnyPoint(), hand_.AnyPoint(), Pick(2, 30));
    }
    if (roll < 250) {
        // A whole hand on the screen: three to five fingers, moved, then lifted.
        const int fingers = Pick(3, 5);
        current_.label = std::to_string(fingers) + " fingers at once";
        // Holds the last place of each finger, so that moves continue from it and the release
        // happens where the finger stopped.
        std::vector<Vec2> at;
        MonkeyFrame down;
        for (int f = 0; f < fingers; ++f) {
            at.push_back(hand_.AnyPoint());
            down.touches.push_back({PointerAction::Down, f, at.back()});
        }
        current_.frames.push_back(down);
        for (int i = Pick(1, 20); i > 0; --i) {
            MonkeyFrame move;
            for (int f = 0; f < fingers; ++f) {
                at[static_cast<size_t>(f)] = MonkeyHand::Clamp(
                    at[static_cast<size_t>(f)] + Vec2{Uniform(-40, 40), Uniform(-40, 40)});
                move.touches.push_back({PointerAction::Move, f, at[static_cast<size_t>(f)]});
            }
            current_.frames.push_back(move);
        }
        MonkeyFrame up;
        for (int f = 0; f < fingers; ++f)
            up.touches.push_back({PointerAction::Up, f, at[static_cast<size_t>(f)]});
        current_.frames.push_back(up);
        return;
    }
    if (roll < 280) {
        return hand_.Tap(current_, hand_.AnyPoint(), "tap anywhere");
    }

    // Controls: on the level mostly its own pieces, elsewhere the screen in front.
    std::vector<Element*> levelTargets = onLevel ? Targets(level) : std::vector<Element*>{};
    std::vector<Element*> frontTargets = Targets(front);
    const bool focusHere = onLevel && (focusLevel_ == 0 || OpenLevelNumber() == focusLevel_);
    // On the run's own level, or on any level when the run has none, the level's pieces are chosen
    // 85 % of the time, on another level 50 %. `pool` is a reference, and its address tells
    // further down which list was chosen.
    std::vector<Element*>& pool = !levelTargets.empty() && (focusHere ? Chance(0.85) : Chance(0.5))
                                      ? levelTargets
                                      : frontTargets;
    if (pool.empty()) {
        // Nothing usable in front: an element anywhere in the tree is tried, so that the run does
        // not stall on a screen without controls.
        const std::vector<Element*> all = Targets(engine_.Root());
        if (all.empty()) {
            return hand_.Tap(current_, hand_.AnyPoint(), "tap anywhere (nothing takes touches)");
        }
        Element* e = all[static_cast<size_t>(Pick(0, static_cast<int>(all.size()) - 1))];
        return hand_.Tap(current_, hand_.PointIn(e), "tap " + e->Path());
    }
    Element* target = pool[static_cast<size_t>(Pick(0, static_cast<int>(pool.size()) - 1))];
    const std::string name = target->Path();
    // On level pieces this gives 25 % taps, 15 % holds, 5 % two-finger taps, 3 % far releases, 2 %
    // hold and tap, and 50 % drags. For the front screen 0 to 59 is a press, which leaves 60 to 99
    // for drags.
    const int how = Pick(0, 99);
    // Controls of the front screen go through PressControl, so the checks learn which control was
    // pressed; the gestures below do not report themselves.
    if (&pool == &frontTargets && front && how < 60) {
        return PressControl(front, target, "press " + name);
    }
    if (how < 25) {
        return hand_.Tap(current_, hand_.PointIn(target), "tap " + name,
                         Chance(0.2) ? Pick(2, 5) : 1);
    }
    if (how < 40) {
        return hand_.Hold(current_, hand_.PointIn(target), Uniform(0.2f, Chance(0.3) ? 5 : 1.5f),
                          "hold " + name);
    }
    if (how < 45 && pool.size() > 1) {
        // Two controls at the same moment, one finger each.
        Element* other = pool[static_cast<size_t>(Pick(0, static_cast<int>(pool.size()) - 1))];
        const Vec2 a = hand_.PointIn(target);
        const Vec2 b = hand_.PointIn(other);
        current_.label = "tap " + name + " and " + other->Path() + " together";
        current_.frames.push_back(
            {{{PointerAction::Down, 0, a}, {PointerAction::Down, 1, b}}, {}, {}, {}});
        // Half the time an idle frame separates press and release; otherwise they fall on
        // consecutive frames.
        if (Chance(0.5)) {
            current_.frames.push_back({});
        }
        current_.frames.push_back(
            {{{PointerAction::Up, 0, a}, {PointerAction::Up, 1, b}}, {}, {}, {}});
        return;
    }
    if (how < 48) {
        // Down on the control, up somewhere else with no move between (a jump of the finger).
        const Vec2 from = hand_.PointIn(target);
        const Vec2 to = hand_.AnyPoint();
        current_.label = "press " + name + " and let go far away";
        current_.frames.push_back({{{PointerAction::Down, 0, from}}, {}, {}, {}});
        current_.frames.push_back({{{PointerAction::Up, 0, to}}, {}, {}, {}});
        return;
    }
    if (how < 50) {
        return hand_.HoldAndTap(
            current_, hand_.PointIn(target),
            hand_.PointIn(pool[static_cast<size_t>(Pick(0, static_cast<int>(pool.size()) - 1))]));
    }
    // A drag: from the piece to another piece, a point, or back where it was.
    Vec2 to = hand_.AnyPoint();
    // The second draw can also return the target, which gives the drag back to where it began.
    if (Chance(0.5)) {
        Element* other = pool[static_cast<size_t>(Pick(0, static_cast<int>(pool.size()) - 1))];
        to = hand_.PointIn(other);
    }
    // One drag in five is a flick of 1 to 3 steps; the others take 4 to 40.
    const int steps = Chance(0.2) ? Pick(1, 3) : Pick(4, 40);
    hand_.Drag(current_, hand_.PointIn(target), to, steps,
               (Draggable(*target) ? "drag " : "swipe over ") + name);
}

// --- each frame -------------------------------------------------------------------------

void Monkey::Apply(MonkeyFrame& in) {
    // The call comes before the frame's touches, so whatever it changes is in place when they are
    // queued.
    if (in.call) {
        in.call();
    }
    // Planned points are in world units and are converted here, with the mapping of the frame that
    // plays them.
    for (const MonkeyTouch& t : in.touches) {
        engine_.input().QueuePointer(
            {t.action, t.finger, engine_.input().mapping().WorldToScreen(t.world)});
    }
    // An absent sensor value means no change, so a frame without one leaves the last reading set.
    if (in.accel) {
        engine_.input().SetAcceleration(*in.accel);
    }
    if (in.gyro) {
        engine_.input().SetGyro(*in.gyro);
    }
}

void Monkey::OnTraceLine(std::string_view line) {
    if (fullTrace_) {
        fullTrace_ << line << '\n';
    }
    const size_t space = line.find(' ');
    // Drops the first word of the line, so the checks and the test below see the text that follows
    // it.
    const std::string text(space == std::string_view::npos ? line : line.substr(space + 1));
    lastTrace_.emplace_back(line);
    if (lastTrace_.size() > 40) {
        lastTrace_.pop_front();
    }
    checks_.OnTrace(text);
    if (text.rfind("level ", 0) == 0) {
        // Now and then a level that opens is first played by its own scripted solution.
        solvePending_ = Chance(0.3);
        // For "level 12 57" the position is 12 and the number 57.
        std::istringstream words(text.substr(6));
        double position = 0, number = 0;
        words >> position >> number;
        if (number == focusLevel_) {
            focusPosition_ = position;
        }
    }
}

void Monkey::Report(std::ostream& out) const {
    out << "monkey: last steps:\n";
    for (const auto& s : lastSteps_) out << "  " << s << "\n";
    out << "monkey: last trace lines:\n";
    for (const auto& t : lastTrace_) out << "  " << t << "\n";
}

// Starts the game, plays until the game time is used up or a check fails, prints the outcome and
// tears the game down. Returns 0 for a run without a breach, 3 for a breach and 1 when the game
// does not start.
int Monkey::Run() {
    if (keepTrace_) {
        fullTrace_.open(fs::path(options_.dataDir) / "monkey.trace");
    }
    // ChooseStart changes this copy; options_ stays as given, for Relaunch and the replay line.
    AppOptions game = options_;
    std::string error;
    if (!ChooseStart(&game, &error)) {
        std::cerr << "monkey: " << error << "\n";
        return 1;
    }
    Trace::SetFrameSource([this] { return engine_.Frame(); });
    // Installed before the launch, since the first level may open during it and its trace line
    // must be seen.
    Trace::SetSink([this](std::string_view line) { OnTraceLine(line); });
    if (!Launch(game, std::nullopt, &error)) {
        std::cerr << "monkey: the game does not start: " << error << "\n";
        Trace::SetSink({});
        return 1;
    }
    if (focusLevel_ != 0) {
        for (const auto& [position, number] : DataManager::Instance().levelConfigs) {
            if (number == focusLevel_) {
                focusPosition_ = position;
            }
        }
    }

    const auto started = std::chrono::steady_clock::now();
    // The limit counts game time, so the length of a run in frames does not depend on the
    // machine's speed.
    while (engine_.Time() < options_.monkeySeconds && !checks_.breached()) {
        server_.Update(engine_.Time());
        overlayUp_ = sdk_.Drive(engine_.Time(), options_.seed);
        if (script_) {
            if (!script_->Step(engine_)) {
                script_.reset();
            }
        } else {
            // While an overlay covers the game the player mostly waits for it.
            if (current_.frames.empty() && (!overlayUp_ || Chance(0.05))) {
                Plan();
                lastSteps_.push_back(std::to_string(step_) + " (" + MonkeyNumber(engine_.Time()) +
                                     " s, servers " + MonkeyServer::ModeName(server_.mode()) +
                                     "): " + current_.label);
                if (fullTrace_) {
                    fullTrace_ << "# step " << lastSteps_.back() << '\n';
                }
                if (lastSteps_.size() > 25) {
                    lastSteps_.pop_front();
                }
            }
            if (!current_.frames.empty()) {
                // The frame leaves the queue before it is applied, because its call may put frames
                // of its own at the front.
                MonkeyFrame in = std::move(current_.frames.front());
                current_.frames.pop_front();
                Apply(in);
            }
        }
        // Both clocks enclose the engine step alone, so planning and the monkey's own work do not
        // count towards the frame's time.
        const double cpu = ThreadCpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        engine_.Step(kFrame);
        const double cpuTaken = ThreadCpuSeconds() - cpu;
        const double wallTaken =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        checks_.AfterFrame(overlayUp_, cpuTaken, wallTaken);
        // Counted after the step, so a level that opened or closed in this frame is judged by its
        // new state.
        if (focusLevel_ != 0 && LevelScreen() && OpenLevelNumber() == focusLevel_) {
            ++focusFrames_;
        }
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int status = 0;
    if (checks_.breached()) {
        std::cerr << "monkey: breach at seed " << options_.seed << ", step " << step_ << " (frame "
                  << engine_.Frame() << ", " << MonkeyNumber(engine_.Time())
                  << " s): " << checks_.breach() << "\n";
        std::cerr << "monkey: replay: tinkerwit --headless --monkey " << options_.monkeySeconds
                  << " --seed " << options_.seed
                  << (options_.level ? " --level " + Tool::PlainNumber(*options_.level) : "")
                  << "\n";
        Report(std::cerr);
        status = 3;
    } else {
        std::ostringstream screens;
        for (const auto& [name, frames] : checks_.screensSeen()) {
            // Frames become seconds with one decimal: 100 frames / 6 is 16.7, rounded to 17,
            // divided by 10 is 1.7 s.
            screens << " " << name << " " << Tool::PlainNumber(std::round(frames / 6.0) / 10)
                    << "s";
        }
        std::cout << "monkey: seed " << options_.seed << ": " << MonkeyNumber(engine_.Time())
                  << " s of play in " << MonkeyNumber(wallSeconds) << " s, " << step_ << " steps, "
                  << engine_.Frame() << " frames, no breach\n"
                  << "monkey: " << checks_.levelOpenings() << " level openings, "
                  << checks_.successes() << " solved, " << scriptsPlayed_ << " scripted solutions, "
                  << relaunches_ << " relaunches, " << checks_.saves() << " saves, "
                  << checks_.languageChanges() << " language picks, " << sdk_.answers()
                  << " SDK answers, " << server_.requests() << " server requests\n"
                  << "monkey: in front:" << screens.str() << "\n";
        if (focusLevel_ != 0) {
            std::cout << "monkey: level " << Tool::PlainNumber(focusLevel_) << " open "
                      << MonkeyNumber(focusFrames_ / 60.0) << " s\n";
        }
    }
    // The same order as in Launch: the checks first, then the teardown. The trace sink goes after
    // StopGame, so lines from the teardown still arrive, and before this object does, since it
    // holds `this`.
    checks_.GameStopped();
    script_.reset();
    StopGame();
    Trace::SetSink({});
    Trace::SetFrameSource({});
    return status;
}

}  // namespace

// Sets up the process around one run: crash note, data folder, platform options, then the engine
// and the monkey. The return value is Run's status, or 1 when no data folder can be made.
int RunMonkey(const AppOptions& options) {
    InstallCrashNote();
    AppOptions o = options;
    std::string temporary;
    if (o.dataDir.empty()) {
        // Never the player's own data folder.
        std::string pattern = (fs::temp_directory_path() / "tinkerwit-monkey-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so `pattern` is the real
        // path afterwards.
        if (!::mkdtemp(pattern.data())) {
            std::cerr << "monkey: cannot create a data folder\n";
            return 1;
        }
        temporary = o.dataDir = pattern;
    }
    if (o.server.empty()) {
        o.server = "http://servers.monkey.invalid/";  // answered by MonkeyServer, never sent
    }
    o.headless = true;
    ApplyPlatformOptions(o);
    int status = 0;
    {
        // The block ends the monkey and then the engine before the temporary folder is removed, so
        // neither outlives its files.
        Engine engine;
        // The game's chance gets the plain seed, while the monkey's own source starts from a value
        // derived from it.
        engine.random().Seed(o.seed);
        sdl::InstallAssetProviders();
        RegisterRuntimeComponents();
        FollowGameLanguage();
        // The full trace is kept only in a folder the user named; a temporary one is deleted with
        // its contents below.
        Monkey monkey(o, engine, temporary.empty());
        status = monkey.Run();
    }
    if (!temporary.empty()) {
        // With an error code remove_all does not throw, so a folder that cannot be removed leaves
        // the run's status as it is.
        std::error_code ec;
        fs::remove_all(temporary, ec);
    }
    return status;
}

}  // namespace tw

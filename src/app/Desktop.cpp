// The desktop window runner.
//
// Input: the left mouse button is finger 0. Holding Shift while pressing adds
// finger 1, mirrored about the press point, so one drag is a pinch. P during a
// drag pins its fingers down, so the next press is another finger; P again
// lifts them. Arrow keys
// tilt the phone (acceleration in g; releasing them returns to rest) and S
// shakes it for a few frames. Touch screens send real fingers instead (the
// mouse events SDL makes from touches are ignored). A translucent pad marks
// every finger that touches.
//
// Time: with a script the frame time is the fixed 1/60 s of the headless
// runner, so a script plays the same in the window; otherwise it is measured.
// Pacing follows Platform's vertical-sync and target-rate settings.
//
// Acts: the window outlives the scenes it shows. Each act builds a fresh
// engine and scene from its options and plays until it ends: the window
// closes, a script ends, a level key asks for another level (a new act on a
// fresh record), or a demo level has shown its level-passed screen (the next
// demo level is the next act).
//
// Output: logs go to standard error, one line each; the trace goes to
// standard output only with --trace.

#include "app/Desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

#include "app/Demo.h"
#include "app/DesktopLog.h"
#include "app/DesktopOverlay.h"
#include "app/GameMode.h"
#include "app/LevelJump.h"
#include "app/LevelScripts.h"
#include "app/Runner.h"
#include "app/ScriptPlayer.h"
#include "data/DataManager.h"
#include "data/LanguageTable.h"
#include "engine/Audio.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Platform.h"
#include "engine/Trace.h"
#include "engine/sdl/Haptics.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"
#include "engine/sdl/StandIns.h"
#include "sdk/DesktopSdkOverlay.h"
#include "sdk/SdkBackends.h"
#include "spine/UIManager.h"

namespace tw {

namespace {

// Replaces the measured frame time while a script plays.
constexpr float kFixedFrame = 1.0f / 60.0f;

// Reads back what has been drawn so far, so it must run before SDL_RenderPresent, after which the
// back buffer's content is undefined. The size comes from the renderer output in pixels, which on
// a high-density display is larger than the window size.
bool SaveWindowShot(SDL_Renderer* r, const std::string& file, std::string* error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        *error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok)
        *error = SDL_GetError();
    if (ok && IMG_SavePNG(s, file.c_str()) != 0) {
        ok = false;
        *error = IMG_GetError();
    }
    SDL_FreeSurface(s);
    return ok;
}

// Seconds from entering RunDesktop to its first presented frame. Zero means no frame has been
// presented yet, and the main loop uses that to record the time only once.
double lastStartup = 0;

/// Reachable when an interface other than loopback is up with an address.
NetworkReachability DesktopReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::ViaLocalAreaNetwork;  // cannot tell: do not block the game
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An entry can come without an address, so the null check has to precede the read of the
        // family below.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP))
            continue;
        int family = i->ifa_addr->sa_family;
        // Only IPv4 and IPv6 addresses count, because the list can also hold link-level entries
        // for interfaces that have no IP address. This shows that a network is attached, not that
        // the internet answers.
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

/// The first accelerometer, on devices that have one.
SDL_Sensor* OpenAccelerometer() {
    // Without sensors, or when the sensor subsystem did not start, the count gives no iterations
    // and the result is null. The caller closes the sensor it gets.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            return SDL_SensorOpen(i);
    }
    return nullptr;
}

/// One scene the window plays: the game or a layout as its options say, a
/// script to play into it (a file, or for the demo a level's script text), and
/// for the demo the level it shows.
struct Act {
    AppOptions options;
    std::string scriptText;
    std::string scriptName;
    double demoLevel = 0;
    /// The demo's caption, before and after the play position it adds.
    std::string caption, captionTail;
    bool helpLabel = true;
};

/// How an act ended.
struct ActEnd {
    enum class Kind { Done, Quit, Jump };
    Kind kind = Kind::Done;
    int status = 0;
    double jumpTo = 0;
    /// The demo: why the level's script did not show a solved level.
    std::string failure;
    /// The window was closed (or Esc pressed): "window closed", "Esc".
    std::string quitBy;
};

/// Game time a demo level may take: a script that plays longer is stopped, so a
/// script that never ends cannot keep the demo on one level.
constexpr int64_t kDemoFrameCap = 3 * 60 * 60;
/// Seconds the level-passed screen is shown, and the longest wait for it.
constexpr double kPassShown = 2.5, kPassWait = 6;
/// Seconds the demo's caption stays before it fades.
constexpr double kCaptionShown = 2.5;
/// The phone of headless runs, which never set a screen: Platform's own default.
constexpr Vec2 kPhoneScreen{1080, 1920};
constexpr float kPhoneDpi = 420;

/// What lives as long as the window.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_RendererInfo info{};
    std::unique_ptr<sdl::Renderer> renderer;
    std::unique_ptr<sdl::Haptics> haptics;
    SDL_Sensor* accelerometer = nullptr;
    HelpOverlay help{kLevelKeys};
    FingerMarks marks;
    DemoOverlay demo;
    bool showHelp = false;
    int appliedVsync = 0;
    double nextReachabilityCheck = 5;
    Uint64 started = 0;
    /// The vibration stand-in's shake draws from its own source, so the game's
    /// seeded one gives the window the numbers it gives a headless run.
    std::minstd_rand shakeRandom{7};
};

/// The keys the game itself polls (the frame-rate read-out's show/hide key).
KeyCode GameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        default:
            return KeyCode::None;
    }
}

/// The demo plays on its own, as its test does: it hears the window being
/// resized or closed, F1 and Esc, and nothing that would reach the game.
bool DemoHears(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            return true;
        case SDL_WINDOWEVENT:
            return ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return ev.key.keysym.sym == SDLK_F1 || ev.key.keysym.sym == SDLK_ESCAPE;
        default:
            return false;
    }
}

ActEnd PlayAct(Window& w, const Act& act) {
    const AppOptions& options = act.options;
    const bool demo = act.demoLevel > 0;
    ActEnd end;
    ApplyPlatformOptions(options);
    Engine engine;
    engine.random().Seed(options.seed);
    // A demo level's game sees the phone its test sees (the reference screen and
    // its touch pixels), whatever the window's size; the window only draws it smaller.
    ScreenMapping drawMapping;
    auto applySize = [&] {
        int width = 0, height = 0;
        SDL_GetWindowSize(w.window, &width, &height);
        drawMapping = ScreenMapping::Fit(static_cast<float>(width), static_cast<float>(height));
        if (demo) {
            Platform::SetScreen(kPhoneScreen, kPhoneDpi);
            engine.input().SetMapping(ScreenMapping{});
            return;
        }
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w.window), &dpi, nullptr, nullptr) != 0)
            dpi = 96;
        Platform::SetScreen({static_cast<float>(width), static_cast<float>(height)}, dpi);
        engine.input().SetMapping(drawMapping);
    };
    applySize();

    // The trace: on standard output with --trace; the demo watches it for the
    // solution and the level-passed screen.
    double clock = 0;
    bool solved = false;
    double passOpenedAt = -1;
    Trace::SetFrameSource([&engine] { return engine.Frame(); });
    Trace::SetSink([&](std::string_view line) {
        if (options.trace) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        if (demo) {
            const std::string_view what = line.substr(std::min(line.size(), line.find(' ') + 1));
            if (what.rfind("correct ", 0) == 0)
                solved = true;
            if (what == "open UILevelPass" && passOpenedAt < 0)
                passOpenedAt = clock;
        }
    });

    double shakeUntil = 0;
    Platform::SetVibrationHandler([&](const std::vector<long>& pattern) {
        if (w.haptics->Play(pattern))
            return;
        long on = 0;
        for (size_t i = 1; i < pattern.size(); i += 2) on += std::max(0L, pattern[i]);
        shakeUntil = SDL_GetTicks64() / 1000.0 + std::clamp(on, 80L, 1000L) / 1000.0;
    });

    std::string error;
    Element* layoutRoot = nullptr;
    std::unique_ptr<ScriptPlayer> player;
    std::unique_ptr<DemoPacer> pacer;
    // A demo level runs on the clock of its test: game time, not the wall clock.
    AppOptions sceneOptions = options;
    sceneOptions.headless = demo;
    bool ok = BuildScene(engine, sceneOptions, &layoutRoot, &error);
    if (ok && !layoutRoot) {
        // What the stand-in SDK shows (advertisements, purchase sheets, the banner).
        if (auto standIn = OrvenaSDK::DesktopStandIn())
            OrvenaSDK::DesktopSdkOverlay::Attach(engine.Root(), standIn);
        if (act.helpLabel) {
            UIManager* ui = UIManager::Instance();
            PlaceHelpLabel(ui ? ui->popUI.get() : nullptr);
        }
    }
    if (!ok) {
        spdlog::error("tinkerwit: {}", error);
        end.status = 1;
        end.failure = error;
    } else if (!options.script.empty() || !act.scriptText.empty()) {
        player = std::make_unique<ScriptPlayer>();
        bool loaded = act.scriptText.empty() ? player->Load(options.script, &error)
                                             : player->LoadText(act.scriptText, &error);
        if (!loaded) {
            spdlog::error("tinkerwit: {}", error);
            end.status = 2;  // as for a bad script line
            end.failure = error;
            ok = false;
        } else {
            ConnectScript(*player, engine, layoutRoot);
            if (demo)
                pacer = std::make_unique<DemoPacer>(*player);
        }
    }

    sdl::StandIns standIns;
    bool haveSensorReading = false;
    Vec3 sensorG = sdl::StandIns::kRest;
    std::map<SDL_FingerID, int> touchFingers;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool scriptDone = false;
    double scriptDoneAt = 0, epilogue = 0;
    bool running = ok;
    while (running) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (demo && !DemoHears(ev))
                continue;
            Input& in = engine.input();
            switch (ev.type) {
                case SDL_QUIT:
                    running = false;
                    end.kind = ActEnd::Kind::Quit;
                    end.quitBy = "window closed";
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        applySize();
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !layoutRoot) {
                        if (UIManager* ui = UIManager::Instance())
                            ui->OnApplicationFocus(true);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID)
                        break;
                    standIns.MouseDown(
                        {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)},
                        (SDL_GetModState() & KMOD_SHIFT) != 0, in);
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.which == SDL_TOUCH_MOUSEID)
                        break;
                    standIns.MouseMove(
                        {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)}, in);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button != SDL_BUTTON_LEFT)
                        break;
                    standIns.MouseUp(
                        {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}, in);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int width = 0, height = 0;
                    SDL_GetWindowSize(w.window, &width, &height);
                    Vec2 p{ev.tfinger.x * static_cast<float>(width),
                           ev.tfinger.y * static_cast<float>(height)};
                    if (ev.type == SDL_FINGERDOWN) {
                        int id = 0;
                        while (std::any_of(touchFingers.begin(), touchFingers.end(),
                                           [&](auto& kv) { return kv.second == id; }))
                            ++id;
                        touchFingers[ev.tfinger.fingerId] = id;
                    }
                    auto it = touchFingers.find(ev.tfinger.fingerId);
                    if (it == touchFingers.end())
                        break;
                    PointerAction a = ev.type == SDL_FINGERDOWN ? PointerAction::Down
                                      : ev.type == SDL_FINGERUP ? PointerAction::Up
                                                                : PointerAction::Move;
                    in.QueuePointer({a, it->second, p});
                    if (a == PointerAction::Up)
                        touchFingers.erase(it);
                    break;
                }
                case SDL_SENSORUPDATE:
                    if (w.accelerometer &&
                        ev.sensor.which == SDL_SensorGetInstanceID(w.accelerometer)) {
                        // m/s^2 of the reaction to gravity -> g pulling the device (upright: 0,
                        // -1, 0).
                        constexpr float kG = 9.80665f;
                        sensorG = {-ev.sensor.data[0] / kG, -ev.sensor.data[1] / kG,
                                   -ev.sensor.data[2] / kG};
                        haveSensorReading = true;
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    bool down = ev.type == SDL_KEYDOWN;
                    if (!ev.key.repeat)
                        in.QueueKey(GameKey(ev.key.keysym.sym), down);
                    switch (ev.key.keysym.sym) {
                        case SDLK_LEFT:
                            standIns.SetTilt(sdl::StandIns::Tilt::Left, down);
                            break;
                        case SDLK_RIGHT:
                            standIns.SetTilt(sdl::StandIns::Tilt::Right, down);
                            break;
                        case SDLK_UP:
                            standIns.SetTilt(sdl::StandIns::Tilt::Up, down);
                            break;
                        case SDLK_DOWN:
                            standIns.SetTilt(sdl::StandIns::Tilt::Down, down);
                            break;
                        case SDLK_s:
                            if (down && !ev.key.repeat)
                                standIns.Shake();
                            break;
                        case SDLK_p:
                            if (down && !ev.key.repeat)
                                standIns.Pin(in);
                            break;
                        case SDLK_F1:
                            if (down && !ev.key.repeat)
                                w.showHelp = !w.showHelp;
                            break;
                        case SDLK_ESCAPE:
                            if (down) {
                                running = false;
                                end.kind = ActEnd::Kind::Quit;
                                end.quitBy = "Esc";
                            }
                            break;
                        case SDLK_PAGEDOWN:
                        case SDLK_PAGEUP: {
                            if (!kLevelKeys || !down || ev.key.repeat || player || layoutRoot)
                                break;
                            const int step = ev.key.keysym.sym == SDLK_PAGEDOWN ? 1 : -1;
                            const double from = OpenLevelNumber();
                            const double to = NextLevelWithScreen(from, step);
                            if (to == 0) {
                                spdlog::info("level keys: no level {} {} has a screen",
                                             step > 0 ? "after" : "before", from);
                                break;
                            }
                            running = false;
                            end.kind = ActEnd::Kind::Jump;
                            end.jumpTo = to;
                            break;
                        }
                        default:
                            break;
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (!running)
            break;

        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        dt = std::clamp(dt, 0.0f, 0.1f);
        clock += dt;

        // A script's "accel" lines hold from then on, as in a headless run; without
        // one, the arrow keys, S or the device's own sensor move the phone.
        if (!player) {
            Vec3 acceleration = standIns.NextAcceleration();
            if (haveSensorReading && acceleration == sdl::StandIns::kRest)
                acceleration = sensorG;
            engine.input().SetAcceleration(acceleration);
        }
        bool scriptEnded = false;
        if (pacer && !scriptDone) {
            if (!pacer->Advance(engine, dt)) {
                scriptDone = true;
                scriptDoneAt = clock;
                if (player->failed()) {
                    end.failure = act.scriptName + ": " + player->error();
                    running = false;
                } else if (!solved) {
                    end.failure = act.scriptName + " ended without solving the level";
                    running = false;
                }
            } else if (pacer->frames() > kDemoFrameCap) {
                end.failure = fmt::format("{} plays longer than {} minutes of game time",
                                          act.scriptName, kDemoFrameCap / 3600);
                running = false;
            }
        } else if (pacer) {
            // After the solution: the game plays on at its own pace until its
            // level-passed screen has been seen for a while.
            pacer->Advance(engine, dt);
            epilogue = std::min(epilogue + dt, 0.25);
            for (; epilogue > kFixedFrame * 0.5; epilogue -= kFixedFrame) engine.Step(kFixedFrame);
            if (passOpenedAt >= 0 ? clock - passOpenedAt >= kPassShown
                                  : clock - scriptDoneAt >= kPassWait) {
                if (passOpenedAt < 0)
                    spdlog::warn("demo: level {}: the level-passed screen did not open",
                                 act.demoLevel);
                running = false;
            }
        } else if (player) {
            dt = kFixedFrame;
            if (!player->Step(engine))
                scriptEnded = true;
            if (!scriptEnded)
                engine.Step(dt);
        } else {
            engine.Step(dt);
        }
        // Without a script, a screenshot is of the scene at once.
        bool shotNow = !player && !options.screenshot.empty();
        if (shotNow)
            scriptEnded = true;

        double seconds = SDL_GetTicks64() / 1000.0;
        std::uniform_real_distribution<float> shake(-8.0f, 8.0f);
        w.renderer->shake =
            seconds < shakeUntil ? Vec2{shake(w.shakeRandom), shake(w.shakeRandom)} : Vec2{};
        w.renderer->Draw(engine, drawMapping);
        w.renderer->shake = {};
        const ScreenMapping& m = drawMapping;
        w.marks.Show(pacer ? pacer->Marks() : TouchMarks(engine.input()));
        w.renderer->DrawTree(w.marks.root(), m);
        if (demo) {
            // The caption says which level this is, then gives the scene back. The HUD
            // names the play position ("Level66"); the caption names both.
            const double captionFade = std::clamp((clock - kCaptionShown) / 0.5, 0.0, 1.0);
            const UIManager* ui = UIManager::Instance();
            const std::string position =
                ui && ui->curLevel > 0 ? fmt::format(", position {}", ui->curLevel) : "";
            w.demo.SetCaption(act.caption + position + act.captionTail,
                              static_cast<float>(1 - captionFade));
            w.demo.SetMotion(pacer ? pacer->motion() : MotionShown{});
            w.renderer->DrawTree(w.demo.root(), m);
        }
        w.renderer->DrawDebug();
        if (w.showHelp)
            w.renderer->DrawTree(w.help.root(), m);

        if (scriptEnded) {
            if (player && player->failed()) {
                spdlog::error("{}: {}", options.script, player->error());
                end.status = 2;
            }
            if (!options.screenshot.empty()) {
                std::string why;
                if (!SaveWindowShot(w.sdlRenderer, options.screenshot, &why)) {
                    spdlog::error("window: cannot save {}: {}", options.screenshot, why);
                    if (end.status == 0)
                        end.status = 1;
                }
            }
            running = false;
        }
        SDL_RenderPresent(w.sdlRenderer);
        if (lastStartup == 0) {
            lastStartup = static_cast<double>(SDL_GetPerformanceCounter() - w.started) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
            spdlog::info("window: first frame after {:.0f} ms", lastStartup * 1000);
        }

        if (SDL_GetTicks64() / 1000.0 > w.nextReachabilityCheck) {
            Platform::SetInternetReachability(DesktopReachability());
            w.nextReachabilityCheck = SDL_GetTicks64() / 1000.0 + 5;
        }
        // The game may switch vertical sync (the frame-rate component does).
        if (Platform::VSyncCount() != w.appliedVsync) {
            w.appliedVsync = Platform::VSyncCount();
            SDL_RenderSetVSync(w.sdlRenderer, w.appliedVsync);
            SDL_GetRendererInfo(w.sdlRenderer, &w.info);
        }
        // Pacing when the display does not: sleep off the rest of the frame.
        int target = Platform::TargetFrameRate();
        if (!(w.info.flags & SDL_RENDERER_PRESENTVSYNC) || Platform::VSyncCount() == 0) {
            double budget = 1.0 / (target > 0 ? target : 60);
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            if (spent < budget)
                SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
        }
    }
    if (!end.failure.empty() && end.status == 0)
        end.status = 2;
    // The game goes before its engine (and long before the process's own
    // teardown, where the class-wide instances it resets are already gone).
    if (!layoutRoot)
        StopGame();
    Platform::SetVibrationHandler({});
    Trace::SetSink({});
    Trace::SetFrameSource({});
    return end;
}

/// The demo's acts, one level after another. Exit codes: 0 every level shown
/// solved, 2 a level's script failed or did not solve it, 3 the window was
/// closed (or Esc pressed) before the end.
int RunDemo(Window& w, const AppOptions& options, const std::vector<double>& levels) {
    ScratchFolder records("demo");
    std::vector<double> failed;
    size_t shown = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const double level = levels[i];
        const std::string asset = SolutionScriptAsset(level);
        Act act;
        // The level's test starts from the default options and its "# args:";
        // only what the window itself needs comes from the command line.
        AppOptions base;
        base.windowWidth = options.windowWidth;
        base.windowHeight = options.windowHeight;
        base.trace = options.trace;
        base.locale = options.locale;
        base.seed = options.seed;
        std::string error;
        std::string text;
        if (!Files::ReadAsset(asset, &text, &error) ||
            !LevelTestOptions(text, base, &act.options, &error)) {
            spdlog::error("demo: level {}: {}: {}", level, asset, error);
            failed.push_back(level);
            continue;
        }
        // A fresh record and no server, as in the level's test.
        act.options.dataDir = records.Fresh();
        act.options.server = "http://127.0.0.1:9/";
        act.scriptText = text;
        act.scriptName = asset;
        act.demoLevel = level;
        act.helpLabel = false;
        act.caption = fmt::format("Demo: level {}", level);
        act.captionTail = levels.size() > 1
                              ? fmt::format("   ({} of {})    Esc: stop", i + 1, levels.size())
                              : "    Esc: stop";
        SDL_SetWindowTitle(w.window, fmt::format("Tinkerwit demo: level {}", level).c_str());
        spdlog::info("demo: level {} ({} of {})", level, i + 1, levels.size());
        // Without a server every request fails and says so: within a level only
        // errors are worth a line.
        const auto logLevel = spdlog::get_level();
        spdlog::set_level(std::max(logLevel, spdlog::level::err));
        ActEnd end = PlayAct(w, act);
        spdlog::set_level(logLevel);
        if (end.kind == ActEnd::Kind::Quit) {
            spdlog::warn("demo: stopped during level {} ({}); {} of {} level(s) shown", level,
                         end.quitBy, shown, levels.size());
            return 3;
        }
        if (!end.failure.empty()) {
            spdlog::error("demo: level {}: {}", level, end.failure);
            failed.push_back(level);
            continue;
        }
        ++shown;
    }
    if (!failed.empty()) {
        spdlog::error("demo: {} of {} level(s) failed: {}", failed.size(), levels.size(),
                      fmt::join(failed, ", "));
        return 2;
    }
    spdlog::info("demo: {} level(s) shown, each solved by its script", shown);
    return 0;
}

}  // namespace

double LastStartupSeconds() {
    return lastStartup;
}

void FollowGameLanguage() {
    // Installs a function instead of a value, so the language is read from the player data
    // whenever text asks for it and a change made in the game is followed. Languages not listed
    // here fall back to "CN".
    sdl::SetTextLanguageSource([]() -> std::string {
        switch (DataManager::Instance().playerData.curLanguage.Get()) {
            case Language::TW:
                return "TW";
            case Language::KR_TEST:
                return "KR_TEST";
            default:
                return "CN";
        }
    });
}

std::string ChineseScriptTag(const std::string& language, const std::string& country) {
    // Other languages and a missing country need no script part: "en" with "US" gives "en-US", and
    // "zh" alone stays "zh". Past this check, "zh" with "TW" gives "zh-Hant-TW" and with "CN"
    // gives "zh-Hans-CN".
    if (language != "zh" || country.empty()) {
        return country.empty() ? language : language + "-" + country;
    }
    // Desktops report Chinese as language and region only; a phone names the
    // script too ("zh-Hant-TW"), and the game's locale table expects that form.
    bool traditional = country == "TW" || country == "HK" || country == "MO";
    return std::string("zh-") + (traditional ? "Hant-" : "Hans-") + country;
}

std::string DesktopLocaleTag() {
    std::string tag;
    // Only the most preferred locale is used, and the tag stays empty when SDL reports none. The
    // country may be null for a bare language. The list is a single allocation, so one SDL_free
    // releases it with its strings.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            tag =
                ChineseScriptTag(locales[0].language, locales[0].country ? locales[0].country : "");
        }
        SDL_free(locales);
    }
    return tag;
}

int RunDesktop(const AppOptions& options) {
    Window w;
    w.started = SDL_GetPerformanceCounter();
    lastStartup = 0;
    SetUpDesktopLog();
    sdl::InstallAssetProviders();
    std::vector<double> demoLevels;
    if (!options.demo.empty()) {
        std::string error;
        if (!options.script.empty() || !options.layout.empty() || !options.screenshot.empty()) {
            spdlog::error(
                "--demo plays the levels' own scripts: it takes no --script, --layout "
                "or --screenshot");
            return 1;
        }
        if (!ChooseDemoLevels(options.demo, &demoLevels, &error)) {
            spdlog::error("{}", error);
            return 1;
        }
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        spdlog::error("window: cannot start video: {}", SDL_GetError());
        return 1;
    }
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    SDL_InitSubSystem(SDL_INIT_HAPTIC);

    Platform::SetInternetReachability(DesktopReachability());
    if (options.locale.empty())
        Platform::SetLocaleTag(DesktopLocaleTag());

    w.window = SDL_CreateWindow("Tinkerwit (F1: desktop controls)", SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.windowWidth, options.windowHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        spdlog::error("window: cannot open a window: {}", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | (Platform::VSyncCount() ? SDL_RENDERER_PRESENTVSYNC : 0);
    w.sdlRenderer = SDL_CreateRenderer(w.window, -1, flags);
    if (!w.sdlRenderer)
        w.sdlRenderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.sdlRenderer) {
        spdlog::error("window: no renderer: {}", SDL_GetError());
        SDL_DestroyWindow(w.window);
        SDL_Quit();
        return 1;
    }
    SDL_GetRendererInfo(w.sdlRenderer, &w.info);
    spdlog::info("window {}x{} renderer {}", options.windowWidth, options.windowHeight,
                 w.info.name);

    RouteAlsaMessagesToLog();
    AudioDevice::Open();
    RegisterRuntimeComponents();
    RegisterDemoComponents();
    FollowGameLanguage();

    int status = 0;
    {
        w.renderer = std::make_unique<sdl::Renderer>(w.sdlRenderer);
        w.haptics = std::make_unique<sdl::Haptics>();
        w.accelerometer = OpenAccelerometer();
        w.appliedVsync = Platform::VSyncCount();
        // TW_DESKTOP_HELP=1 opens the window with the help already shown.
        w.showHelp =
            SDL_getenv("TW_DESKTOP_HELP") && std::string(SDL_getenv("TW_DESKTOP_HELP")) == "1";
        if (!demoLevels.empty()) {
            status = RunDemo(w, options, demoLevels);
        } else {
            // --level without --gender (and the level keys later): a fresh record that
            // has every level, in --data-dir or else in a scratch folder.
            ScratchFolder records("level");
            auto jumpTo = [&](double level) {
                Act act;
                act.options = JumpOptions(options, level);
                if (options.dataDir.empty())
                    act.options.dataDir = records.Fresh();
                const std::string what =
                    level > 0 || options.level
                        ? fmt::format("level {}", level > 0 ? level : *options.level)
                        : fmt::format("position {}", options.position.value_or(1));
                spdlog::info("{}: a fresh record in {}", what, act.options.dataDir);
                return act;
            };
            Act act;
            act.options = options;
            if (WantsLevelJump(options))
                act = jumpTo(0);
            while (true) {
                ActEnd end = PlayAct(w, act);
                status = end.status;
                if (end.kind != ActEnd::Kind::Jump)
                    break;
                act = jumpTo(end.jumpTo);
            }
        }
        if (w.accelerometer)
            SDL_SensorClose(w.accelerometer);
        w.haptics.reset();
        w.renderer.reset();
    }
    AudioDevice::Close();
    SDL_DestroyRenderer(w.sdlRenderer);
    SDL_DestroyWindow(w.window);
    SDL_Quit();
    return status;
}

}  // namespace tw

// The desktop window runner.
//
// Input: the left mouse button is finger 0. Holding Shift while pressing adds
// finger 1, mirrored about the press point, so one drag is a pinch. P during a
// drag pins its fingers down, so the next press is another finger; P again
// lifts them. Arrow keys
// tilt the phone (acceleration in g; releasing them returns to rest) and S
// shakes it for a few frames. Touch screens send real fingers instead (the
// mouse events SDL makes from touches are ignored).
//
// Time: with a script the frame time is the fixed 1/60 s of the headless
// runner, so a script plays the same in the window; otherwise it is measured.
// Pacing follows Platform's vertical-sync and target-rate settings.

#include "app/Desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "app/GameMode.h"
#include "app/Runner.h"
#include "app/ScriptPlayer.h"
#include "data/DataManager.h"
#include "data/LanguageTable.h"
#include "engine/Audio.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/Text.h"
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

constexpr float kFixedFrame = 1.0f / 60.0f;

const char* kHelpLines[] = {
    "Desktop controls",
    "Mouse button: finger 0 (tap, drag)",
    "Shift + drag: two fingers, the second mirrored",
    "about the press point (a pinch is one drag)",
    "P while dragging: the finger stays down, the next",
    "press is another finger; P again lifts it",
    "Arrow keys: tilt the phone; let go to return to rest",
    "S: shake the phone",
    "F1: show or hide this help    Esc: quit",
};

/// The help overlay and the corner hint, drawn over the scene in reference units.
struct Overlay {
    std::shared_ptr<Element> help = Element::Create("Help");
    std::shared_ptr<Element> hint = Element::Create("Hint");

    Overlay() {
        help->SetSize({1000, 920});
        auto* bg = help->AddComponent<Image>();
        bg->color = {0.05f, 0.06f, 0.1f, 0.85f};
        float y = 380;
        bool title = true;
        for (const char* line : kHelpLines) {
            Element* row = help->CreateChild("line");
            row->SetLocalPosition({0, y});
            row->SetSize({920, 80});
            auto* t = row->AddComponent<Text>();
            t->text = line;
            t->fontSize = title ? 52 : 38;
            t->bold = title;
            t->alignment = TextAnchor::MiddleLeft;
            y -= title ? 110 : 80;
            title = false;
        }
        hint->SetLocalPosition({-400, 920});
        hint->SetSize({260, 60});
        auto* t = hint->AddComponent<Text>();
        t->text = "F1: controls";
        t->fontSize = 30;
        t->color = {1, 1, 1, 0.7f};
        t->alignment = TextAnchor::MiddleLeft;
    }
};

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

double lastStartup = 0;

/// Reachable when an interface other than loopback is up with an address.
NetworkReachability DesktopReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::ViaLocalAreaNetwork;  // cannot tell: do not block the game
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP))
            continue;
        int family = i->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

/// The first accelerometer, on devices that have one.
SDL_Sensor* OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            return SDL_SensorOpen(i);
    }
    return nullptr;
}

}  // namespace

double LastStartupSeconds() {
    return lastStartup;
}

void FollowGameLanguage() {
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
    Uint64 started = SDL_GetPerformanceCounter();
    lastStartup = 0;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        spdlog::error("window: cannot start video: {}", SDL_GetError());
        return 1;
    }
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    SDL_InitSubSystem(SDL_INIT_HAPTIC);

    ApplyPlatformOptions(options);
    Platform::SetInternetReachability(DesktopReachability());
    if (options.locale.empty())
        Platform::SetLocaleTag(DesktopLocaleTag());

    SDL_Window* window = SDL_CreateWindow(
        "Tinkerwit (F1: desktop controls)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        options.windowWidth, options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        spdlog::error("window: cannot open a window: {}", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | (Platform::VSyncCount() ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, flags);
    if (!sdlRenderer)
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        spdlog::error("window: no renderer: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer, &info);
    spdlog::info("window {}x{} renderer {}", options.windowWidth, options.windowHeight, info.name);

    AudioDevice::Open();
    sdl::InstallAssetProviders();
    RegisterRuntimeComponents();
    RegisterDemoComponents();
    FollowGameLanguage();

    int status = 0;
    {
        Engine engine;
        engine.random().Seed(options.seed);
        auto applySize = [&] {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            float dpi = 0;
            if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) != 0)
                dpi = 96;
            Platform::SetScreen({static_cast<float>(w), static_cast<float>(h)}, dpi);
            engine.input().SetMapping(
                ScreenMapping::Fit(static_cast<float>(w), static_cast<float>(h)));
        };
        applySize();
        InstallStdoutTrace(engine);

        sdl::Renderer renderer(sdlRenderer);
        sdl::Haptics haptics;
        double shakeUntil = 0;
        Platform::SetVibrationHandler([&](const std::vector<long>& pattern) {
            if (haptics.Play(pattern))
                return;
            long on = 0;
            for (size_t i = 1; i < pattern.size(); i += 2) on += std::max(0L, pattern[i]);
            shakeUntil = SDL_GetTicks64() / 1000.0 + std::clamp(on, 80L, 1000L) / 1000.0;
        });

        std::string error;
        Element* layoutRoot = nullptr;
        std::unique_ptr<ScriptPlayer> player;
        bool ok = BuildScene(engine, options, &layoutRoot, &error);
        if (ok && !layoutRoot) {
            // What the stand-in SDK shows (advertisements, purchase sheets, the banner).
            if (auto standIn = OrvenaSDK::DesktopStandIn())
                OrvenaSDK::DesktopSdkOverlay::Attach(engine.Root(), standIn);
        }
        if (!ok) {
            spdlog::error("tinkerwit: {}", error);
            status = 1;
        } else if (!options.script.empty()) {
            player = std::make_unique<ScriptPlayer>();
            if (!player->Load(options.script, &error)) {
                spdlog::error("tinkerwit: {}", error);
                status = 2;  // as for a bad script line
                ok = false;
            } else {
                ConnectScript(*player, engine, layoutRoot);
            }
        }

        Overlay overlay;
        // TW_DESKTOP_HELP=1 opens the window with the help already shown.
        bool showHelp =
            SDL_getenv("TW_DESKTOP_HELP") && std::string(SDL_getenv("TW_DESKTOP_HELP")) == "1";
        sdl::StandIns standIns;
        SDL_Sensor* accelerometer = OpenAccelerometer();
        bool haveSensorReading = false;
        Vec3 sensorG = sdl::StandIns::kRest;
        int appliedVsync = Platform::VSyncCount();
        double nextReachabilityCheck = 5;
        std::map<SDL_FingerID, int> touchFingers;
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        bool running = ok;
        while (running) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                Input& in = engine.input();
                switch (ev.type) {
                    case SDL_QUIT:
                        running = false;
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
                        if (ev.button.button != SDL_BUTTON_LEFT ||
                            ev.button.which == SDL_TOUCH_MOUSEID)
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
                        int w = 0, h = 0;
                        SDL_GetWindowSize(window, &w, &h);
                        Vec2 p{ev.tfinger.x * static_cast<float>(w),
                               ev.tfinger.y * static_cast<float>(h)};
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
                        if (accelerometer &&
                            ev.sensor.which == SDL_SensorGetInstanceID(accelerometer)) {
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
                                    showHelp = !showHelp;
                                break;
                            case SDLK_ESCAPE:
                                if (down)
                                    running = false;
                                break;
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
            float dt =
                static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
            last = now;
            dt = std::clamp(dt, 0.0f, 0.1f);

            Vec3 acceleration = standIns.NextAcceleration();
            if (haveSensorReading && acceleration == sdl::StandIns::kRest)
                acceleration = sensorG;
            engine.input().SetAcceleration(acceleration);
            bool scriptEnded = false;
            if (player) {
                dt = kFixedFrame;
                if (!player->Step(engine))
                    scriptEnded = true;
            }
            if (!scriptEnded)
                engine.Step(dt);
            // Without a script, a screenshot is of the scene at once.
            bool shotNow = !player && !options.screenshot.empty();
            if (shotNow)
                scriptEnded = true;

            double seconds = SDL_GetTicks64() / 1000.0;
            renderer.shake = seconds < shakeUntil ? Vec2{engine.random().Range(-8.0f, 8.0f),
                                                         engine.random().Range(-8.0f, 8.0f)}
                                                  : Vec2{};
            renderer.Draw(engine);
            renderer.shake = {};
            const ScreenMapping& m = engine.input().mapping();
            if (!player && !shotNow)
                renderer.DrawTree(overlay.hint.get(), m);
            renderer.DrawDebug();
            if (showHelp)
                renderer.DrawTree(overlay.help.get(), m);

            if (scriptEnded) {
                if (player && player->failed()) {
                    spdlog::error("{}: {}", options.script, player->error());
                    status = 2;
                }
                if (!options.screenshot.empty()) {
                    std::string why;
                    if (!SaveWindowShot(sdlRenderer, options.screenshot, &why)) {
                        spdlog::error("window: cannot save {}: {}", options.screenshot, why);
                        if (status == 0)
                            status = 1;
                    }
                }
                running = false;
            }
            SDL_RenderPresent(sdlRenderer);
            if (lastStartup == 0) {
                lastStartup = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                              static_cast<double>(SDL_GetPerformanceFrequency());
                spdlog::info("window: first frame after {:.0f} ms", lastStartup * 1000);
            }

            if (SDL_GetTicks64() / 1000.0 > nextReachabilityCheck) {
                Platform::SetInternetReachability(DesktopReachability());
                nextReachabilityCheck = SDL_GetTicks64() / 1000.0 + 5;
            }
            // The game may switch vertical sync (the frame-rate component does).
            if (Platform::VSyncCount() != appliedVsync) {
                appliedVsync = Platform::VSyncCount();
                SDL_RenderSetVSync(sdlRenderer, appliedVsync);
                SDL_GetRendererInfo(sdlRenderer, &info);
            }
            // Pacing when the display does not: sleep off the rest of the frame.
            int target = Platform::TargetFrameRate();
            if (!(info.flags & SDL_RENDERER_PRESENTVSYNC) || Platform::VSyncCount() == 0) {
                double budget = 1.0 / (target > 0 ? target : 60);
                double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                               static_cast<double>(freq);
                if (spent < budget)
                    SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
            }
        }
        if (accelerometer)
            SDL_SensorClose(accelerometer);
        // The game goes before its engine (and long before the process's own
        // teardown, where the class-wide instances it resets are already gone).
        if (!layoutRoot)
            StopGame();
        Platform::SetVibrationHandler({});
        Trace::SetSink({});
        Trace::SetFrameSource({});
    }
    AudioDevice::Close();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace tw

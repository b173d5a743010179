// The phone runner. Start-up order matters: the system log first (so every
// later line is seen), then the platform values and the app package, then the
// window, and the SDK back end before the game, which starts the SDK once.
// While the app is away the loop neither steps nor draws; SDL blocks in its
// event poll during a pause, and the clock starts again with one nominal frame.

#include "app/android/PhoneRunner.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <memory>

#include "app/Desktop.h"
#include "app/GameMode.h"
#include "app/Runner.h"
#include "app/android/PhoneLoop.h"
#include "data/Assets.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Platform.h"
#include "engine/android/AndroidApi.h"
#include "engine/android/DeviceServices.h"
#include "engine/android/LogcatSink.h"
#include "engine/android/PackageAssets.h"
#include "engine/sdl/MeshGraphic.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/Sprites.h"
#include "net/HttpTransport.h"
#include "net/Network.h"
#include "sdk/OrvenaApp.h"
#include "sdk/jni/JniBackend.h"
#include "spine/UIManager.h"

namespace tw {

namespace {

// Seconds between two queries of the device's network state, so that it is not asked every frame.
constexpr double kReachabilityEvery = 5;

// Opens the first accelerometer SDL lists. Null when there is none, when it cannot be opened or
// when the sensor subsystem did not start; otherwise the caller closes it.
SDL_Sensor* OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            return SDL_SensorOpen(i);
    }
    return nullptr;
}

// Only differences between two results mean anything, as the counter's zero point is arbitrary.
// Both values become doubles before the division, which keeps the fraction: 1500 ticks at 1000 per
// second give 1.5, not 1.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

/// The SDK's Java side through SDL's JNI environment; a missing SDK class is logged by
/// the back end, whose calls then do nothing.
void InstallSdk() {
    // A JNIEnv is valid only on its own thread, so the back end is given the process-wide JavaVM
    // instead.
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        spdlog::error("phone: no Java VM; the SDK is not reached");
        return;
    }
    OrvenaSDK::OrvenaApp::SetBackend(OrvenaSDK::JniBackend::Create(vm));
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The second try lets SDL take whatever driver works, without asking for vsync. The result can
    // still be null, which callers check.
    return r ? r : SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

bool UsePackagedCertificates() {
    std::string pem, error;
    // An empty file counts as a failure too; the read then leaves no error text, so the log names
    // the reason itself.
    if (!Files::ReadAsset(kPackagedCertificates, &pem, &error) || pem.empty()) {
        spdlog::error(
            "phone: no certificate authorities in the package ({}): HTTPS "
            "requests will fail",
            error.empty() ? std::string("empty file") : error);
        return false;
    }
    HttpTransport::SetCertificateAuthorities(std::move(pem));
    return true;
}

// Returns 0 after a normal end and 1 when video, the package, the window, the renderer or the
// scene fails. Device services, sensors and certificates are optional: start-up goes on without
// them.
int RunPhone() {
    android::LogToSystemLog("Tinkerwit");
    // Makes the back button arrive as an SDLK_AC_BACK key event, which PhoneLoop passes to the
    // back hook, instead of Android handling it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The accelerometer is read through the sensor API, so it must not also show up as a joystick.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // No made-up events in either direction: one touch yields finger events only, and a mouse
    // cannot pose as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        spdlog::error("phone: cannot start video: {}", SDL_GetError());
        return 1;
    }
    // Started apart from SDL_Init, so that a failure here does not stop the app; OpenAccelerometer
    // then finds nothing.
    SDL_InitSubSystem(SDL_INIT_SENSOR);

    std::string error;
    std::unique_ptr<android::DeviceServices> device = android::StartPlatform(&error);
    if (!device)
        spdlog::error("phone: device services unavailable ({}); defaults apply", error);
    AAssetManager* assets = android::AppAssetManager(&error);
    if (!assets) {
        spdlog::error("phone: cannot read the app package: {}", error);
        SDL_Quit();
        return 1;
    }
    // Must come before the certificates are read, since they are an asset in the package.
    android::UsePackageAssets(assets);
    SetAssetsFolder(std::string(Files::kPackageRoot));
    UsePackagedCertificates();

    SDL_Window* window =
        SDL_CreateWindow("Tinkerwit", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1080, 1920,
                         SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* sdlRenderer = window ? MakeRenderer(window) : nullptr;
    if (!sdlRenderer) {
        spdlog::error("phone: no window or renderer: {}", SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    AudioDevice::Open();
    sdl::InstallAssetProviders();
    RegisterRuntimeComponents();
    FollowGameLanguage();
    InstallSdk();

    // The block below ends the engine, the loop and its hooks before the SDK back end, device
    // services, audio and window they may use are taken down.
    int status = 0;
    {
        Engine engine;
        engine.random().Seed(SDL_GetPerformanceCounter());
        auto renderer = std::make_unique<sdl::Renderer>(sdlRenderer);
        PhoneHooks hooks;
        hooks.back = [&device] {
            if (device)
                device->MoveToBack();
        };
        hooks.focusReturned = [] {
            if (UIManager* ui = UIManager::Instance())
                ui->OnApplicationFocus(true);
        };
        // The drawing object goes before the SDL renderer it was built on, and both are replaced.
        // If no new one can be made, both stay null and the main loop skips drawing. Capturing by
        // reference lets the hook swap the very variables the loop and the shutdown use.
        hooks.rendererReset = [&] {
            spdlog::warn("phone: the renderer was lost; making it again");
            renderer.reset();
            SDL_DestroyRenderer(sdlRenderer);
            sdlRenderer = MakeRenderer(window);
            if (sdlRenderer)
                renderer = std::make_unique<sdl::Renderer>(sdlRenderer);
        };
        PhoneLoop loop(engine, std::move(hooks));
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        float dpi = 0;
        // Stands in when the display does not report its density.
        if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0)
            dpi = 420;
        loop.SetScreen(w, h, dpi);
        SDL_Sensor* accelerometer = OpenAccelerometer();
        if (accelerometer)
            loop.SetAccelerometer(SDL_SensorGetInstanceID(accelerometer));

        AppOptions options;
        Element* layoutRoot = nullptr;
        bool running = BuildScene(engine, options, &layoutRoot, &error);
        // A scene that cannot be built skips the main loop but still passes through the whole
        // shutdown below.
        if (!running) {
            spdlog::error("phone: {}", error);
            status = 1;
        } else if (device) {
            // The handler keeps a bare pointer, so it must not be called after device is reset
            // below.
            android::DeviceServices* d = device.get();
            Network::Instance().openStorePage = [d](const std::string& url,
                                                    const std::string& marketPackage) {
                d->OpenStorePage(url, marketPackage);
            };
        }
        double nextReachability = Seconds() + kReachabilityEvery;
        while (running) {
            SDL_Event ev;
            // While the app is away, wait for the events that bring it back.
            bool got = loop.clock().Visible() ? SDL_PollEvent(&ev) != 0
                                              : SDL_WaitEventTimeout(&ev, 250) != 0;
            // Empties the queue before the step, so the frame sees all input that has arrived. An
            // event that ends the app stops this at once and leaves the rest unread.
            for (; got && running; got = SDL_PollEvent(&ev) != 0) running = loop.OnEvent(ev);
            if (!running)
                break;
            double now = Seconds();
            loop.Step(now);
            // Drawing depends on visibility, not on whether the step ran: an app that is visible
            // while its clock stands still shows its picture.
            if (loop.clock().Visible() && renderer) {
                renderer->Draw(engine);
                renderer->DrawDebug();
                SDL_RenderPresent(sdlRenderer);
            }
            // The first query comes five seconds after the loop starts. Counting from now rather
            // than from the missed due time means a long pause causes one query, not a burst.
            if (device && now > nextReachability) {
                Platform::SetInternetReachability(device->Reachability());
                nextReachability = now + kReachabilityEvery;
            }
        }
        if (accelerometer)
            SDL_SensorClose(accelerometer);
        // The game stops while the engine, renderer and device still exist, and the vibration
        // handler is cleared before the device goes.
        StopGame();
        Platform::SetVibrationHandler({});
        // Must precede SDL_DestroyRenderer below, as this object was built on that renderer.
        renderer.reset();
    }
    OrvenaSDK::OrvenaApp::SetBackend(nullptr);
    device.reset();
    AudioDevice::Close();
    // Null here when a lost renderer could not be made again.
    if (sdlRenderer)
        SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace tw

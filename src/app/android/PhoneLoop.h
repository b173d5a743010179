#pragma once
// What the phone's main loop does with SDL's events, apart from drawing:
// fingers become the engine's pointer input, the accelerometer its
// acceleration, the back key sends the app to the background, and the game's
// clock stops while the app is away or without focus (android::PhoneClock).
// A drag that is under way when the clock stops ends there, so no finger stays
// held down while the player is elsewhere.

#include <SDL_events.h>

#include <functional>
#include <map>

#include "engine/Engine.h"
#include "engine/android/PhoneClock.h"

namespace tw {

struct PhoneHooks {
    /// The back key (the app goes to the background, as with the home key).
    std::function<void()> back;
    /// Focus has come back to the game (the controller's OnApplicationFocus(true)).
    std::function<void()> focusReturned;
    /// The renderer's device was lost and must be made again (textures included).
    std::function<void()> rendererReset;
};

class PhoneLoop {
public:
    PhoneLoop(Engine& engine, PhoneHooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}

    /// The window's size in pixels and the screen's dots per inch.
    void SetScreen(int width, int height, float dpi);
    /// The SDL sensor instance whose readings are the device's acceleration (-1: none).
    void SetAccelerometer(int32_t instanceId) { accelerometer_ = instanceId; }

    /// Takes one event; false when the app is to end.
    bool OnEvent(const SDL_Event& event);
    /// Steps the game for the frame that starts at `seconds` (monotonic) when its clock
    /// runs; false when it stands.
    bool Step(double seconds);

    const android::PhoneClock& clock() const { return clock_; }
    /// Fingers held down now.
    size_t HeldFingers() const { return fingers_.size(); }

private:
    struct Finger {
        int index = 0;
        Vec2 at;
    };
    void OnFinger(const SDL_TouchFingerEvent& f, Uint32 type);
    void ReleaseFingers();

    Engine& engine_;
    PhoneHooks hooks_;
    android::PhoneClock clock_;
    int32_t accelerometer_ = -1;
    float width_ = 1080, height_ = 1920;
    std::map<SDL_FingerID, Finger> fingers_;
};

/// Acceleration in g pulling the device (held upright: 0, -1, 0) from an SDL
/// accelerometer reading (m/s^2 of the reaction to gravity).
Vec3 AccelerationFromSensor(const float data[3]);

}  // namespace tw

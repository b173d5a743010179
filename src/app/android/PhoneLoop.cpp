/*
 * Turns SDL events into pointer input, acceleration and hook calls, and steps the engine with the
 * time its clock hands out. OnEvent first handles an event by type and only then shows it to the
 * clock, so a finger is judged by the clock's state before that event. The table of held fingers
 * ties SDL's ids to small indices; it fills on a touch, and empties on a lift or when the clock
 * stops.
 */
#include "app/android/PhoneLoop.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/Platform.h"

namespace tw {

// Dividing by g and flipping the sign turns the reaction into the pull: a phone flat on its back
// reads about (0, 0, 9.80665) and gives (0, 0, -1).
Vec3 AccelerationFromSensor(const float data[3]) {
    constexpr float kG = 9.80665f;
    return {-data[0] / kG, -data[1] / kG, -data[2] / kG};
}

void PhoneLoop::SetScreen(int width, int height, float dpi) {
    // An empty size keeps the previous size and mapping.
    if (width <= 0 || height <= 0)
        return;
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    Platform::SetScreen({width_, height_}, dpi);
    engine_.input().SetMapping(ScreenMapping::Fit(width_, height_));
}

bool PhoneLoop::OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return false;
        case SDL_APP_LOWMEMORY:
            spdlog::warn("the system is low on memory");
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreen(event.window.data1, event.window.data2, Platform::Dpi());
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (hooks_.rendererReset)
                hooks_.rendererReset();
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Touches that start while the clock stands are dropped here and never enter the
            // table.
            if (clock_.Running())
                OnFinger(event.tfinger, event.type);
            break;
        case SDL_SENSORUPDATE:
            if (accelerometer_ >= 0 && event.sensor.which == accelerometer_)
                engine_.input().SetAcceleration(AccelerationFromSensor(event.sensor.data));
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_AC_BACK && !event.key.repeat && hooks_.back)
                hooks_.back();
            break;
        default:
            break;
    }
    if (clock_.OnEvent(event) == android::PhoneClock::Change::Stopped)
        ReleaseFingers();
    if (clock_.TakeFocusReturn() && hooks_.focusReturned)
        hooks_.focusReturned();
    return true;
}

void PhoneLoop::OnFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
    Vec2 at{f.x * width_, f.y * height_};
    // A second down for an id already held falls through and is queued as a move.
    if (type == SDL_FINGERDOWN && !fingers_.count(f.fingerId)) {
        // The lowest index no held finger has, as fingers are numbered on a phone.
        int index = 0;
        // With 0 and 1 held and 0 lifted, the next finger gets 0 while the other keeps 1.
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [index](const auto& held) { return held.second.index == index; }))
            ++index;
        fingers_[f.fingerId] = {index, at};
        engine_.input().QueuePointer({PointerAction::Down, index, at});
        return;
    }
    auto it = fingers_.find(f.fingerId);
    if (it == fingers_.end())
        return;  // a finger that went down while the clock stood
    it->second.at = at;
    if (type == SDL_FINGERUP) {
        engine_.input().QueuePointer({PointerAction::Up, it->second.index, at});
        fingers_.erase(it);
    } else {
        engine_.input().QueuePointer({PointerAction::Move, it->second.index, at});
    }
}

void PhoneLoop::ReleaseFingers() {
    for (const auto& [id, finger] : fingers_)
        engine_.input().QueuePointer({PointerAction::Up, finger.index, finger.at});
    // Later events of fingers still on the glass then find no entry and are ignored.
    fingers_.clear();
}

bool PhoneLoop::Step(double seconds) {
    // The clock is told of the frame even when it stands.
    float dt = clock_.Frame(seconds);
    if (!clock_.Running())
        return false;
    engine_.Step(dt);
    return true;
}

}  // namespace tw

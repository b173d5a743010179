#pragma once
// Device input as the game polls it (touches, acceleration, gyroscope), and the
// queue through which the window, a device or a test feeds pointer events.
// Everything enters as queued events and takes effect in the next frame step,
// so a test drives the game exactly the way the window does.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;  ///< screen pixels, origin at the top left, y down
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction { Down, Move, Up };

/// The keys the game asks for (a desktop keyboard, a phone's back key).
enum class KeyCode { None, Backspace, Space, Escape, Return };

struct PointerInput {
    PointerAction action = PointerAction::Down;
    int finger = 0;
    Vec2 screen;  ///< screen pixels
};

/// Maps screen pixels to world units: the reference layout (1080 x 1920 world
/// units, origin at the centre, y up) fitted into the screen.
struct ScreenMapping {
    float screenWidth = 1080, screenHeight = 1920;
    float scale = 1;                 ///< screen pixels per world unit
    float offsetX = 0, offsetY = 0;  ///< screen pixel of world (0, 0) minus centre

    Vec2 ScreenToWorld(Vec2 s) const;
    Vec2 WorldToScreen(Vec2 w) const;
    /// Fits the reference layout: match width when w/h < 0.59, else match height.
    static ScreenMapping Fit(float screenWidth, float screenHeight);
};

class Input {
public:
    // --- feeding (window, device, script runner, tests) ---------------------
    void QueuePointer(PointerInput p) { queued_.push_back(p); }
    void SetAcceleration(Vec3 g) { acceleration_ = g; }
    void SetGyro(Vec3 rate) { gyro_ = rate; }
    /// A key went down (or up); it counts from the next frame step on.
    void QueueKey(KeyCode key, bool down);

    // --- polling (game code) -------------------------------------------------
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    /// Device acceleration in g (at rest, held upright: 0, -1, 0).
    Vec3 acceleration() const { return acceleration_; }
    Vec3 gyroRotationRate() const { return gyro_; }
    bool multiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
    /// Mouse-style state of finger 0.
    bool GetMouseButton() const;
    Vec2 mousePosition() const { return mouse_; }
    /// The key went down since the last frame step / is held.
    bool GetKeyDown(KeyCode key) const { return keyDown_[Index(key)]; }
    bool GetKey(KeyCode key) const { return keyHeld_[Index(key)]; }

    const ScreenMapping& mapping() const { return mapping_; }
    void SetMapping(const ScreenMapping& m) { mapping_ = m; }

    // --- engine side -----------------------------------------------------------
    /// Takes the events queued for this frame and updates the touch table. The
    /// events stay valid until the next call; the two lists trade places, so a
    /// frame with fingers moving allocates nothing.
    const std::vector<PointerInput>& BeginFrame();

private:
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Return) + 1;
    static size_t Index(KeyCode key) {
        auto i = static_cast<size_t>(key);
        return i < kKeys ? i : 0;
    }
    std::vector<PointerInput> queued_;
    std::vector<PointerInput> frame_;  // the events BeginFrame took
    // Fixed tables: a key press allocates nothing.
    std::array<bool, kKeys> keyDown_{}, keyHeld_{}, keyQueuedDown_{}, keyQueuedHeld_{};
    bool keysQueued_ = false;
    std::vector<Touch> touches_;
    Vec3 acceleration_{0, -1, 0};
    Vec3 gyro_{};
    Vec2 mouse_{};
    bool multiTouch_ = true;
    ScreenMapping mapping_;
};

}  // namespace tw

/*
 * Converts between screen pixels and world units, and turns queued pointer and key events into the
 * state the game polls. Events only collect until BeginFrame, which publishes key state, ages the
 * touch table, then applies the pointer events in arrival order. It must run once per frame step,
 * since presses and ended touches last exactly until the next call.
 */
#include "engine/Input.h"

#include <algorithm>

namespace tw {

Vec2 ScreenMapping::ScreenToWorld(Vec2 s) const {
    float cx = screenWidth * 0.5f + offsetX;
    float cy = screenHeight * 0.5f + offsetY;
    return {(s.x - cx) / scale, (cy - s.y) / scale};
}

Vec2 ScreenMapping::WorldToScreen(Vec2 w) const {
    float cx = screenWidth * 0.5f + offsetX;
    float cy = screenHeight * 0.5f + offsetY;
    return {cx + w.x * scale, cy - w.y * scale};
}

ScreenMapping ScreenMapping::Fit(float w, float h) {
    ScreenMapping m;
    m.screenWidth = w;
    m.screenHeight = h;
    // 1080 x 1920 gives 0.5625, so width decides and scale is 1; 1536 x 2048 gives 0.75, so height
    // decides and scale is about 1.07.
    bool matchHeight = h > 0 && w / h >= 0.59f;
    m.scale = matchHeight ? h / 1920.0f : w / 1080.0f;
    // ScreenToWorld divides by scale, so an empty window must not leave it at zero.
    if (m.scale <= 0)
        m.scale = 1;
    return m;
}

bool Input::GetMouseButton() const {
    for (auto& t : touches_) {
        if (t.fingerId == 0 && t.phase != TouchPhase::Ended)
            return true;
    }
    return false;
}

void Input::QueueKey(KeyCode key, bool down) {
    // KeyCode::None and out-of-range keys share slot 0, which is never set.
    size_t i = Index(key);
    if (i == 0)
        return;
    if (!keysQueued_) {
        keyQueuedHeld_ = keyHeld_;
        keysQueued_ = true;
    }
    // A repeated down for a held key is no new press. Down then up within one frame still reports
    // GetKeyDown, though GetKey is already false.
    if (down && !keyQueuedHeld_[i])
        keyQueuedDown_[i] = true;
    keyQueuedHeld_[i] = down;
}

const std::vector<PointerInput>& Input::BeginFrame() {
    keyDown_ = keyQueuedDown_;
    keyQueuedDown_ = {};
    if (keysQueued_)
        keyHeld_ = keyQueuedHeld_;
    keysQueued_ = false;
    // Fingers that ended last frame leave the table; the rest rest until moved.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::vector<PointerInput>& frame = frame_;
    frame.clear();
    // Clearing first keeps old events from returning to the queue.
    frame.swap(queued_);
    if (!multiTouch_) {
        frame.erase(std::remove_if(frame.begin(), frame.end(),
                                   [](const PointerInput& p) { return p.finger != 0; }),
                    frame.end());
    }
    for (auto& p : frame) {
        // Searched afresh for each event, because push_back may invalidate iterators.
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == p.finger; });
        if (p.finger == 0)
            mouse_ = p.screen;
        switch (p.action) {
            case PointerAction::Down:
                if (it == touches_.end()) {
                    touches_.push_back({p.finger, p.screen, {}, TouchPhase::Began});
                } else {
                    it->position = p.screen;
                    it->phase = TouchPhase::Began;
                }
                break;
            case PointerAction::Move:
                if (it != touches_.end()) {
                    it->deltaPosition = p.screen - it->position;
                    it->position = p.screen;
                    // A touch that starts and moves in one frame stays Began, so pollers don't
                    // miss its start.
                    if (it->phase != TouchPhase::Began)
                        it->phase = TouchPhase::Moved;
                }
                break;
            case PointerAction::Up:
                if (it != touches_.end()) {
                    it->deltaPosition = p.screen - it->position;
                    it->position = p.screen;
                    it->phase = TouchPhase::Ended;
                }
                break;
        }
    }
    return frame;
}

}  // namespace tw

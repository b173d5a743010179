/*
 * Gives level screens their reports, box test, reach limits, drags and sprite names. The solved_
 * flag keeps success from being reported twice, while the win marked by MarkWon is what silences
 * the drags. StopDrags marks only the win, so a later Solve still reports. Handles made by Drag
 * are stored in drags_, while all_ holds weak links to the drags that joined through Adopt, those
 * of the level's pieces included.
 */
#include "levels/toolkit/Level.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/DataPath.h"
#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "spine/UIManager.h"

namespace tw {

void Level::Solve(Vec3 at, float delay) {
    if (solved_) {
        return;
    }
    // Set before the report, so a Solve reached again from inside it returns at once.
    solved_ = true;
    MarkWon();
    if (UIManager* ui = UIManager::Instance()) {
        ui->GetImgCorrect(at, delay);
    } else {
        spdlog::warn("{}: solved with no controller to report to", Name());
    }
}

void Level::Miss(Vec3 at) {
    if (solved_) {
        return;  // after success nothing more is reported
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->GetImgWrong(at);
    }
}

bool Level::Within(Vec3 p, Vec3 t, float a, float b) {
    return std::fabs(p.x - t.x) <= a && std::fabs(p.y - t.y) <= b;
}

bool Level::Within(const Element* e, const Element* target, float a, float b) {
    return e && target && Within(e->Position(), target->Position(), a, b);
}

void Level::SnapLocal(Element* e, const Element* target) {
    if (e && target) {
        e->SetLocalPosition(target->LocalPosition());
    }
}

// With size 200 the x centres run from -440 to 440 and the y centres from -485 to 650. A height of
// 1400 gives lo 115 and hi 50, so both become 82.5; without this, std::clamp in KeepInReach would
// get reversed bounds.
std::pair<float, float> Level::CentresInReach(float size, bool vertical) {
    const float lo = (vertical ? kReachBottom : -kReachX) + size / 2;
    const float hi = (vertical ? kReachTop : kReachX) - size / 2;
    if (lo > hi) {
        return {(lo + hi) / 2, (lo + hi) / 2};  // too big: the middle
    }
    return {lo, hi};
}

void Level::KeepInReach(Element* e) {
    Element* const one[] = {e};
    KeepInReach(std::span<Element* const>(one));
}

void Level::KeepInReach(std::span<Element* const> group) {
    // The box around every element of the group.
    float left = 0, right = 0, bottom = 0, top = 0;
    bool any = false;
    for (const Element* e : group) {
        if (!e) {
            continue;
        }
        const Vec2 half = e->Size() * 0.5f;
        const Vec3 at = e->Position();
        left = any ? std::min(left, at.x - half.x) : at.x - half.x;
        right = any ? std::max(right, at.x + half.x) : at.x + half.x;
        bottom = any ? std::min(bottom, at.y - half.y) : at.y - half.y;
        top = any ? std::max(top, at.y + half.y) : at.y + half.y;
        any = true;
    }
    if (!any) {
        return;
    }
    const auto [xLo, xHi] = CentresInReach(right - left, false);
    const auto [yLo, yHi] = CentresInReach(top - bottom, true);
    const float cx = (left + right) / 2, cy = (bottom + top) / 2;
    // A 100 by 100 element at (600, 0) may have its centre at 490 at most on x, so the shift is
    // (-110, 0).
    const Vec3 shift{std::clamp(cx, xLo, xHi) - cx, std::clamp(cy, yLo, yHi) - cy, 0};
    for (Element* e : group) {
        if (!e) {
            continue;
        }
        const Vec3 at = e->Position();
        const Vec3 kept{at.x + shift.x, at.y + shift.y, 0};
        // Elements that need no shift are not written and keep their z; moved ones get z = 0.
        if (!(kept == Vec3{at.x, at.y, 0})) {
            e->SetPosition(kept);
        }
    }
}

Dragger& Level::Drag(Element* e, DragStyle style) {
    // Appending to a deque leaves references to earlier elements valid, so handles returned before
    // stay usable; a growing vector would break them.
    return drags_.emplace_back(this, e, style);
}

void Level::Adopt(std::shared_ptr<Dragger::State> drag) {
    std::erase_if(all_, [](const auto& d) { return d.expired(); });
    all_.push_back(std::move(drag));
}

void Level::StopDrags(Held held) {
    MarkWon();
    for (const auto& weak : all_) {
        if (auto state = weak.lock()) {
            Dragger drag(state);
            if (held == Held::GoHome && drag.held()) {
                drag.ReturnHome();
            }
            drag.SetEnabled(false);
        }
    }
}

double Level::Number() const {
    if (place().number > 0) {
        return place().number;
    }
    const std::string_view type = TypeName();
    const std::string_view prefix = DataPath::UILevel;
    if (type.substr(0, prefix.size()) == prefix) {
        // strtod keeps a fraction and yields 0 when no number follows the prefix.
        return std::strtod(std::string(type.substr(prefix.size())).c_str(), nullptr);
    }
    return 0;
}

SpriteRef Level::LevelSprite(std::string_view name) const {
    return {std::string(DataPath::LevelAtlas) + Tool::PlainNumber(Number()), std::string(name)};
}

void Level::SetLevelSprite(Image* image, std::string_view name, bool nativeSize) const {
    if (!image) {
        return;
    }
    image->SetSprite(LevelSprite(name));
    if (nativeSize) {
        image->SetNativeSize();
    }
}

}  // namespace tw

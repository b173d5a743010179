/*
 * Provides curved moves, curve points and clock texts for the levels. DoBezierMove picks a bend,
 * turns the midpoint of the way about the start and sends the element along a CatmullRom curve
 * through the three points. The time texts share WholeSeconds and TwoDigits. The Besizer functions
 * are plain calculations without stored state, and DoBezierMove uses only MidPoint from them.
 */
#include "levels/toolkit/TweenExt.h"

#include <cmath>
#include <cstdio>

#include "engine/Element.h"
#include "engine/Engine.h"

namespace tw {

namespace {
// Drops sign and fraction, so -75.9 gives 75. NaN, infinity and values from 9e15 up give 0, which
// keeps the cast within int64_t.
int64_t WholeSeconds(double seconds) {
    const double s = std::fabs(seconds);
    return std::isfinite(s) && s < 9e15 ? static_cast<int64_t>(s) : 0;
}
std::string TwoDigits(int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}
}  // namespace

Tween TweenExt::DoDelay(Element* element, float seconds) {
    return Tweens::Delay(element, seconds);
}

// Turns in the x-y plane and keeps the point's z: (1, 0) turned 90 degrees about the origin lands
// on (0, 1).
Vec3 TweenExt::TurnAbout(Vec3 point, Vec3 centre, float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, point.z};
}

// Each gap between points adds `segments` points, beginning after the gap's start, so the first
// input point is left out: 3 points with 10 segments give 20. A single point gives itself.
std::vector<Vec3> TweenExt::CatmullRom(const std::vector<Vec3>& points, int segments) {
    std::vector<Vec3> out;
    if (points.empty()) {
        return out;
    }
    segments = std::max(1, segments);
    auto at = [&](int i) {
        // Clamping repeats the end points where the curve needs a neighbour beyond them.
        return points[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(points.size()) - 1))];
    };
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        for (int k = 1; k <= segments; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(segments);
            const float t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t +
                           (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    if (out.empty()) {
        out.push_back(points.back());
    }
    // Overwrites the computed end so that rounding cannot leave it slightly off.
    out.back() = points.back();
    return out;
}

Tween TweenExt::DoBezierMove(Element* element, Vec3 end, float duration, std::optional<bool> dir,
                             std::optional<float> angle) {
    if (!element) {
        return {};
    }
    Random* random = Engine::Current() ? &Engine::Current()->random() : nullptr;
    // A given angle overrides dir. Otherwise true means a negative angle; without an engine there
    // is no random source, so the bend is a fixed 35 degrees either way.
    if (!angle) {
        const bool left = dir ? *dir : (random ? random->Range(0, 10000) > 5000 : true);
        angle = random ? (left ? random->Range(-60.0f, -10.0f) : random->Range(10.0f, 60.0f))
                       : (left ? -35.0f : 35.0f);
    }
    const Vec3 start = element->Position();
    // From (0, 0) to (200, 0) with -35 degrees, the midpoint (100, 0) turns to about (81.9,
    // -57.4).
    const Vec3 mid = TurnAbout(OrvenaFW::Besizer::MidPoint(start, end), start, *angle);
    return Tweens::Path(element, CatmullRom({start, mid, end}, 10), duration);
}

std::string TweenExt::ToSecond(double seconds) {
    return TwoDigits(WholeSeconds(seconds) % 60);
}

// Minutes are not wrapped into hours: 3675 gives "61:15", where ToHour gives "01:01:15" and
// ToSecond "15".
std::string TweenExt::ToMinute(double seconds) {
    const int64_t s = WholeSeconds(seconds);
    return std::to_string(s / 60) + ":" + TwoDigits(s % 60);
}

std::string TweenExt::ToHour(double seconds) {
    const int64_t s = WholeSeconds(seconds);
    return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

}  // namespace tw

namespace OrvenaFW {

using tw::Vec3;

Vec3 Besizer::MidPoint(Vec3 a, Vec3 b) {
    return (a + b) * 0.5f;
}

Vec3 Besizer::Quadratic(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

Vec3 Besizer::Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

// The distance is not limited to the segment, so one beyond its length passes the end. Coinciding
// points return start, which avoids dividing by zero.
Vec3 Besizer::PointAtDistance(Vec3 start, Vec3 end, float distance) {
    const Vec3 d = end - start;
    const float length = d.Length();
    if (length <= 0) {
        return start;
    }
    return start + d * (distance / length);
}

std::vector<Vec3> Besizer::QuadraticPath(Vec3 p0, Vec3 p1, Vec3 p2) {
    std::vector<Vec3> out;
    // The bound is inclusive, so both p0 and p2 are in the path.
    for (int i = 0; i <= pointCount; ++i) {
        out.push_back(Quadratic(p0, p1, p2, static_cast<float>(i) / pointCount));
    }
    return out;
}

}  // namespace OrvenaFW

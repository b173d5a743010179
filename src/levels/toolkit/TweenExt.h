#pragma once
// Tween extensions shared by screens and levels: a delay bound to an element,
// a curved move, and three ways of writing a number of seconds.
//
// DoDelay(element, s) does nothing for s seconds and then completes; it belongs
// to the element, so stopping the element's tweens cancels it and destroying
// the element drops it.
//
// DoBezierMove(element, end, duration[, dir[, angle]]) moves the element along
// a smooth curve (a Catmull-Rom path through start, a bent midpoint and end,
// ten samples per waypoint) over duration. The midpoint is the point halfway
// to end, turned by `angle` degrees about the start in the screen plane
// (about the z axis), so the curve bows to one side; without an angle it is
// drawn from [-60, -10] when dir is true and [10, 60] otherwise, and without a
// dir that is a coin toss — all from the game's seedable random source.

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace tw {

class Element;

class TweenExt {
public:
    static Tween DoDelay(Element* element, float seconds);
    static Tween DoBezierMove(Element* element, Vec3 end, float duration,
                              std::optional<bool> dir = std::nullopt,
                              std::optional<float> angle = std::nullopt);

    /// |seconds| mod 60, two digits ("07").
    static std::string ToSecond(double seconds);
    /// Whole minutes of |seconds| without leading zeros, ":", seconds in two digits ("2:05").
    static std::string ToMinute(double seconds);
    /// Hours, minutes and seconds of |seconds|, two digits each ("01:02:05").
    static std::string ToHour(double seconds);

    /// The samples of a Catmull-Rom path through the points, `segments` per waypoint
    /// (end points repeated as their own neighbours); the last sample is the last point.
    static std::vector<Vec3> CatmullRom(const std::vector<Vec3>& points, int segments);
    /// `point` turned by `degrees` about `centre` in the x-y plane (z kept).
    static Vec3 TurnAbout(Vec3 point, Vec3 centre, float degrees);
};

}  // namespace tw

namespace OrvenaFW {

/// Bezier helpers for curved paths.
class Besizer {
public:
    /// Sampling points for a quadratic path.
    static constexpr int pointCount = 5;

    static tw::Vec3 MidPoint(tw::Vec3 a, tw::Vec3 b);
    /// B(t) = (1-t)^2 P0 + 2t(1-t) P1 + t^2 P2.
    static tw::Vec3 Quadratic(tw::Vec3 p0, tw::Vec3 p1, tw::Vec3 p2, float t);
    /// B(t) = (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3.
    static tw::Vec3 Cubic(tw::Vec3 p0, tw::Vec3 p1, tw::Vec3 p2, tw::Vec3 p3, float t);
    /// The point `distance` from start towards end (start itself when they coincide).
    static tw::Vec3 PointAtDistance(tw::Vec3 start, tw::Vec3 end, float distance);
    /// pointCount + 1 points of the quadratic path, from p0 to p2.
    static std::vector<tw::Vec3> QuadraticPath(tw::Vec3 p0, tw::Vec3 p1, tw::Vec3 p2);
};

}  // namespace OrvenaFW

// The tween extensions: time formats, the Bezier helpers, the delay that
// belongs to its element and the curved move.

#include <gtest/gtest.h>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "levels/toolkit/TweenExt.h"

namespace tw {
namespace {

TEST(TweenExt, TimeFormats) {
    struct Case {
        double seconds;
        const char *second, *minute, *hour;
    };
    // Fractions are cut off, not rounded, so 59.9 still shows 59, and -125 reads like 125. The
    // minute form has no hour part: 3725 s is 62 * 60 + 5, hence 62:05, while the hour form splits
    // it into 1 h, 2 min and 5 s. Hours widen past two digits, as 100 shows.
    const Case cases[] = {
        {0, "00", "0:00", "00:00:00"},          {7, "07", "0:07", "00:00:07"},
        {59.9, "59", "0:59", "00:00:59"},       {125, "05", "2:05", "00:02:05"},
        {3725, "05", "62:05", "01:02:05"},      {-125, "05", "2:05", "00:02:05"},
        {360000, "00", "6000:00", "100:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TweenExt::ToSecond(c.seconds), c.second) << c.seconds;
        EXPECT_EQ(TweenExt::ToMinute(c.seconds), c.minute) << c.seconds;
        EXPECT_EQ(TweenExt::ToHour(c.seconds), c.hour) << c.seconds;
    }
}

TEST(Besizer, CurvesStartAndEndOnTheirEndPoints) {
    using OrvenaFW::Besizer;
    const Vec3 a{0, 0, 0}, b{100, 200, 0}, c{300, 0, 0}, d{400, 100, 0};
    EXPECT_EQ(Besizer::Quadratic(a, b, c, 0), a);
    EXPECT_EQ(Besizer::Quadratic(a, b, c, 1), c);
    // The weights at one half are 1/4, 1/2, 1/4: x = 50 + 75 = 125, y = 100.
    EXPECT_EQ(Besizer::Quadratic(a, b, c, 0.5f), Vec3(125, 100, 0));
    EXPECT_EQ(Besizer::Cubic(a, b, c, d, 1), d);
    // The weights here are 1/8, 3/8, 3/8, 1/8: x = 37.5 + 112.5 + 50 = 200, y = 75 + 12.5 = 87.5.
    EXPECT_EQ(Besizer::Cubic(a, b, c, d, 0.5f), Vec3(200, 87.5f, 0));
    EXPECT_EQ(Besizer::MidPoint(a, c), Vec3(150, 0, 0));
    EXPECT_EQ(Besizer::PointAtDistance(a, Vec3{0, 10, 0}, 4), Vec3(0, 4, 0));
    EXPECT_EQ(Besizer::QuadraticPath(a, b, c).size(), static_cast<size_t>(Besizer::pointCount + 1));
}

TEST(TweenExt, TheDelayBelongsToItsElement) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    int done = 0;
    TweenExt::DoDelay(e, 0.5f).OnComplete([&] { ++done; });
    TweenExt::DoDelay(e, 0.5f).OnComplete([&] { ++done; });
    // Ten steps are about 0.17 s, so both half-second delays are still pending when they are
    // killed.
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
    Tweens::Kill(e);  // stopping the element's tweens cancels both
    // Another full second passes the point where either delay would have fired.
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(done, 0);
}

TEST(TweenExt, TheCurvedMoveBowsToOneSideAndEndsAtItsEnd) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("e");
    TweenExt::DoBezierMove(e, {400, 0, 0}, 1.0f, true, -30.0f);
    // The end point has y = 0 again, so the bow can only be seen by sampling during the move.
    float lowest = 0;
    // 70 steps are about 1.17 s, enough for the one-second move to finish.
    for (int i = 0; i < 70; ++i) {
        engine.Step(1.0f / 60);
        lowest = std::min(lowest, e->Position().y);
    }
    EXPECT_LT(lowest, -20) << "turned clockwise, the curve bows below the straight line";
    EXPECT_NEAR(e->Position().x, 400, 1e-3);
    EXPECT_NEAR(e->Position().y, 0, 1e-3);
}

}  // namespace
}  // namespace tw

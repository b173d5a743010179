/*
 * Checks the easing function that maps progress from 0 to 1 onto an eased value. The tests call
 * Evaluate directly, without an engine: first the ends and out-of-range input for the whole list
 * of eases, then known points on the curves, then the symmetry within each family and the steady
 * rise of the curves that should not turn back. Exact comparison is used at the ends and a small
 * tolerance in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Ease.h"

namespace tw {
namespace {

// Filled in by hand: a new ease is covered by the end and clamping tests once it is added here.
const std::vector<Ease> kAllEases = {
    Ease::Linear,     Ease::InSine,       Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InBack,       Ease::OutBack,    Ease::InOutBack, Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce,
};

// Exact equality matters because the plain formulas can miss the ends: 2^(10t - 10) for InExpo
// gives about 0.001 at t = 0.
TEST(Ease, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAllEases) {
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
    }
}

TEST(Ease, ProgressOutsideTheRangeIsClampedToTheEnds) {
    for (Ease e : kAllEases) {
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << static_cast<int>(e);
        // NaN compares false with everything, so clamping by comparison alone may let it through;
        // the expected result is 0.
        EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f) << static_cast<int>(e);
    }
}

// Reference points worked out by hand from the textbook formulas.
TEST(Ease, MatchesTheStandardCurvesAtReferencePoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Most InOut rows are half the In value at double the time: InBounce at 0.5 is 0.234375, so
    // InOutBounce at 0.25 is 0.1171875. InOutBack and InOutElastic do not follow this, so their
    // values cannot be derived that way.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

// Out(t) must equal 1 - In(1 - t). For the quad pair at t = 0.25 that is 1 - 0.75 * 0.75 = 0.4375.
// InOut must mirror itself about the middle in the same way.
TEST(Ease, OutIsInPlayedBackwardsAndInOutIsSymmetric) {
    struct Family {
        Ease in, out, inOut;
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Family& f : families) {
        // Ten samples from 0.05 to 0.95, which leave out the ends.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f)
                << static_cast<int>(f.out) << " at " << t;
            EXPECT_NEAR(Evaluate(f.inOut, t), 1.0f - Evaluate(f.inOut, 1.0f - t), 1e-5f)
                << static_cast<int>(f.inOut) << " at " << t;
        }
    }
}

// Back, elastic and bounce are left out because those curves overshoot or turn back by design.
TEST(Ease, PolynomialSineAndExpoEasesNeverGoBackwards) {
    const Ease monotone[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                             Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                             Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
                             Ease::InOutQuart, Ease::InExpo,     Ease::OutExpo,   Ease::InOutExpo};
    for (Ease e : monotone) {
        float last = 0;
        for (int i = 1; i <= 200; ++i) {
            float v = Evaluate(e, static_cast<float>(i) / 200.0f);
            // Equal neighbours are allowed, since flat stretches may round to the same float.
            EXPECT_GE(v, last) << static_cast<int>(e) << " at step " << i;
            last = v;
        }
    }
}

TEST(Ease, TheDefaultEaseSlowsDownTowardsTheEnd) {
    // First half covers more ground than the second.
    EXPECT_GT(Evaluate(kDefaultEase, 0.5f), 0.5f);
    // Pins the exact choice, as the check above would also accept other Out curves.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace tw

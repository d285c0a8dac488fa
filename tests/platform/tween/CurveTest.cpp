/*
 * Checks curves and gradients both as functions and as serialised data. Curves interpolate between
 * keys with Hermite segments and hold their end values outside the keys; gradients evaluate colour
 * and alpha from separate key lists. The last test loads both through a reflected struct, writes
 * them out, reads them again, and confirms that a failed load changes nothing.
 */
#include "platform/tween/Curve.h"

#include <gtest/gtest.h>

#include "platform/engine/Serialization.h"
#include "platform/tween/Gradient.h"

using namespace Platform;

namespace {

// Gives the serialiser a type with one field of each kind. The strings passed in Reflect are the
// JSON keys, and the curve's initial value is what the failed load must leave behind.
struct Look {
    Curve fadeInCurve = Curve::Linear(0, 0, 1, 1);
    Gradient colorGradient;
    template <class V> void Reflect(V& v) {
        v("fadeInCurve", fadeInCurve);
        v("colorGradient", colorGradient);
    }
};

TEST(Curve, EvaluatesHermiteSegmentsAndHoldsItsEnds) {
    Curve line = Curve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 4);
    Curve smooth = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // 3t² - 2t³ at t = 0.25 is 0.1875 - 0.03125 = 0.15625, clearly below the linear 0.25.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 3 * 0.0625 - 2 * 0.015625, 1e-6); // smoothstep
    EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.3f), 0);
    Curve shuffled{{CurveKey{1, 1, 1, 1}, CurveKey{0, 0, 1, 1}}};
    EXPECT_FLOAT_EQ(shuffled.Evaluate(0.5f), 0.5f) << "keys out of order read as sorted";
    // The new key at time 1 falls between those at 0 and 2, so it is inserted at index 1. A curve
    // passes through its keys whatever their tangents, hence the exact 7 below.
    EXPECT_EQ(line.AddKey({1, 7, 0, 0}), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 7);
}

TEST(Gradient, BlendsAndStepsColourAndAlphaSeparately) {
    Gradient g = Gradient::TwoColors(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
    Color mid = g.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.75f);
    EXPECT_FLOAT_EQ(mid.b, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 0.75f);
    EXPECT_EQ(g.Evaluate(5), Color(0, 0, 1, 0)) << "clamped to the end";
    g.mode = GradientMode::Fixed;
    // Fixed mode does not blend: between two keys it takes the later one, so 0.25 already shows
    // the end colour and its alpha of 0.
    EXPECT_EQ(g.Evaluate(0.25f), Color(0, 0, 1, 0));
    EXPECT_EQ(Gradient{}.Evaluate(0.5f), Color::White());
}

TEST(Curve, CurvesAndGradientsAreDataFields) {
    Look look;
    std::string error;
    ASSERT_TRUE(
        FromJsonString(R"({"fadeInCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
        "colorGradient": {"colorKeys": [{"color": [0, 1, 0, 1], "time": 0}, {"color": [1, 1, 1, 1], "time": 1}],
                          "alphaKeys": [{"alpha": 1, "time": 0}], "mode": "Fixed"}})",
                       look, error))
        << error;
    EXPECT_FLOAT_EQ(look.fadeInCurve.Evaluate(0), 1);
    EXPECT_EQ(look.colorGradient.mode, GradientMode::Fixed);
    EXPECT_EQ(look.colorGradient.Evaluate(0), Color(0, 1, 0, 1));
    std::string written = ToJsonString(look);
    Look again;
    ASSERT_TRUE(FromJsonString(written, again, error)) << error;
    // The text may differ from the input, so the round trip is judged by comparing the loaded
    // values.
    EXPECT_EQ(again.fadeInCurve, look.fadeInCurve);
    EXPECT_EQ(again.colorGradient, look.colorGradient);

    Look bad;
    EXPECT_FALSE(FromJsonString(R"({"fadeInCurve": {"keys": [{"time": "soon"}]}})", bad, error));
    // The error names the exact place of the bad value, down to the key's index in the array.
    EXPECT_NE(error.find("/fadeInCurve/keys/0/time"), std::string::npos) << error;
    EXPECT_EQ(bad.fadeInCurve, Curve::Linear(0, 0, 1, 1)) << "nothing half loaded";
}

} // namespace

#include <gtest/gtest.h>

#include "../TestEngine.h"

namespace {

using enginetest::EngineFixture;

class MeasuredFrameTest : public testing::Test, public EngineFixture {};

// A measured frame is the window's and the browser's: a stall slows the game for a moment,
// it never plays seconds of the match in one step. The fixed step of a headless run is not bound
// by it.
TEST_F(MeasuredFrameTest, AStallIsPlayedAsOneShortStep) {
    Load([](engine::Scene&) {});
    struct Case {
        double real;
        float played;
    };
    const Case cases[] = {{1.0 / 60.0, 1.0f / 60.0f},
                          {engine::Time::kMaxMeasuredStep, engine::Time::kMaxMeasuredStep},
                          {3.2, engine::Time::kMaxMeasuredStep},
                          {-1.0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.real);
        const double before = engine::Time::time;
        engine.MeasuredFrame(c.real);
        EXPECT_FLOAT_EQ(engine::Time::deltaTime, c.played);
        EXPECT_NEAR(engine::Time::time - before, c.played, 1e-6);
    }
    engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime, 0.25f) << "a fixed step keeps its own bound";
}

}  // namespace

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/TestEngine.h"
#include "src/flow/ScreenFlow.h"

namespace {

using flow::Finish;
using flow::Screen;

struct Case {
    Screen from;
    Finish how;
    std::optional<Screen> to;  // nothing: no way out
};

// Every (screen, finish) pair, so that a new screen or finish shows up here as a missing row.
constexpr Case kCases[] = {
    {Screen::welcome, Finish::startMatch, Screen::play},
    {Screen::welcome, Finish::again, Screen::welcome},
    {Screen::welcome, Finish::back, std::nullopt},
    {Screen::play, Finish::startMatch, std::nullopt},
    {Screen::play, Finish::again, Screen::play},
    {Screen::play, Finish::back, Screen::welcome},
};

TEST(ScreenFlowTable, EachScreenAndFinishLeadsWhereItShould) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(flow::NameOf(c.from)) + " finishing " +
                     std::to_string(static_cast<int>(c.how)));
        EXPECT_EQ(flow::Next(c.from, c.how), c.to);
    }
    EXPECT_EQ(flow::ScreenNamed("Welcome"), Screen::welcome);
    EXPECT_EQ(flow::ScreenNamed("Play"), Screen::play);
    EXPECT_EQ(flow::ScreenNamed("play"), std::nullopt);
}

// The screens' names with empty scenes, plus one scene that is no screen, in the game's build
// order.
class ScreenFlowTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    ScreenFlowTest() {
        engine::SceneManager::Register(flow::kWelcomeName, [](engine::Scene&) {});
        engine::SceneManager::Register(flow::kPlayName, [](engine::Scene&) {});
        engine::SceneManager::Register("Demo", [](engine::Scene&) {});
    }
    std::string Active() const { return engine::SceneManager::GetActiveScene()->name(); }
    // Starts in `scene`, asks, ends the frame: the scene active after it.
    template <typename Ask>
    std::string After(const char* scene, Ask ask) {
        engine::SceneManager::LoadSceneNow(scene);
        ask();
        Frames(1);
        return Active();
    }
};

TEST_F(ScreenFlowTest, FinishingLoadsTheNextScreenAtTheEndOfTheFrame) {
    engine::SceneManager::LoadSceneNow(flow::kWelcomeName);
    EXPECT_TRUE(flow::Finished(Finish::startMatch));
    EXPECT_EQ(Active(), "Welcome");  // deferred, as any scene load during a frame
    Frames(1);
    EXPECT_EQ(Active(), "Play");
    EXPECT_EQ(After(flow::kPlayName, [] { flow::Finished(Finish::back); }), "Welcome");
    EXPECT_EQ(After(flow::kPlayName, [] { flow::Finished(Finish::again); }), "Play");
    // By name or build index: read as the finish that leads there.
    EXPECT_EQ(After(flow::kPlayName, [] { flow::GoTo(0); }), "Welcome");
    EXPECT_EQ(After(flow::kWelcomeName, [] { flow::GoTo("Play"); }), "Play");
    EXPECT_EQ(After(flow::kPlayName, [] { flow::GoTo("Play"); }), "Play");
}

TEST_F(ScreenFlowTest, AnUnknownWayIsRefusedWithALogLineAndChangesNothing) {
    struct Refused {
        const char* scene;
        bool (*ask)();
        const char* line;
    };
    const Refused cases[] = {
        {flow::kWelcomeName, [] { return flow::Finished(Finish::back); },
         "Welcome has no way out on back"},
        {flow::kPlayName, [] { return flow::Finished(Finish::startMatch); },
         "Play has no way out on startMatch"},
        {"Demo", [] { return flow::Finished(Finish::again); }, "no screen is active"},
        {flow::kPlayName, [] { return flow::GoTo("Nowhere"); }, "unknown screen Nowhere"},
        {flow::kPlayName, [] { return flow::GoTo("Demo"); }, "unknown screen Demo"},
        {flow::kPlayName, [] { return flow::GoTo(7); }, "unknown screen index 7"},
        {flow::kPlayName, [] { return flow::GoTo(-1); }, "unknown screen index -1"},
        {"Demo", [] { return flow::GoTo(1); }, "no screen is active"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.line);
        engine::Log::Clear();
        engine::SceneManager::LoadSceneNow(c.scene);
        EXPECT_FALSE(c.ask());
        EXPECT_FALSE(engine::SceneManager::loadPending());
        Frames(1);
        EXPECT_EQ(Active(), c.scene);
        EXPECT_TRUE(engine::Log::Contains(std::string("screen change refused: ") + c.line));
    }
    // With no scene at all, too.
    engine::SceneManager::UnloadActive();
    EXPECT_FALSE(flow::Finished(Finish::again));
    EXPECT_FALSE(flow::GoTo(0));
}

}  // namespace

/*
 * Steps an engine on a headless platform and checks on which frame scripted input and dialog
 * answers reach game code. Each test builds its own platform, then an engine on it, and loads an
 * empty scene. Script times are in seconds, which the fixed step turns into frame numbers.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../TestEngine.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

class HeadlessPlatformTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    InputScript Script(std::string_view text) {
        InputScriptResult r = ParseInputScript(text);
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void. A
        // script that fails to parse marks the test failed and carries on as an empty one.
        EXPECT_TRUE(r.script) << r.error;
        return r.script ? *r.script : InputScript{};
    }
};

TEST_F(HeadlessPlatformTest, ScriptEventsArriveOnTheirFrame) {
    headless::HeadlessPlatform ownPlatform(
        Script("0.5 pointer down 10 20\n"
               "0.5 key down R\n"
               "0.6 pointer up 30 40\n"
               "0.6 pointer down 5 5 2\n"));
    Engine ownEngine(ownPlatform);
    Load([](Scene&) {});
    std::optional<std::uint64_t> downFrame, upFrame, keyFrame;
    for (int i = 0; i < 40; ++i) {
        ownEngine.Frame(Time::kDefaultStep);
        if (Input::GetMouseButtonDown(0)) downFrame = Time::frameCount;
        if (Input::GetMouseButtonUp(0)) upFrame = Time::frameCount;
        if (Input::GetKeyDown(KeyCode::R)) keyFrame = Time::frameCount;
    }
    // At 60 steps a second, 0.5 s is frame 30 and 0.6 s is frame 36. Pointer 2 goes down on frame
    // 36, so 30 here also shows that it did not count as mouse button 0.
    EXPECT_EQ(downFrame, 30u);
    EXPECT_EQ(keyFrame, 30u);
    EXPECT_EQ(upFrame, 36u);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(30, 40, 0));
    ASSERT_EQ(Input::touchCount(), 1);  // pointer 2 is a touch, still held
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(HeadlessPlatformTest, DialogAnswerArrivesOnALaterFrame) {
    headless::HeadlessPlatform ownPlatform(Script("0.1 dialog no\n"));
    Engine ownEngine(ownPlatform);
    Load([](Scene&) {});
    std::optional<bool> answer;
    NativeDialog::Current().ShowSelectDialog("t", "m", "yes", "no",
                                             [&](bool yes) { answer = yes; });
    // Asks whether an answer exists, not what it is; the last check compares with false, which an
    // empty optional does not equal.
    EXPECT_FALSE(answer) << "never inside the call that asked";
    for (int i = 0; i < 6; ++i)
        ownEngine.Frame(Time::kDefaultStep);
    EXPECT_FALSE(answer) << "given on frame 6, delivered on frame 7";
    ownEngine.Frame(Time::kDefaultStep);
    EXPECT_EQ(answer, false);
}

TEST_F(HeadlessPlatformTest, StandingAnswerAndEarlyAnswers) {
    headless::HeadlessPlatform ownPlatform;
    Engine ownEngine(ownPlatform);
    Load([](Scene&) {});
    ownPlatform.dialog().Answer(true);  // given before any question: kept for the next one
    std::vector<bool> answers;
    NativeDialog::Current().ShowSelectDialog("a", "", "y", "n",
                                             [&](bool y) { answers.push_back(y); });
    // Set after the first question, which takes the kept true; the second finds none left and gets
    // false. One frame delivers both, in the order asked.
    ownPlatform.dialog().SetStandingAnswer(false);
    NativeDialog::Current().ShowSubmitDialog("b", "", "ok", [&](bool y) { answers.push_back(y); });
    ownEngine.Frame(Time::kDefaultStep);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(ownPlatform.dialog().openQuestions(), 0u);
}

}  // namespace

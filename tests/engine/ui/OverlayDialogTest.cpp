/*
 * Checks a yes/no question that is laid over whichever scene is active. Both tests load a small
 * scene with just an event system, ask through ShowSelectDialog and look up the answer buttons by
 * object name in the active scene. The callback fills an optional, so "not answered yet" stays
 * distinct from "no". The dialog belongs to the fixture and outlives a scene change, but it needs
 * Tick to put an open question into the new scene.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OverlayDialog.h"

using namespace engine;

namespace {

class OverlayDialogTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    // Objects marked for destruction are skipped because they may still be listed; null means no
    // live match, or a match without a Button.
    Button* Find(const char* name) {
        for (const auto& o : SceneManager::GetActiveScene()->objects()) {
            if (o->name == name && !o->destroyRequested()) return o->GetComponent<Button>();
        }
        return nullptr;
    }
    OverlayDialog dialog;
};

TEST_F(OverlayDialogTest, AnswersThroughItsButtonsAndSurvivesASceneChange) {
    SceneManager::Register(
        "A", [](Scene& s) { s.CreateObject("EventSystem").AddComponent<EventSystem>(); });
    SceneManager::Register(
        "B", [](Scene& s) { s.CreateObject("EventSystem").AddComponent<EventSystem>(); });
    SceneManager::LoadSceneNow("A");
    std::optional<bool> answer;
    dialog.ShowSelectDialog("", "有建议需要反馈吗？", "确定", "取消",
                            [&](bool yes) { answer = yes; });
    ASSERT_NE(Find("No"), nullptr);
    EXPECT_FALSE(answer) << "never inside the call that asked";

    SceneManager::LoadScene("B");
    Frames(1);
    EXPECT_EQ(Find("No"), nullptr) << "gone with the old scene";
    dialog.Tick();
    ASSERT_NE(Find("No"), nullptr) << "asked again in the new scene";
    // Fires the event directly, bypassing the pointer handlers, so this answer need not wait for
    // the grace.
    Find("No")->onClick.Invoke();
    EXPECT_EQ(answer, false);
    EXPECT_EQ(dialog.openQuestions(), 0u);
    Frames(1);
    EXPECT_EQ(Find("No"), nullptr);
}

// A tap meant for what was under the question lands on it as it appears: its buttons wait out
// a grace of real time, and a press made before then does not answer when released later.
TEST_F(OverlayDialogTest, ButtonsTakeInputOnlyAfterTheGrace) {
    SceneManager::Register(
        "A", [](Scene& s) { s.CreateObject("EventSystem").AddComponent<EventSystem>(); });
    SceneManager::LoadSceneNow("A");
    std::optional<bool> answer;
    dialog.ShowSelectDialog("", "?", "yes", "no", [&](bool yes) { answer = yes; });
    auto tap = [](Button& b) {
        const PointerEventData data;
        b.OnPointerDown(data);
        b.OnPointerUp(data);
        b.OnPointerClick(data);
    };
    auto frames = [this](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            dialog.Tick();
        }
    };
    ASSERT_NE(Find("No"), nullptr);
    EXPECT_FALSE(dialog.takesInput());
    tap(*Find("No"));
    ASSERT_FALSE(answer.has_value()) << "answered by a tap during the grace";
    tap(*Find("Yes"));
    frames(20);  // a third of a second: a press begins
    Find("No")->OnPointerDown({});
    EXPECT_FALSE(answer.has_value());
    // Now 32 frames in, just over half a second: the buttons take input, yet the press from frame
    // 20 must still not answer.
    frames(12);
    EXPECT_TRUE(dialog.takesInput());
    EXPECT_TRUE(Find("No")->interactable);
    Find("No")->OnPointerUp({});
    Find("No")->OnPointerClick({});
    ASSERT_FALSE(answer.has_value()) << "pressed during the grace";
    tap(*Find("Yes"));
    EXPECT_EQ(answer, true);
}

}  // namespace

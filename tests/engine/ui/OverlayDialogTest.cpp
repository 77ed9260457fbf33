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
    Find("No")->onClick.Invoke();
    EXPECT_EQ(answer, false);
    EXPECT_EQ(dialog.openQuestions(), 0u);
    Frames(1);
    EXPECT_EQ(Find("No"), nullptr);
}

}  // namespace

#include "../GameFixture.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/data/Texts.h"
#include "src/frontend/LanguageSwitch.h"
#include "src/hud/PauseMenu.h"

namespace {

using gametest::PlayFixture;

class LanguageSwitchTest : public PlayFixture {
protected:
    static engine::GameObject& Object(const char* name) {
        engine::GameObject* o = engine::SceneManager::GetActiveScene()->Find(name, true);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    // The words a widget shows: its own text, or its label's.
    static std::string Words(const char* name) {
        engine::GameObject& o = Object(name);
        if (const auto* text = o.GetComponent<engine::Text>()) return text->text;
        engine::Transform* label = o.transform().Find("Label");
        if (!label) label = o.transform().Find("Text");
        const auto* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no text)";
    }
    static void Press(const char* name) {
        Object(name).GetComponent<engine::Button>()->onClick.Invoke();
    }
};

// The switch changes every word of the screen that is up at once, before another frame, and
// the choice is kept for the next start.
TEST_F(LanguageSwitchTest, WelcomeScreenSwitchesAtOnceAndKeepsTheChoice) {
    Welcome();
    EXPECT_EQ(Words("RelaxingButton"), "休闲模式");
    EXPECT_EQ(Words("BuyButton"), "购买");
    const std::string level = Words("Level");
    Press("LanguageButton");
    EXPECT_EQ(Words("RelaxingButton"), "Relaxing");
    EXPECT_EQ(Words("BattleButton"), "Battle");
    EXPECT_EQ(Words("BuyButton"), "Buy");  // the shop, hidden, as well
    EXPECT_EQ(Words("CloseButton"), "Close");
    EXPECT_EQ(Words("Level"), level);
    EXPECT_EQ(prefs.GetString(Texts::kPrefsKey), "en");
    Press("LanguageButton");
    EXPECT_EQ(Words("RelaxingButton"), "休闲模式");
    EXPECT_EQ(prefs.GetString(Texts::kPrefsKey), "zh");
}

// In the pause menu during the countdown: the frozen screen under it changes too.
TEST_F(LanguageSwitchTest, PauseMenuSwitchesTheFrozenMatchAtOnce) {
    GameData::itemCount = 4;
    GameData::aiCount = 2;
    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    Frames(2);
    EXPECT_EQ(Words("Countdown"), "准备");
    PauseMenu& menu = *Object("PauseCanvas").GetComponent<PauseMenu>();
    menu.Pause();
    Frames(1);
    ASSERT_TRUE(menu.paused());
    Press("LanguageButton");
    engine::Transform* title = Object("PausePanel").transform().Find("Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->gameObject().GetComponent<engine::Text>()->text, "Paused");
    EXPECT_EQ(Words("ResumeButton"), "Continue");
    EXPECT_EQ(Words("BackButton"), "Back to home");
    EXPECT_EQ(Words("Countdown"), "Ready");
    EXPECT_EQ(Words("RestartButton"), "Play again");  // the results, not up yet
    EXPECT_EQ(Words("ReturnButton"), "Back");
    EXPECT_EQ(prefs.GetString(Texts::kPrefsKey), "en");
    Frames(3);
    EXPECT_TRUE(menu.paused());
    menu.Resume();
    // The numbers and "Go!" follow as before, and a switch then leaves a number alone.
    for (int i = 0; i < 90; ++i)
        Frames(1);
    const std::string number = Words("Countdown");
    EXPECT_TRUE(number == "3" || number == "2") << number;
    LanguageSwitch::Toggle();
    EXPECT_EQ(Words("Countdown"), number);
}

}  // namespace

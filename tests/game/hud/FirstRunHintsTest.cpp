#include "../GameFixture.h"
#include "../KeyTaps.h"

#include "engine/platform/SoundRecorder.h"
#include "engine/ui/Button.h"
#include "src/hud/FirstRunHints.h"
#include "src/hud/SkillBar.h"
#include "src/hud/UIManager.h"
#include "src/sound/GameSound.h"

namespace {

using gametest::PlayFixture;

class FirstRunHintsTest : public gametest::ListeningFixture {
protected:
    MapManager& PlayMode(GameMode mode) {
        GameData::gameMode = mode;
        return Play(0, 0);
    }
    static FirstRunHints& Hints() {
        return *engine::SceneManager::GetActiveScene()
                    ->Find("Canvas")
                    ->GetComponent<FirstRunHints>();
    }
    static SkillBar& Bar() {
        return *engine::SceneManager::GetActiveScene()->Find("Canvas")->GetComponent<SkillBar>();
    }
    // The hint on screen after up to `seconds` of play.
    TextId HintWithin(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && Hints().showing() == TextId::count;
             ++i)
            Frames(1);
        return Hints().showing();
    }
    int Seen() { return prefs.GetInt(FirstRunHints::kPrefsKey, 0); }
    int Heard(Sfx effect) const { return sound.Count(GameSound::Name(effect)); }

    gametest::KeyTaps keys;
};

// Each mode's first match shows its hints; the mode counts as seen once that match is left, and
// its next match shows none, while the other mode's first still does. 0 shows them again.
TEST_F(FirstRunHintsTest, ShowOncePerModeAndAreKept) {
    PlayMode(GameMode::battle);
    EXPECT_EQ(HintWithin(2), TextId::hintSteerKeys);
    EXPECT_EQ(Seen(), 0) << "nothing is written during play";
    Welcome();
    EXPECT_EQ(Seen(), FirstRunHints::kBattleSeen);

    PlayMode(GameMode::battle);
    EXPECT_EQ(HintWithin(10), TextId::count);
    PlayMode(GameMode::relaxing);
    EXPECT_EQ(HintWithin(2), TextId::hintSteerKeys);
    Welcome();
    EXPECT_EQ(Seen(), FirstRunHints::kBattleSeen | FirstRunHints::kRelaxingSeen);

    // The welcome screen's "?".
    engine::GameObject* again = engine::SceneManager::GetActiveScene()->Find("HintsButton");
    ASSERT_TRUE(again);
    again->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Seen(), 0);
    PlayMode(GameMode::relaxing);
    EXPECT_EQ(HintWithin(2), TextId::hintSteerKeys);
}

// A hint goes when the player does what it asks (after a short least time), when tapped, or
// after a while; the battle mode's sequence ends with its skills.
TEST_F(FirstRunHintsTest, GoWhenDoneTappedOrAfterAWhile) {
    PlayMode(GameMode::battle);
    Body& me = StillPlayer();
    ASSERT_EQ(HintWithin(2), TextId::hintSteerKeys);
    Frames(60);
    EXPECT_EQ(Hints().showing(), TextId::hintSteerKeys) << "standing still does not steer";
    JoystickMove::joystickData = JoystickData(0, 0, 200, 1);
    Frames(20);
    EXPECT_EQ(Hints().showing(), TextId::count);
    EXPECT_EQ(HintWithin(2), TextId::hintFollow);
    engine::SceneManager::GetActiveScene()
        ->Find("FirstRunHint")
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(HintWithin(2), TextId::hintRing);
    Frames(static_cast<int>(Hints().maxShown * 60) + 2);
    EXPECT_EQ(HintWithin(2), TextId::hintSkillBigger);
    Frames(80);
    me.ScaleCircle();
    Frames(1);
    EXPECT_EQ(HintWithin(2), TextId::hintSkillSpeed);
}

// A press on a skill that cannot start now buzzes and shakes its button; one that starts is
// heard as a skill, with no refusal.
TEST_F(FirstRunHintsTest, ABlockedSkillPressGivesTheRefusalCue) {
    PlayMode(GameMode::battle);
    StillPlayer();
    SkillBar& bar = Bar();
    bar.Press(1);  // speed
    Frames(1);
    EXPECT_EQ(Heard(Sfx::skill), 1);
    EXPECT_EQ(Heard(Sfx::refuse), 0);
    EXPECT_EQ(bar.refusals(), 0);
    EXPECT_FALSE(bar.shaking(1));
    EXPECT_FALSE(SkillBar::Ready());
    bar.Press(0);  // grow, while speed runs
    EXPECT_EQ(Heard(Sfx::refuse), 1);
    EXPECT_EQ(Heard(Sfx::skill), 1);
    EXPECT_EQ(bar.refusals(), 1);
    EXPECT_TRUE(bar.shaking(0));
    Frames(30);
    EXPECT_FALSE(bar.shaking(0));
}

// 1, 2 and 3 press the battle mode's three shown buttons; in the relaxing mode, which shows none,
// they press nothing.
TEST_F(FirstRunHintsTest, NumberKeysPressTheShownSkills) {
    const struct {
        engine::KeyCode key;
        SkillState skill;
    } cases[] = {{engine::KeyCode::Digit1, SkillState::toBigger},
                 {engine::KeyCode::Digit2, SkillState::speedUp},
                 {engine::KeyCode::Digit3, SkillState::changeGroupStyle}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        PlayMode(GameMode::battle);
        Body& me = StillPlayer();
        keys.Tap(c.key);
        EXPECT_EQ(me.skillState, c.skill);
        PlayMode(GameMode::relaxing);
        Body& relaxed = StillPlayer();
        keys.Tap(c.key);
        EXPECT_EQ(relaxed.skillState, SkillState::none);
    }
}

}  // namespace

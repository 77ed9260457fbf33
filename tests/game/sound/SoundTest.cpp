#include "../GameFixture.h"
#include "../KeyTaps.h"

#include "engine/platform/SoundRecorder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/hud/UIManager.h"
#include "src/match/BodyAIManager.h"
#include "src/sound/GameSound.h"
#include "src/sound/SoundSwitch.h"

namespace {

using gametest::PlayFixture;

class SoundTest : public gametest::ListeningFixture {
protected:
    int Heard(Sfx effect) const { return sound.Count(GameSound::Name(effect)); }
    void FreeItemAt(MapManager& map, glm::vec2 at) {
        map.CreateRandomItem();
        Place(*map.itemList.back(), at);
    }
    const engine::Image& WelcomeSoundIcon() const {
        engine::GameObject* button = engine::SceneManager::GetActiveScene()->Find("SoundButton");
        return *button->GetComponent<engine::Image>();
    }

    gametest::KeyTaps keys;
};

TEST_F(SoundTest, TheCountdownBeepsTwiceThenGoAndTheMusicPlays) {
    GameData::itemCount = 0;
    GameData::aiCount = 0;
    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    Frames(180);  // "3" and "2" have shown; "Go!" comes on frame 181
    EXPECT_EQ(Heard(Sfx::countdown), 2);
    EXPECT_EQ(Heard(Sfx::go), 0);
    Frames(1);
    EXPECT_EQ(Heard(Sfx::go), 1);
    EXPECT_EQ(Heard(Sfx::countdown), 2) << "the last number gives way to Go! in silence";
    EXPECT_EQ(sound.music(), GameSound::kMusic);
}

TEST_F(SoundTest, ThePlayersCapturesHitsAndSkillsAndEveryDeathAreHeard) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    Place(me, {0, 0});
    FreeItemAt(map, {0.5f, 0});
    Frames(1);
    ASSERT_EQ(me.ItemList.size(), 1u);
    EXPECT_EQ(Heard(Sfx::capture), 1);

    Body& rival = StillRival(map, {30, 20});
    Frames(10);  // past the moment in which a second capture would not be heard anyway
    FreeItemAt(map, {30.5f, 20});
    Frames(1);
    ASSERT_EQ(rival.ItemList.size(), 1u);
    EXPECT_EQ(Heard(Sfx::capture), 1) << "a rival's capture is not the player's to hear";

    // A second of contact: damage every frame, a knock about three times a second.
    rival.damage = 1.0f;
    Place(rival, {1.0f, 0});
    Frames(60);
    EXPECT_LT(me.bodyCurrentHealth, me.bodyOriginalHealth);
    EXPECT_GE(Heard(Sfx::hit), 3);
    EXPECT_LE(Heard(Sfx::hit), 4);

    // What the rules did is heard once the frame's updates are over.
    UIManager& hud = *UIManager::instance;
    hud.SpeedUp();
    hud.ToBigger();  // recharging: no skill starts, nothing sounds
    Frames(1);
    EXPECT_EQ(Heard(Sfx::skill), 1);

    rival.ChangeHealth(-1000.0f);
    Frames(1);
    EXPECT_EQ(Heard(Sfx::death), 1);
    EXPECT_EQ(Heard(Sfx::end), 0);
    me.ChangeHealth(-1000.0f);
    hud.ShowGameoverPanel();  // the clock's last run may end it again
    Frames(1);
    EXPECT_EQ(Heard(Sfx::end), 1);
    EXPECT_EQ(Heard(Sfx::death), 1) << "the player's end sounds as its own";
    EXPECT_EQ(Heard(Sfx::defeat), 1);
    Frames(30);
    EXPECT_EQ(Heard(Sfx::defeat), 1) << "once";
    EXPECT_EQ(Heard(Sfx::reward), 0) << "a defeated player is paid nothing";
}

// A follower taken from a rival's swarm sounds apart from a free creature's capture; a rival's
// steal from the player is not the player's gain.
TEST_F(SoundTest, AStealIsHeardApartFromACapture) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    Place(me, {0, 0});
    Body& rival = StillRival(map, {30, 20});
    map.CreateRandomItem();
    Item& item = *map.itemList.back();
    Place(item, {30.5f, 20});
    Frames(1);
    ASSERT_EQ(rival.ItemList.size(), 1u);
    item.SetProtectState(false);
    Frames(10);
    Place(item, {0.5f, 0});
    Frames(1);
    ASSERT_EQ(me.ItemList.size(), 1u) << "taken from the rival";
    EXPECT_EQ(Heard(Sfx::steal), 1);
    EXPECT_EQ(Heard(Sfx::capture), 0);
}

// The coins of a match that pays sound on the results (a purchase: ShopTest).
TEST_F(SoundTest, ARewardIsHeard) {
    Play(0, 0);
    StillPlayer();
    UIManager::instance->ShowGameoverPanel();  // alone in the arena: first place
    EXPECT_GT(MapManager::instance->course.reward(), 0);
    EXPECT_EQ(Heard(Sfx::reward), 1);
    EXPECT_EQ(Heard(Sfx::defeat), 0);
}

// Healing is the health going up, every frame for seconds: it shows (the circle turns green, the
// bar grows) but is not heard as a hit; the next hit is.
TEST_F(SoundTest, HealingIsSilentAndTheNextHitIsHeard) {
    MapManager& map = Play(0, 0);
    Body& me = StillPlayer();
    // Healing needs followers; these stand far away.
    for (int i = 0; i < 3; ++i) {
        map.CreateRandomItem();
        Item& item = *map.itemList.back();
        item.SetHeadObject(true);
        Place(item, {-45.0f, -25.0f + 0.6f * static_cast<float>(i)});
        me.AddItem(&item);
    }
    me.ChangeHealth(-30.0f);
    Frames(1);
    EXPECT_EQ(Heard(Sfx::hit), 1);
    Frames(5 * 60 + 120);  // five quiet seconds, then two of healing
    EXPECT_GT(me.bodyCurrentHealth, 50.0f + 10.0f);
    EXPECT_EQ(me.denfendCircle->color, glm::vec4(0, 1, 0, 1)) << "the healing look";
    EXPECT_FLOAT_EQ(UIManager::instance->healthInbar->fillAmount(), me.healthPart);
    EXPECT_EQ(Heard(Sfx::hit), 1) << "healing sounded as a hit";
    me.ChangeHealth(-1.0f);
    Frames(1);
    EXPECT_EQ(Heard(Sfx::hit), 2);
}

TEST_F(SoundTest, ButtonsClickAndTheMuteSwitchIsKeptAndShown) {
    Welcome();
    EXPECT_EQ(sound.music(), GameSound::kMusic);
    EXPECT_EQ(WelcomeSoundIcon().sprite, SoundSwitch::kOnSprite);
    keys.Tap(engine::KeyCode::M);
    EXPECT_TRUE(sound.muted());
    EXPECT_EQ(prefs.GetInt(GameSound::kKeyMuted), 1);
    EXPECT_EQ(WelcomeSoundIcon().sprite, SoundSwitch::kOffSprite);

    // The button does what the key does; a click is heard as every button's is.
    engine::SceneManager::GetActiveScene()
        ->Find("SoundButton")
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    EXPECT_FALSE(sound.muted());
    EXPECT_EQ(prefs.GetInt(GameSound::kKeyMuted), 0);
    EXPECT_EQ(Heard(Sfx::button), 1);
    WelcomeUIManager::instance->relaxingButton->onClick.Invoke();
    EXPECT_EQ(Heard(Sfx::button), 2);

    // An M typed into the name is a letter.
    engine::EventSystem::current()->SetSelectedGameObject(
        &WelcomeUIManager::instance->nameInput->gameObject());
    WelcomeUIManager::instance->nameInput->ActivateInputField();
    keys.Tap(engine::KeyCode::M);
    EXPECT_FALSE(sound.muted());
}

TEST_F(SoundTest, EachSceneStartsWithTheStoredVolumeAndMute) {
    struct Case {
        int stored;  // percent in the store
        float volume;
    };
    for (Case c : {Case{30, 0.3f}, Case{500, 1.0f}, Case{-5, 0.0f}}) {
        prefs.SetInt(GameSound::kKeyVolume, c.stored);
        prefs.SetInt(GameSound::kKeyMuted, 1);
        sound.Clear();
        Welcome();
        EXPECT_FLOAT_EQ(sound.volume(), c.volume) << c.stored;
        EXPECT_TRUE(sound.muted());
    }
    prefs.DeleteKey(GameSound::kKeyVolume);
    prefs.SetInt(GameSound::kKeyMuted, 0);
    Play(0, 0);
    EXPECT_FLOAT_EQ(sound.volume(), GameSound::kDefaultVolume / 100.0f);
    EXPECT_FALSE(sound.muted());
    keys.Tap(engine::KeyCode::M);  // the key works in a match too
    EXPECT_TRUE(sound.muted());
}

}  // namespace

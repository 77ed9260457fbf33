#include "../GameFixture.h"

#include <string>
#include <vector>

#include "engine/platform/PrefsStore.h"
#include "engine/platform/SoundRecorder.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/Texts.h"
#include "src/frontend/SettingsPanel.h"
#include "src/hud/HandLayout.h"
#include "src/hud/PauseMenu.h"
#include "src/input/JoystickMove.h"
#include "src/match/Body.h"
#include "src/sound/GameSound.h"
#include "src/sound/Haptics.h"
#include "src/sound/SoundSwitch.h"

namespace {

using engine::ScriptEvent;
using gametest::PlayFixture;

// A device that can buzz, and counts what it was asked.
class CountingVibration final : public engine::Vibration {
public:
    bool Available() const override { return true; }
    void Vibrate(int milliseconds) override { asked.push_back(milliseconds); }
    std::vector<int> asked;
};

class SettingsTest : public PlayFixture {
protected:
    void TearDown() override {
        engine::Vibration::SetCurrent(nullptr);
        PlayFixture::TearDown();
    }
    static engine::GameObject& Object(const char* name) {
        engine::GameObject* o = engine::SceneManager::GetActiveScene()->Find(name, true);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    static engine::Rect RectOf(const char* name) {
        return engine::RectTransform::Of(Object(name)).worldRect();
    }
    static std::string Label(const char* name) {
        engine::Transform* label = Object(name).transform().Find("Label");
        return label ? label->gameObject().GetComponent<engine::Text>()->text : "(no label)";
    }
    // A tap at the widget's centre, by the pointer events a finger makes.
    void Tap(const char* name) {
        const glm::vec2 c = RectOf(name).center();
        Pointer(ScriptEvent::Kind::PointerDown, c);
        Frames(1);
        Pointer(ScriptEvent::Kind::PointerUp, c);
        Frames(1);
    }
    static SettingsPanel& Panel() {
        return *SettingsPanel::Of(*engine::SceneManager::GetActiveScene());
    }
    void StartMatch() {
        GameData::itemCount = 4;
        GameData::aiCount = 2;
        engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
        Frames(2);
    }
};

// Each control of the panel stores its value and applies it before the next frame is drawn.
TEST_F(SettingsTest, EachControlIsStoredAndAppliedAtOnce) {
    Welcome();
    Tap("SettingsButton");
    ASSERT_TRUE(Panel().open());

    // The bar: a tap a quarter along, then a drag to its right end and beyond.
    const engine::Rect bar = RectOf("VolumeSlider");
    const glm::vec2 quarter{bar.min.x + bar.size.x * 0.25f, bar.center().y};
    Pointer(ScriptEvent::Kind::PointerDown, quarter);
    Frames(1);
    EXPECT_EQ(prefs.GetInt(GameSound::kKeyVolume, -1), 25);
    EXPECT_FLOAT_EQ(engine::SoundRecorder::Fallback().volume(), 0.25f);
    EXPECT_EQ(Object("VolumeValue").GetComponent<engine::Text>()->text, "25%");
    Pointer(ScriptEvent::Kind::PointerMove, {bar.max().x + 80.0f, bar.center().y});
    Frames(1);
    Pointer(ScriptEvent::Kind::PointerUp, {bar.max().x + 80.0f, bar.center().y});
    Frames(1);
    EXPECT_EQ(prefs.GetInt(GameSound::kKeyVolume, -1), 100) << "held at the bar's end";

    Tap("MuteButton");
    EXPECT_EQ(prefs.GetInt(GameSound::kKeyMuted, -1), 1);
    EXPECT_TRUE(engine::SoundRecorder::Fallback().muted());
    EXPECT_EQ(Label("MuteButton"), "开");
    EXPECT_EQ(Object("SoundButton").GetComponent<engine::Image>()->sprite, SoundSwitch::kOffSprite)
        << "the welcome screen's switch follows";
    Tap("MuteButton");
    EXPECT_EQ(prefs.GetInt(GameSound::kKeyMuted, -1), 0);

    Tap("HandButton");
    EXPECT_EQ(prefs.GetInt(HandLayout::kKeyLeftHanded, -1), 1);
    EXPECT_EQ(Label("HandButton"), "开");

    prefs.SetInt(SettingsPanel::kKeyHintsSeen, 5);
    Tap("HintsButton");
    EXPECT_EQ(prefs.GetInt(SettingsPanel::kKeyHintsSeen, -1), 0);
    EXPECT_EQ(Label("HintsButton"), Texts::Get(TextId::settingsHintsDone));

    // The language: the table's words and the panel's own states change together.
    Tap("SettingsLanguageButton");
    EXPECT_EQ(prefs.GetString(Texts::kPrefsKey), "en");
    Frames(1);
    EXPECT_EQ(Label("HandButton"), "On");
    EXPECT_EQ(Label("SettingsDone"), "Done");

    Tap("SettingsDone");
    EXPECT_FALSE(Panel().open());
}

// Where the device cannot buzz (the desktop, this headless run) the switch says so and stays.
TEST_F(SettingsTest, VibrationIsOffWhereTheDeviceHasNone) {
    Welcome();
    Tap("SettingsButton");
    EXPECT_EQ(Label("VibrationButton"), Texts::Get(TextId::settingsVibrationNone));
    EXPECT_FALSE(Object("VibrationButton").GetComponent<engine::Button>()->interactable);
    Tap("VibrationButton");
    EXPECT_EQ(prefs.GetInt(Haptics::kKeyEnabled, -1), -1) << "nothing stored";

    CountingVibration phone;
    engine::Vibration::SetCurrent(&phone);
    Panel().Close();
    Panel().Open();
    EXPECT_EQ(Label("VibrationButton"), "开") << "on by default where it can";
    Tap("VibrationButton");
    EXPECT_EQ(prefs.GetInt(Haptics::kKeyEnabled, -1), 0);
}

// The player's own hit, capture and death buzz, each at most once in its gap; a rival's do not,
// and nothing buzzes once it is switched off.
TEST_F(SettingsTest, ThePlayersHitsBuzzWhileSwitchedOn) {
    CountingVibration phone;
    engine::Vibration::SetCurrent(&phone);
    StartMatch();
    Body& me = *MapManager::myBody();
    Body* rival = nullptr;
    for (Body* b : MapManager::instance->gameBodyList) {
        if (b != &me) rival = b;
    }
    ASSERT_TRUE(rival);
    // Felt once the frame's updates are over, as the match's events are read.
    rival->ChangeHealth(-1.0f);
    Frames(1);
    EXPECT_TRUE(phone.asked.empty()) << "a rival's hit";
    me.ChangeHealth(-1.0f);
    me.ChangeHealth(-1.0f);  // the same frame's contact again
    Frames(1);
    EXPECT_EQ(phone.asked, std::vector<int>{40});
    Haptics::SetEnabled(false);
    Haptics::Reset();
    me.ChangeHealth(-1.0f);
    Frames(1);
    EXPECT_EQ(phone.asked.size(), 1u) << "switched off";
    Haptics::SetEnabled(true);
    me.ChangeHealth(-2e9f);
    Frames(1);
    ASSERT_FALSE(phone.asked.empty());
    EXPECT_EQ(phone.asked.back(), 220) << "the player's death";
}

// From the pause menu's settings the HUD changes sides at once, and the mirrored joystick steers.
TEST_F(SettingsTest, LeftHandedLayoutMirrorsTheHudAtOnceAndSteers) {
    StartMatch();
    const engine::Rect ringBefore = RectOf("JoystickRing");
    const engine::Rect skillBefore = RectOf("SpeedButton");
    const float width = static_cast<float>(engine::Screen::width);
    ASSERT_LT(ringBefore.center().x, width / 2);
    PauseMenu& menu = *Object("PauseCanvas").GetComponent<PauseMenu>();
    menu.Pause();
    Frames(1);
    Tap("SettingsButton");
    ASSERT_TRUE(Panel().open());
    Tap("HandButton");
    const engine::Rect ring = RectOf("JoystickRing");
    const engine::Rect skill = RectOf("SpeedButton");
    EXPECT_NEAR(ring.center().x, width - ringBefore.center().x, 1.0f);
    EXPECT_NEAR(ring.center().y, ringBefore.center().y, 1e-3f);
    EXPECT_NEAR(skill.center().x, width - skillBefore.center().x, 1.0f);
    EXPECT_EQ(RectOf("PauseButton").center().x < width / 2, true) << "the pause button stays";

    // Resuming closes the panel with the menu; then a drag left on the right-hand ring steers left.
    menu.Resume();
    Frames(1);
    EXPECT_FALSE(Panel().open());
    for (int i = 0; i < 200 && !MapManager::instance->course.started(); ++i)
        Frames(1);
    const glm::vec2 c = ring.center();
    Pointer(ScriptEvent::Kind::PointerDown, c);
    Frames(1);
    Pointer(ScriptEvent::Kind::PointerMove, c - glm::vec2(60.0f, 0.0f));
    Frames(1);
    EXPECT_GT(JoystickMove::joystickData.power, 0.5f);
    EXPECT_NEAR(JoystickMove::joystickData.angle360, 180.0f, 2.0f);
    Pointer(ScriptEvent::Kind::PointerUp, c - glm::vec2(60.0f, 0.0f));
    Frames(1);

    // The next match starts as stored.
    StartMatch();
    EXPECT_TRUE(HandLayout::Of(*engine::SceneManager::GetActiveScene())->mirrored());
    EXPECT_NEAR(RectOf("JoystickRing").center().x, ring.center().x, 1.0f);
}

}  // namespace

/*
 * Proves that GameResets::ResetAll brings the game's static state back to one known start.
 * Snapshot turns that state into text; the test takes it once after a reset, then lets the welcome
 * screen and a battle disturb the state, resets again and compares the texts. Text makes a
 * mismatch readable, since the labelled lines show which group of values was left over.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../GameFixture.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/analytics/AnalyticsOutbox.h"
#include "src/analytics/GameAnalyticsManager.h"
#include "src/analytics/UmengAnalyticsManager.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/hud/AndroidNativeManager.h"
#include "src/hud/UIManager.h"
#include "src/input/JoyStickManager.h"
#include "src/input/JoystickFire.h"
#include "src/input/JoystickRotate.h"
#include "src/match/CameraControl.h"
#include "src/scenes/GameResets.h"

namespace gametest {
namespace {

// Every class-wide value a match or the welcome screen can change, as text.
std::string Snapshot() {
    std::ostringstream s;
    // NextUInt advances the generator, so taking a snapshot changes the state it describes. Two
    // snapshots can match only if a reset with the same seed comes before each.
    s << "time " << engine::Time::frameCount << ' ' << engine::Time::time << ' '
      << engine::Time::timeScale << "\nrandom " << engine::Random::NextUInt() << "\ninput "
      << engine::Input::touchCount() << ' ' << engine::Input::mousePosition().x << ' '
      << engine::Input::GetMouseButton(0) << ' ' << engine::Input::inputString() << "\nlog "
      << engine::Log::Lines().size() << "\nscenes " << engine::SceneManager::sceneCount() << ' '
      << (engine::SceneManager::GetActiveScene() != nullptr) << ' ' << engine::Registry::LiveCount()
      << ' ' << static_cast<int>(engine::PhysicsWorld::defaultBroadphase);
    // Optional values and lists are recorded only by presence or size, so a changed entry in a
    // list of the same length would not show.
    s << "\nGameData " << GameData::selectSkinName << ' ' << GameData::isRandomSkin << ' '
      << GameData::level << ' ' << GameData::xpCount << ' ' << GameData::playNames.has_value()
      << ' ' << static_cast<int>(GameData::gameMode) << ' ' << GameData::mapCenterPos.x << ' '
      << GameData::mapCenterPos.y << ' ' << GameData::skinCostList.size() << ' '
      << GameData::aiCount << ' ' << GameData::itemCount;
    s << "\nGameDataManager " << GameDataManager::savaPath << ' '
      << GameDataManager::playerData.has_value();
    // Instances are written as null or not: an address would differ from run to run and say
    // nothing.
    s << "\nMapManager " << (MapManager::instance != nullptr) << ' ' << MapManager::minX << ' '
      << MapManager::maxY << ' ' << MapManager::mapWidth << ' '
      << (MapManager::myBody() != nullptr);
    const JoystickData& move = JoystickMove::joystickData;
    s << "\njoysticks " << move.radians << ' ' << move.angle << ' ' << move.angle360 << ' '
      << move.power << ' ' << JoyStickManager::joyStickData.power << ' '
      << JoyStickManager::joyStickData.angle360 << ' ' << (JoystickFire::instance != nullptr) << ' '
      << (JoystickRotate::instance != nullptr);
    s << "\ninstances " << (UIManager::instance != nullptr) << ' '
      << (CameraControl::instance != nullptr) << ' ' << (WelcomeUIManager::instance != nullptr)
      << ' ' << (SkinPanelManager::instance != nullptr) << ' '
      << (AndroidNativeManager::instance != nullptr) << ' ' << AndroidNativeManager::questionsAsked;
    s << "\nanalytics " << AnalyticsOutbox::SentCount() << ' ' << GameAnalyticsManager::IsStarted()
      << ' ' << UmengAnalyticsManager::IsStarted() << '\n';
    return s.str();
}

using GameResetsTest = PlayFixture;

// Two live situations that between them touch every class-wide value: the welcome screen with
// the shop open, and a battle played by the autopilot with the extra joysticks placed and the
// values no match reaches set by hand. From either, one reset gives back exactly what a reset
// gave before; the scene still running is ended by it.
TEST_F(GameResetsTest, OneResetUndoesTheWelcomeScreenAndABattle) {
    // The baseline is taken before either scene is registered, with the seed that later resets
    // use.
    GameResets::ResetAll(1);
    const std::string fresh = Snapshot();
    // The live text is taken first, as the reset wipes it out. The scenes are registered again
    // only after the comparison, because the baseline had none, and the next situation needs them.
    const auto expectFresh = [&](const char* situation) {
        SCOPED_TRACE(situation);
        const std::string live = Snapshot();
        GameResets::ResetAll(1);
        EXPECT_EQ(Snapshot(), fresh);
        EXPECT_NE(live, fresh);  // the snapshot saw the situation
        scenes::RegisterWelcomeScene();
        scenes::RegisterPlayScene(scenes::PlaySceneOptions{true});
    };
    scenes::RegisterWelcomeScene();
    scenes::RegisterPlayScene(scenes::PlaySceneOptions{true});

    Welcome();
    ASSERT_TRUE(WelcomeUIManager::instance);
    WelcomeUIManager::instance->ShowSkinPanel();
    // Gives the shop a few frames to open before its instance is checked.
    Frames(5);
    ASSERT_TRUE(SkinPanelManager::instance);
    expectFresh("welcome screen");

    GameData::gameMode = GameMode::battle;
    Play(50, 6, 4);
    // The two extra joysticks are added by hand so that their instances are set when the reset
    // comes.
    engine::CreateGameObject("fire").AddComponent<JoystickFire>();
    engine::CreateGameObject("rotate").AddComponent<JoystickRotate>();
    // Half a minute of play at 60 frames a second, enough for the clock, the random generator and
    // the movement stick to leave their starting values.
    Frames(1800);
    ASSERT_TRUE(MapManager::instance && JoystickFire::instance && JoystickRotate::instance);
    // Set after the frames have run, so the match neither reacts to these values nor overwrites
    // them; half time scale, for one, would have slowed the battle. Each differs from what the
    // reset should leave, or a value missed by it would go unnoticed.
    GameData::selectSkinName = "js4";
    GameData::isRandomSkin = true;
    GameData::level = 3;
    GameData::xpCount = 250;
    GameDataManager::savaPath = "Elsewhere.txt";
    GameData::mapCenterPos = glm::vec3(4.0f, 5.0f, 0.0f);
    JoyStickManager::joyStickData = JoyStickData(0.5f, 45.0f);
    AndroidNativeManager::questionsAsked = 2;
    engine::PhysicsWorld::defaultBroadphase = engine::PhysicsWorld::Broadphase::Tree;
    engine::Time::timeScale = 0.5f;
    // A held button and typed text fill the snapshot's input line, and no frame follows that could
    // consume them before the reset.
    engine::Input::State().PressMouse(0, {10.0f, 20.0f});
    engine::Input::State().text = "typed";
    expectFresh("battle");
}

}  // namespace
}  // namespace gametest

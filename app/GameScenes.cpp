#include "app/GameScenes.h"

#include "app/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "src/analytics/AnalyticsOutbox.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/frontend/AndroidNativeManager.h"
#include "src/input/Autopilot.h"
#include "src/input/JoystickMove.h"
#include "src/match/MapManager.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/WelcomeScene.h"

namespace app {

void RegisterGameScenes(const Options& options) {
    engine::SceneManager::ClearRegistry();
    scenes::RegisterWelcomeScene();  // build index 0: where the game opens
    scenes::PlaySceneOptions play;
    play.autopilot = options.autopilot;
    play.joystick = options.joystick == "multitouch" ? scenes::JoystickKind::multitouch
                    : options.joystick == "pointer"  ? scenes::JoystickKind::pointer
                                                     : scenes::JoystickKind::move;
    scenes::RegisterPlayScene(play);
    RegisterDemoScene();
}

void ResetGameState(const Options& o, std::uint64_t seed) {
    engine::Time::Reset();
    engine::Random::InitState(seed);
    engine::Input::Reset();
    engine::Log::Clear();
    GameData::Init();
    GameDataManager::playerData.reset();  // each run loads the profile as a fresh start would
    GameData::gameMode = o.mode == "battle" ? GameMode::battle : GameMode::relaxing;
    MapManager::InitStatics();
    JoystickMove::joystickData = JoystickData(0, 0, 0, 0);
    Autopilot::skillsUsed = {};
    AndroidNativeManager::questionsAsked = 0;
    AnalyticsOutbox::Reset();
}

const char* StartScene(const Options& options) {
    return options.scene.c_str();
}

}  // namespace app

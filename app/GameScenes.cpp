/*
 * Turns the run's options into registered scenes and a reset global state. Callers reset the state
 * first, then register, then load a scene by name.
 */
#include "app/GameScenes.h"

#include "app/DemoScene.h"
#include "app/ReplayRun.h"
#include "engine/core/SceneManager.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/match/MatchInput.h"
#include "src/scenes/GameResets.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/WelcomeScene.h"

namespace app {

void RegisterGameScenes(const Options& options) {
    // A batch may register several times in one process; clearing first keeps the welcome scene at
    // index 0 and drops the previous run's options.
    engine::SceneManager::ClearRegistry();
    scenes::RegisterWelcomeScene();  // build index 0: where the game opens
    scenes::PlaySceneOptions play;
    play.autopilot = options.autopilot;
    // Text other than the two names here selects move, without an error.
    play.joystick = options.joystick == "multitouch" ? scenes::JoystickKind::multitouch
                    : options.joystick == "pointer"  ? scenes::JoystickKind::pointer
                                                     : scenes::JoystickKind::move;
    play.matchSeconds = options.matchSeconds;
    scenes::RegisterPlayScene(play);
    RegisterDemoScene();
    OfferStoredReplays();
}

void ResetGameState(const Options& o, std::uint64_t seed) {
    GameResets::ResetAll(seed);
    replay::SetSeed(seed);
    GameData::gameMode = o.mode == "battle" ? GameMode::battle : GameMode::relaxing;
    // Language text that does not parse falls back to zh.
    Texts::SetLanguage(Texts::Parse(o.lang).value_or(Language::zh));
}

const char* StartScene(const Options& options) {
    return options.scene.c_str();
}

}  // namespace app

/*
 * Polls the R key every frame and asks GameData for a restart.
 */
#include "src/input/RestartKey.h"

#include "engine/platform/Input.h"
#include "src/data/GameData.h"

void RestartKey::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) GameData::RestartGame();
}

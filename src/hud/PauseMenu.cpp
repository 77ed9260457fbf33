#include "src/hud/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Pause.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "src/flow/ScreenFlow.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"

namespace {
constexpr auto kHolder = engine::Pause::Holder::player;
}  // namespace

void PauseMenu::OnDestroy() {
    // The scene goes (back, restart): the next one starts unpaused.
    engine::Pause::Hold(kHolder, false);
}

bool PauseMenu::paused() const {
    return engine::Pause::heldBy(kHolder);
}

void PauseMenu::Update() {
    // Nothing to pause once the match is over; a replay has its own pause among its controls.
    const bool hidden =
        replay::Watching() || (MapManager::instance && MapManager::instance->course.over());
    if (hudButton && hudButton->activeSelf() == hidden) hudButton->SetActive(!hidden);
    ReadKey();
}

PauseMenu* PauseMenu::Of(const engine::Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (auto* menu = object->GetComponent<PauseMenu>()) return menu;
    }
    return nullptr;
}

void PauseMenu::ReadKey() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Toggle();
}

void PauseMenu::Toggle() {
    if (paused()) {
        Resume();
    } else {
        Pause();
    }
}

void PauseMenu::Pause() {
    if (paused()) return;
    if (MapManager::instance && MapManager::instance->course.over()) return;
    engine::Log::Line("paused");
    engine::Pause::Hold(kHolder, true);
    Show(true);
}

void PauseMenu::Resume() {
    if (!paused()) return;
    engine::Log::Line("resumed");
    engine::Pause::Hold(kHolder, false);
    Show(false);
}

void PauseMenu::BackToWelcome() {
    // Still held until the scene goes at the end of this frame: no rule runs in between.
    flow::Finished(flow::Finish::back);
}

void PauseMenu::Show(bool shown) {
    if (panel) panel->SetActive(shown);
}

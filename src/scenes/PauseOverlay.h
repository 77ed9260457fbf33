#pragma once

namespace engine {
class Scene;
}
class PauseMenu;
class SoundSwitch;

namespace scenes {

// The pause menu of a match on a canvas of its own, above the HUD: a dimmed screen that takes
// every pointer, and a panel with resume, back to the welcome screen and the mute switch.
PauseMenu& BuildPauseOverlay(engine::Scene& scene, SoundSwitch& sound);

}  // namespace scenes

#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class PauseMenu;
class SoundSwitch;

namespace scenes {

// The pause menu of a match on a canvas of its own, above the HUD: a dimmed screen that takes
// every pointer, and a panel with resume, back to the welcome screen and the mute switch. The
// HUD gets the button that opens it, for screens without an Escape key.
PauseMenu& BuildPauseOverlay(engine::Scene& scene, SoundSwitch& sound,
                             engine::GameObject& hudCanvas);

}  // namespace scenes

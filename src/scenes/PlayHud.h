#pragma once

namespace engine {
class Scene;
}
class UIManager;

namespace scenes {

// The match HUD on a 960-unit-wide overlay canvas: joystick, skill buttons with their recharge
// images, health bar, item counter, clock, countdown, hint panel, ranking rows and the place of
// the results panel. Returns the HUD component with every link set.
enum class JoystickKind;
UIManager& BuildPlayHud(engine::Scene& scene, JoystickKind joystick);

}  // namespace scenes

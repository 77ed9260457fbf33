#pragma once

#include "src/scenes/UiBuild.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class SettingsPanel;
class SoundSwitch;

namespace scenes {

// The settings panel on a canvas of its own, made last so that it is drawn over the scene and
// hit first; hidden until opened.
SettingsPanel& BuildSettingsPanel(engine::Scene& scene, SoundSwitch& sound);
// The button that opens it, named "SettingsButton".
void AddSettingsButton(engine::Scene& scene, engine::GameObject& parent, SettingsPanel& panel,
                       const ui::Place& place, int labelSize = 26);

}  // namespace scenes

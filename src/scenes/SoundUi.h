#pragma once

#include "src/scenes/UiBuild.h"

class SoundSwitch;

namespace scenes {

// The scene's one mute switch (the M key; the music and the stored settings at start).
SoundSwitch& AddSoundSwitch(engine::Scene& scene);
// A round button that shows and toggles the switch.
void AddSoundButton(engine::Scene& scene, engine::GameObject& parent, SoundSwitch& sound,
                    const ui::Place& place);

}  // namespace scenes

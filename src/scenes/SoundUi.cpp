/*
 * Puts the scene's SoundSwitch on an object of its own and ties buttons to it, so the switch has
 * to exist before the first button.
 */
#include "src/scenes/SoundUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/sound/SoundSwitch.h"

namespace scenes {

SoundSwitch& AddSoundSwitch(engine::Scene& scene) {
    return scene.CreateObject("SoundSwitch").AddComponent<SoundSwitch>();
}

void AddSoundButton(engine::Scene& scene, engine::GameObject& parent, SoundSwitch& sound,
                    const ui::Place& place) {
    engine::GameObject& o = ui::Widget(scene, parent, "SoundButton", place);
    engine::Button& button = ui::AddButton(scene, o, SoundSwitch::kOnSprite, "");
    // Bind takes the image that AddButton has just put on the same object.
    sound.Bind(button, *o.GetComponent<engine::Image>());
}

}  // namespace scenes

/*
 * Keeps one stored mute setting and any number of icons in step: key and buttons both end in
 * Toggle, which flips the setting and redraws each bound icon.
 */
#include "src/sound/SoundSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "src/sound/GameSound.h"

namespace {

// An M typed into the name field is a letter of the name, not the switch.
bool TypingText() {
    // With no event system, no selection or no input field selected, the answer is false and the
    // key works.
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused();
}

}  // namespace

void SoundSwitch::Start() {
    GameSound::ApplySettings();
    GameSound::StartMusic();
    ShowState();
}

// The listener holds this switch and the switch holds the icon, so both must outlive their use.
void SoundSwitch::Bind(engine::Button& button, engine::Image& icon) {
    button.onClick.AddListener([this] { Toggle(); });
    icons_.push_back(&icon);
    ShowState();
}

void SoundSwitch::ReadKey() {
    if (engine::Input::GetKeyDown(engine::KeyCode::M) && !TypingText()) Toggle();
}

void SoundSwitch::Toggle() {
    GameSound::ToggleMuted();
    ShowState();
}

void SoundSwitch::ShowState() {
    for (engine::Image* icon : icons_)
        icon->sprite = GameSound::Muted() ? kOffSprite : kOnSprite;
}

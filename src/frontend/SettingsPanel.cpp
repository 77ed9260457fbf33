/*
 * Shows the player's settings and changes them through the classes that own them. A change goes to
 * GameSound, Haptics, HandLayout or the preference store, and Show then reads the values back, so
 * the panel keeps no copies that could drift. Its own state is hintsReset_, which lasts for one
 * opening, and shownLanguage_, the text version last drawn. Watch runs on updates, paused or not,
 * to redraw after a language switch and to close the panel once the match goes on.
 */
#include "src/frontend/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/Texts.h"
#include "src/hud/HandLayout.h"
#include "src/hud/PauseMenu.h"
#include "src/sound/GameSound.h"
#include "src/sound/Haptics.h"
#include "src/sound/SoundSwitch.h"

void VolumeSlider::OnPointerDown(const engine::PointerEventData& data) {
    SetFrom(data.position);
}

void VolumeSlider::OnDrag(const engine::PointerEventData& data) {
    SetFrom(data.position);
}

void VolumeSlider::SetFrom(glm::vec2 screenPoint) {
    const engine::Rect r = engine::RectTransform::Of(gameObject()).worldRect();
    // A bar without width would make the division below a division by zero.
    if (r.size.x <= 0.0f) return;
    // The clamp holds a drag past either end at 0 or 100. On a bar 400 wide that starts at x 200,
    // a touch at 500 gives 0.75, so 75 percent.
    const float f = std::clamp((screenPoint.x - r.min.x) / r.size.x, 0.0f, 1.0f);
    const int percent = static_cast<int>(std::lround(f * 100.0f));
    // Small drags that round to the percent already set end here, without setting or redrawing the
    // volume again.
    if (percent == GameSound::VolumePercent()) return;
    GameSound::SetVolumePercent(percent);
    Show();
}

void VolumeSlider::Show() {
    const int percent = GameSound::VolumePercent();
    if (fill) fill->SetFillAmount(static_cast<float>(percent) / 100.0f);
    if (value) value->text = std::to_string(percent) + "%";
}

SettingsPanel* SettingsPanel::Of(const engine::Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (auto* panel = object->GetComponent<SettingsPanel>()) return panel;
    }
    return nullptr;
}

bool SettingsPanel::open() const {
    return layer && layer->activeSelf();
}

void SettingsPanel::Open() {
    // An open panel is left alone, so a second call does not wipe the hints' done label.
    if (!layer || open()) return;
    engine::Log::Line("settings opened");
    hintsReset_ = false;
    layer->SetActive(true);
    Show();
}

void SettingsPanel::Close() {
    if (!open()) return;
    engine::Log::Line("settings closed");
    layer->SetActive(false);
}

void SettingsPanel::ToggleMute() {
    // The scene's switch is preferred because its icons follow the change; without one the mute
    // flips in GameSound directly.
    if (sound) {
        sound->Toggle();
    } else {
        GameSound::ToggleMuted();
    }
    Show();
}

void SettingsPanel::ToggleVibration() {
    if (!engine::Vibration::Current().Available()) return;
    Haptics::SetEnabled(!Haptics::Enabled());
    Show();
}

void SettingsPanel::ToggleHand() {
    HandLayout::SetLeftHanded(!HandLayout::LeftHanded());
    Show();
}

void SettingsPanel::ShowHintsAgain() {
    engine::PrefsStore::Current().SetInt(kKeyHintsSeen, 0);
    engine::Log::Line("hints will show again");
    // Show now puts the done text on the hints label, and it stays until the panel is next opened.
    hintsReset_ = true;
    Show();
}

void SettingsPanel::Show() {
    const auto onOff = [](bool on) {
        return Texts::Get(on ? TextId::settingsOn : TextId::settingsOff);
    };
    if (volume) volume->Show();
    if (muteState) muteState->text = onOff(GameSound::Muted());
    // Where vibration is not available the row says so instead of on or off, and its button stops
    // reacting.
    const bool canBuzz = engine::Vibration::Current().Available();
    if (vibrationState)
        vibrationState->text =
            canBuzz ? onOff(Haptics::Enabled()) : Texts::Get(TextId::settingsVibrationNone);
    if (vibrationButton) vibrationButton->interactable = canBuzz;
    if (handState) handState->text = onOff(HandLayout::LeftHanded());
    if (hintsLabel)
        hintsLabel->text =
            Texts::Get(hintsReset_ ? TextId::settingsHintsDone : TextId::settingsHints);
    // Noted on each redraw, so Watch calls Show again only after the text version has moved.
    shownLanguage_ = Texts::Version();
}

void SettingsPanel::Watch() {
    if (!open()) return;
    // The language button of the panel relabels the table's texts; the states are ours.
    if (shownLanguage_ != Texts::Version()) Show();
    // Escape or Back let the match go on: the panel goes with the pause menu.
    const PauseMenu* menu = PauseMenu::Of(gameObject().scene());
    // In a scene without a pause menu this never closes the panel; it stays until Close is called.
    if (menu && !menu->paused()) Close();
}

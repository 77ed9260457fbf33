#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine
class SoundSwitch;

// The volume as a bar the finger drags along (or taps): 0 at its left end, 100 at its right.
class VolumeSlider : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::DragHandler {
public:
    engine::Image* fill = nullptr;  // a horizontal fill over the bar, as full as the volume
    engine::Text* value = nullptr;  // "80%"

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    // Shows the stored volume.
    void Show();

private:
    void SetFrom(glm::vec2 screenPoint);
};

// The player's settings, from the welcome screen and the pause menu: volume, mute, language,
// vibration, which hand steers, and the first-run hints once more. Every change is stored at once
// and shown at once.
class SettingsPanel : public engine::Component {
public:
    // The first-run hints' record: 0 shows them again.
    static constexpr const char* kKeyHintsSeen = "swarmHintsSeen";

    engine::GameObject* layer = nullptr;  // the whole panel; hidden while closed
    SoundSwitch* sound = nullptr;         // the scene's mute switch, whose icons follow
    VolumeSlider* volume = nullptr;
    engine::Text* muteState = nullptr;
    engine::Text* vibrationState = nullptr;
    engine::Button* vibrationButton = nullptr;
    engine::Text* handState = nullptr;
    engine::Text* hintsLabel = nullptr;

    void Open();
    void Close();
    bool open() const;

    void ToggleMute();
    void ToggleVibration();
    void ToggleHand();
    void ShowHintsAgain();

    void Update() override { Watch(); }
    void UpdateWhilePaused() override { Watch(); }

    static SettingsPanel* Of(const engine::Scene& scene);

private:
    // Every value as stored, in the current language.
    void Show();
    void Watch();

    unsigned shownLanguage_ = 0;
    bool hintsReset_ = false;
};

#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// The player's pause: Escape (a phone's Back key) during a match holds the game still and shows
// the menu; Escape again or the resume button lets go, the back button leaves for the welcome
// screen. Once the match has ended there is nothing to pause: the results panel is up.
class PauseMenu : public engine::Component {
public:
    // The overlay; hidden while playing. Not this component's own object, which must stay active
    // to hear the key.
    engine::GameObject* panel = nullptr;

    void Update() override { ReadKey(); }
    void UpdateWhilePaused() override { ReadKey(); }
    void OnDestroy() override;

    void Pause();
    void Resume();
    void BackToWelcome();
    bool paused() const;

private:
    void ReadKey();
    void Show(bool shown);
};

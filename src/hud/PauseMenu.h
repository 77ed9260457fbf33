#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The player's pause: Escape (a phone's Back key) during a match holds the game still and shows
// the menu; Escape again or the resume button lets go, the back button leaves for the welcome
// screen. Once the match has ended there is nothing to pause: the results panel is up.
class PauseMenu : public engine::Component {
public:
    // The overlay; hidden while playing. Not this component's own object, which must stay active
    // to hear the key.
    engine::GameObject* panel = nullptr;
    // The HUD's button that pauses; hidden once the match is over, with nothing left to pause.
    engine::GameObject* hudButton = nullptr;

    void Update() override;
    void UpdateWhilePaused() override { ReadKey(); }
    void OnDestroy() override;

    // The match's menu in scene, or null where no match is on (the welcome screen).
    static PauseMenu* Of(const engine::Scene& scene);

    void Pause();
    void Resume();
    // A phone's Back, as Escape: opens the menu, or closes it.
    void Toggle();
    void BackToWelcome();
    bool paused() const;

private:
    void ReadKey();
    void Show(bool shown);
};

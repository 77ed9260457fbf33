#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// The mute switch of a scene, one per scene: the M key, and the buttons that the scene shows for
// it (the welcome screen's, the pause menu's). When its scene starts it gives the sound the
// stored settings and starts the music. The key works while the game is paused too.
class SoundSwitch : public engine::Component {
public:
    static constexpr const char* kOnSprite = "UI/SoundOn";
    static constexpr const char* kOffSprite = "UI/SoundOff";

    // A button that toggles, with the image that shows the state.
    void Bind(engine::Button& button, engine::Image& icon);

    void Start() override;
    void Update() override { ReadKey(); }
    void UpdateWhilePaused() override { ReadKey(); }

    void Toggle();
    void ShowState();

private:
    void ReadKey();

    std::vector<engine::Image*> icons_;
};

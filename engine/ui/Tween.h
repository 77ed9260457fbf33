#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ScaleTween.h"

namespace engine {

class GameObject;

// Small timed property changes for UI feedback (popups, pulses).
class Tween {
public:
    // From the current localScale to toScale over duration seconds of scaled time, after delay.
    // Without a delay it replaces whatever runs on the object; with one it starts from the scale
    // the object has when the delay is over (a pulse is a grow and a delayed shrink). Duration 0
    // jumps after the delay.
    static ScaleTween& ScaleTo(GameObject& target, glm::vec3 toScale, float duration,
                               float delay = 0.0f);
    // Adds idle tweens until the object has `count`, so that its first ScaleTo calls (a pulse
    // takes two) add no component in the middle of play.
    static void Prepare(GameObject& target, int count);
};

}  // namespace engine

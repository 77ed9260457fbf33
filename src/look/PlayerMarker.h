#pragma once

#include "engine/core/Component.h"

class Body;
namespace engine {
class SpriteRenderer;
}

// The player's own Body carries a yellow arrow over its head, so it is told apart at a glance
// from a rival wearing the same skin, even in a crowd and with its name cut short. The arrow is
// a shape, not only a colour, and bobs gently, which draws the eye without hiding the creature.
// Drawing state only: it reads the Body and writes its arrow.
class PlayerMarker final : public engine::Component {
public:
    engine::SpriteRenderer* arrow = nullptr;
    float height = 1.45f;  // world units above the Body's centre
    float bob = 0.12f;     // world units up and down
    float period = 1.1f;   // seconds of one bob

    void LateUpdate() override;

private:
    Body* body_ = nullptr;
};

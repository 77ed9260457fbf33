#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Body;

// How a Body looks beyond what the rules colour: its own tint (for its followers' rings, its pops
// and its burst), a red flash when it is hurt, a defend circle whose drawn size eases toward the
// size the rules set at once, a trail while sped up, and a burst where it dies. It reads the Body
// and writes only drawing state.
class BodyLook final : public engine::Component {
public:
    glm::vec4 tint{1.0f};
    float flashTime = 0.2f;        // seconds of the hurt flash
    float circleEaseTime = 0.12f;  // time constant of the circle's drawn size, seconds
    float trailSpacing = 0.35f;    // world units between trail puffs

    void Start() override;
    void LateUpdate() override;

private:
    void Flash(float dt);
    void EaseCircle(float dt);
    void LeaveTrail();

    Body* body_ = nullptr;
    float lastHealth_ = 0.0f;
    float flash_ = 0.0f;  // seconds of flash left
    float shownCircle_ = -1.0f;
    glm::vec3 lastPuff_{0.0f};
    bool burst_ = false;
};

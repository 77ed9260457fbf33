#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// The steering kernel the Items move on: its own copy of the object's kinematic state, the
// classic steering forces and one explicit Euler step per frame.
class Agent : public engine::Component {
public:
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 acceleration{0.0f};
    glm::vec3 steeringForce{0.0f};
    glm::vec3 wanderHandle{0.0f};
    float wanderHandleLength = 2.2f;
    float mass = 1.0f;
    float maxSpeed = 5.0f;
    float maxForce = 10.0f;
    float wanderAngle = 0.0f;
    float boundaryRadius = 0.0f;

    // Inline: each flocking Item calls these once or more per neighbour and frame.
    void ApplyForce(const glm::vec3& force) { acceleration += force / mass; }
    glm::vec3 Seek(const glm::vec3& target) const {
        return Normalise(target - position) * maxSpeed - velocity;
    }
    glm::vec3 Flee(const glm::vec3& predator) const {
        return Normalise(position - predator) * maxSpeed - velocity;
    }
    void Wander();
    void Boundary();
    void Movement();
    void SetTransform();

    // The engine's vector rules, which the steering arithmetic reproduces exactly.
    static glm::vec3 Normalise(const glm::vec3& v) {
        const float length = glm::length(v);
        return length > 1e-5f ? v / length : glm::vec3(0.0f);
    }
    static glm::vec3 ClampLength(const glm::vec3& v, float maxLength) {
        return glm::dot(v, v) > maxLength * maxLength ? Normalise(v) * maxLength : v;
    }

    void Start() override;

protected:
    virtual void CalcSteeringForce() = 0;
    // One steering step in the fixed order: sync, reset, build, clamp, apply, integrate, write.
    void SteeringStep();
};

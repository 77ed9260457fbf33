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

    void ApplyForce(const glm::vec3& force);
    glm::vec3 Seek(const glm::vec3& target) const;
    glm::vec3 Flee(const glm::vec3& predator) const;
    void Wander();
    void Boundary();
    void Movement();
    void SetTransform();

    // The engine's vector rules, which the steering arithmetic reproduces exactly.
    static glm::vec3 Normalise(const glm::vec3& v);
    static glm::vec3 ClampLength(const glm::vec3& v, float maxLength);

    void Start() override;

protected:
    virtual void CalcSteeringForce() = 0;
    // One steering step in the fixed order: sync, reset, build, clamp, apply, integrate, write.
    void SteeringStep();
};

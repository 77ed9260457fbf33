#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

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
    // Inline, with the step below: one flocking Item's whole step in one piece of code.
    void Movement() {
        const float dt = engine::Time::deltaTime;
        velocity += acceleration * dt;
        velocity = ClampLength(velocity, maxSpeed);
        position += velocity * dt;
        direction = Normalise(velocity);
        acceleration = glm::vec3(0.0f);
    }
    void SetTransform() {
        engine::Transform& t = transform();
        // A zero direction keeps the previous facing.
        if (direction != glm::vec3(0.0f)) {
            t.SetPositionAndRot(position, engine::Rot::Up(direction));
        } else {
            t.SetPosition(position);
        }
    }

    // The engine's vector rules, which the steering arithmetic reproduces exactly; in two
    // components too, for a step in the plane (where every z is +0 they give the same x and y).
    template <class V>
    static V Normalise(const V& v) {
        const float length = glm::length(v);
        return length > 1e-5f ? v / length : V(0.0f);
    }
    template <class V>
    static V ClampLength(const V& v, float maxLength) {
        return glm::dot(v, v) > maxLength * maxLength ? Normalise(v) * maxLength : v;
    }

    void Start() override;

protected:
    virtual void CalcSteeringForce() = 0;
    // One steering step in the fixed order: sync, reset, build, clamp, apply, integrate, write.
    // A final class passes how it builds the force, for a direct call.
    template <class Build>
    void SteeringStep(Build&& build) {
        position = transform().position();
        steeringForce = glm::vec3(0.0f);
        build();
        steeringForce = ClampLength(steeringForce, maxForce);
        ApplyForce(steeringForce);
        Movement();
        SetTransform();
    }
    void SteeringStep() {
        SteeringStep([this] { CalcSteeringForce(); });
    }
};

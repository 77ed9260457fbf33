/*
 * Seeds the agent's state from its transform and supplies two of its steering forces. Both add to
 * steeringForce instead of setting it, so they combine within a step.
 */
#include "src/match/Agent.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Agent::Start() {
    position = transform().position();
    direction = transform().up();
}

void Agent::Wander() {
    const glm::vec3 forward = transform().forward();
    wanderHandle = position + forward * wanderHandleLength;
    wanderAngle += engine::Random::Range(-10.0f, 10.0f);
    if (wanderAngle > 90.0f) {
        wanderAngle -= 180.0f;
    } else if (wanderAngle < -90.0f) {
        wanderAngle = 180.0f - wanderAngle;
    }
    const glm::quat aboutY = glm::angleAxis(glm::radians(wanderAngle), glm::vec3(0, 1, 0));
    // Adds a unit vector turned about Y to the point ahead: at 90 degrees the handle is 2.2
    // forward and 1 sideways, a turn of about 24 degrees.
    wanderHandle += aboutY * forward;
    const glm::vec3 desired = Normalise(wanderHandle - position) * maxSpeed;
    steeringForce += desired - velocity;
}

void Agent::Boundary() {
    // Points to the world origin, the centre of the boundary.
    const glm::vec3 d = -position;
    if (glm::length(d) > boundaryRadius) steeringForce += Normalise(d) * maxSpeed;
}

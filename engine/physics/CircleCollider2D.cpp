/*
 * Keeps a circle's radius and scales it for the world.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CircleCollider2D::worldRadius() const {
    const glm::vec3 s = transform().lossyScale();
    // Scales of -3 and 2 turn 0.5 into 1.5.
    return radius_ * std::max(std::abs(s.x), std::abs(s.y));
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Resized();
}

}  // namespace engine

/*
 * Each late update moves the object a damped step towards a point behind its target and turns it
 * along or against the target's heading; without a target it stays put.
 */
#include "src/match/SmoothFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
// The clamp stops an overshoot on a long frame: damping 2 over 0.6 s gives 1.2, taken as 1, which
// lands exactly on b.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void SmoothFollow::LateUpdate() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    const float dt = engine::Time::deltaTime;
    engine::Transform& self = transform();
    const engine::Transform& t = followed->transform();

    const float wantedHeight = t.position().y + height;
    const float newHeight = Lerp(self.position().y, wantedHeight, heightDamping * dt);
    const glm::vec3 wantedPosition = t.position() - t.forward() * distance;
    glm::vec3 p = Lerp(self.position(), wantedPosition, dt * positionDamping);
    // Height has its own damping, so it replaces the y that the position's blend produced.
    p.y = newHeight;
    self.SetPosition(p);

    const std::string& name = gameObject().name;
    if (name == "FlockBehind") {
        self.SetForward(Lerp(self.forward(), t.forward(), dt * rotationDamping), {0, 1, 0});
    } else if (name == "FlockFront") {
        self.SetForward(Lerp(self.forward(), -t.forward(), dt * rotationDamping), {0, 1, 0});
    }
}

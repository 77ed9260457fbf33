/*
 * Keeps a list of enabled cameras, in the order they were enabled, and converts between world and
 * screen points around the camera's position. Both conversions share pixelsPerUnit, so they undo
 * each other in x and y.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : Live()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

void Camera::OnEnable() {
    Live().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Live(), this);
}

float Camera::pixelsPerUnit() const {
    // The full view height is twice orthographicSize: 600 pixels at size 10 give 30 pixels per
    // unit. The floor of 1e-4 keeps a zero or negative size from dividing by zero or flipping the
    // view.
    return static_cast<float>(Screen::height) / (2.0f * std::max(orthographicSize, 1e-4f));
}

glm::vec2 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 eye = transform().position();
    glm::vec2 centre(static_cast<float>(Screen::width) * 0.5f,
                     static_cast<float>(Screen::height) * 0.5f);
    return centre + glm::vec2(world.x - eye.x, world.y - eye.y) * pixelsPerUnit();
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec2& screen) const {
    glm::vec3 eye = transform().position();
    glm::vec2 centre(static_cast<float>(Screen::width) * 0.5f,
                     static_cast<float>(Screen::height) * 0.5f);
    glm::vec2 d = (screen - centre) / pixelsPerUnit();
    return {eye.x + d.x, eye.y + d.y, eye.z};
}

}  // namespace engine

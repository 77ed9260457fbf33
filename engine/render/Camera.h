#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// An orthographic camera looking down +z at the arena plane. The renderer draws through the main
// one: the first enabled camera whose object is tagged "MainCamera".
class Camera : public Component {
public:
    float orthographicSize = 10.0f;  // half the view height, in world units
    glm::vec4 backgroundColor{0.1f, 0.12f, 0.16f, 1.0f};

    static Camera* main();

    // Screen pixels, origin bottom-left; z of the result is the camera's own.
    glm::vec2 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec2& screen) const;
    float pixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

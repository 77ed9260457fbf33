#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// Keeps the match camera at a fixed offset from the player's Body.
class CameraControl : public engine::Component {
public:
    static inline CameraControl* instance = nullptr;

    engine::Ref<engine::GameObject> targetPlayer;
    engine::Ref<engine::Camera> mainCamera;
    glm::vec3 viewOffset{0.0f};

    void SetCameraView(engine::GameObject* m_transform);
    void Follow();

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void LateUpdate() override { Follow(); }
};

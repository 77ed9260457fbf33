/*
 * Centres the main camera on a target and keeps the gap measured then; until SetCameraView has
 * run, Follow finds no camera and does nothing.
 */
#include "src/match/CameraControl.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"

void CameraControl::OnDestroy() {
    // A later instance may have taken the slot; it must stay.
    if (instance == this) instance = nullptr;
}

void CameraControl::SetCameraView(engine::GameObject* m_transform) {
    targetPlayer = m_transform;
    mainCamera = engine::Camera::main();
    engine::Camera* camera = mainCamera.get();
    if (!camera || !m_transform) return;
    const glm::vec3 target = m_transform->transform().position();
    engine::Transform& eye = camera->transform();
    eye.SetPosition({target.x, target.y, eye.position().z});
    // Measured from myBody if there is one: with both at (3, 4, 0) and the camera at z = -10, the
    // offset is (0, 0, -10).
    const glm::vec3 body =
        MapManager::myBody() ? MapManager::myBody()->transform().position() : target;
    viewOffset = eye.position() - body;
}

void CameraControl::Follow() {
    engine::Camera* camera = mainCamera.get();
    engine::GameObject* target = targetPlayer.get();
    if (!camera || !target) return;
    camera->transform().SetPosition(viewOffset + target->transform().position());
}

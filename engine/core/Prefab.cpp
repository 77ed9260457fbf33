/*
 * Builds objects in the active scene, which must exist, and passes destruction to the object's own
 * scene, active or not.
 */
#include "engine/core/Prefab.h"

#include <cassert>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
Scene& ActiveScene() {
    Scene* scene = SceneManager::GetActiveScene();
    assert(scene && "no active scene");
    return *scene;
}
}  // namespace

GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Scene& scene = ActiveScene();
    scene.BeginBatch();
    GameObject& root = scene.CreateObject(prefab.name, parent);
    if (prefab.build) prefab.build(root);
    // Placed after the builder, so the caller's values replace any it gave the root, and before
    // EndBatch, so Awake finds the root in place.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    scene.EndBatch();
    return root;
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
    return ActiveScene().CreateObject(std::move(name), parent);
}

void Destroy(GameObject& object) {
    object.scene().Destroy(object);
}

}  // namespace engine

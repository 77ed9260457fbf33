#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

// A template object: a builder that fills a fresh root object with children and components.
// Copying a template is building it again.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds the prefab in the active scene at the given place. Every Awake of the new objects runs
// after the builder has set all their fields, before this returns.
GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position,
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                        Transform* parent = nullptr);

template <class T>
T* Instantiate(const Prefab& prefab, const glm::vec3& position,
               const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);

// A plain object in the active scene.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
// Destruction at the end of the frame, children with their parent.
void Destroy(GameObject& object);

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                       Transform* parent) {
    return Instantiate(prefab, position, rotation, parent).template GetComponent<T>();
}

#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// Publishes where a Body's flock gathers: the head object's position and up axis, every frame.
class FlockManager : public engine::Component {
public:
    // The arena steps it in its Body's turn.
    static constexpr bool kSteppedByOwner = true;

    glm::vec3 averageDir{0.0f};
    glm::vec3 averagePos{0.0f};
    float weightCohesion = 1.0f;
    float weightSeparation = 1.0f;
    engine::Ref<engine::GameObject> headObject;  // defaults to the object the component sits on

    const glm::vec3& AverageDir() const { return averageDir; }
    const glm::vec3& AveragePos() const { return averagePos; }

    void Awake() override;
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// Trails a target with damped position, height and turning; the object's name picks the turn.
class SmoothFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 3.0f;
    float height = 1.5f;
    float heightDamping = 2.0f;
    float positionDamping = 2.0f;
    float rotationDamping = 2.0f;

    void LateUpdate() override;
};

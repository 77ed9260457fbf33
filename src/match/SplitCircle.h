#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The thrown circle: flies out along the Body's heading, turns back and is caught by the Body.
class SplitCircle : public engine::Component {
public:
    // The arena steps it in its Body's turn, also once its Body is gone.
    static constexpr bool kSteppedByOwner = true;

    engine::Ref<engine::GameObject> targetBody;
    glm::vec3 moveDirection{0.0f};
    glm::vec3 originalPos{0.0f};
    glm::vec3 originalScale{0.0f};
    bool moveForward = false;
    bool canMove = false;
    float speed = 3.0f;
    float maxLength = 10.0f;
    float minLenth = 0.1f;
    float currectLenth = 0.0f;

    void Init(engine::GameObject& body, float scaleFactor);
    void Reset();
    void Update() override;
};

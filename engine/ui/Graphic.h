#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Something the UI renderer draws over its RectTransform's rect, and what pointers hit.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};  // RGBA in [0, 1]
    bool raycastTarget = true;

    // Adds the RectTransform if the object has none.
    RectTransform& rectTransform();

    void Awake() override;

private:
    RectTransform* rect_ = nullptr;  // components are never removed, so this stays valid
};

}  // namespace engine

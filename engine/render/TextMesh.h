#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A text label drawn in the world, centred on its object (UTF-8).
class TextMesh : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float characterSize = 0.5f;  // world units per line
    int sortingOrder = 10;
};

}  // namespace engine

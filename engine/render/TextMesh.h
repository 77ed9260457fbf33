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
    // Widest line in world units (0: no limit); a wider text shrinks down to leastCharacterSize
    // (0: two thirds of its size), then ends in "…".
    float maxWidth = 0.0f;
    float leastCharacterSize = 0.0f;
    int sortingOrder = 10;
};

}  // namespace engine

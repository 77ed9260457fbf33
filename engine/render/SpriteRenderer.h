#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A sprite drawn in the world at its object, `size` world units before the object's scale.
class SpriteRenderer : public Component {
public:
    std::string sprite;  // resource name, e.g. "Character/js3"
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f};
    glm::vec2 pivot{0.5f};  // (0, 0.5): drawn from its left edge, as a bar that fills rightwards
    int sortingOrder = 0;
    // Drawing only: a factor on the drawn size that leaves the object's scale (and so any
    // collider under it) alone, for a look that eases toward a size the game sets at once.
    glm::vec2 drawScale{1.0f};
    bool greyscale = false;  // drawn in shades of grey
    // A second picture drawn just behind this one, upright and as large (a ring that marks the
    // sprite, say); none when empty or clear. Cheaper than an object of its own that would follow.
    std::string backdrop;
    glm::vec4 backdropColor{1.0f};
};

}  // namespace engine

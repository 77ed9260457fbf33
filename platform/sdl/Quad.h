#pragma once

#include <glm/glm.hpp>

namespace sdl {

// A parallelogram on the engine's screen (pixels, origin bottom-left, y up): the corner that is
// the image's bottom left, and the edges along the image's width and height.
struct Quad {
    glm::vec2 origin{0.0f};
    glm::vec2 xEdge{0.0f};
    glm::vec2 yEdge{0.0f};

    glm::vec2 At(glm::vec2 unit) const { return origin + xEdge * unit.x + yEdge * unit.y; }
    glm::vec2 centre() const { return At(glm::vec2(0.5f)); }
    // The corners of the upright box around it.
    glm::vec2 lo() const {
        return glm::min(glm::min(origin, origin + xEdge),
                        origin + yEdge + glm::min(xEdge, glm::vec2(0.0f)));
    }
    glm::vec2 hi() const {
        return glm::max(glm::max(origin, origin + xEdge),
                        origin + yEdge + glm::max(xEdge, glm::vec2(0.0f)));
    }
};

}  // namespace sdl

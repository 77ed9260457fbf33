#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A tiled floor over a world rectangle with a border drawn just outside it: the pattern shows
// the camera's motion, the border where the floor ends. Beyond the border is the camera's
// background.
class FloorRenderer : public Component {
public:
    glm::vec2 min{-10.0f};  // world units
    glm::vec2 max{10.0f};
    float tileSize = 4.0f;  // side of a tile, world units; tiles start at `min`
    glm::vec4 tileColor{0.14f, 0.16f, 0.21f, 1.0f};
    // Every other tile, as a chequer; none when clear. A chequer costs as much again as the
    // floor in software, where the grid alone is nearly free.
    glm::vec4 altTileColor{0.0f};
    glm::vec4 lineColor{0.2f, 0.23f, 0.3f, 1.0f};
    float lineWidth = 0.06f;  // world units; 0 draws no lines
    glm::vec4 borderColor{0.8f, 0.28f, 0.22f, 1.0f};
    float borderWidth = 0.35f;  // world units, outside the rectangle
    int sortingOrder = -100;
};

}  // namespace engine

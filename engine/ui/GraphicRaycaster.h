#pragma once

#include <glm/glm.hpp>

namespace engine {

class Graphic;
class Transform;

// Finds what a screen point hits: the topmost active Graphic with raycastTarget whose rect holds
// the point. Draw order is a depth-first walk of each canvas, parents before children, earlier
// siblings first, canvases in creation order; the last drawn is on top.
class GraphicRaycaster {
public:
    static Graphic* Raycast(glm::vec2 screenPoint);

private:
    static Graphic* RaycastBelow(Transform& node, glm::vec2 screenPoint);
};

}  // namespace engine

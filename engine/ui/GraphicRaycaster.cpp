/*
 * Searches the live canvases in reverse draw order and stops at the first graphic that accepts the
 * point. Raycast picks the root canvases, RaycastBelow recurses through their objects and
 * HitOwnGraphic tests one object's components. Nothing is cached, so a call sees the hierarchy and
 * layout as they are at that moment.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Graphic* HitOwnGraphic(GameObject& object, glm::vec2 screenPoint) {
    for (const auto& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled() &&
            graphic->rectTransform().Contains(screenPoint))
            return graphic;
    }
    return nullptr;
}
}  // namespace

Graphic* GraphicRaycaster::Raycast(glm::vec2 screenPoint) {
    // Walk the draw order backwards so the first hit is the topmost one.
    const auto& canvases = Canvas::liveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Transform& root = (*it)->transform();
        if (root.parent()) continue;  // a nested canvas is walked with its parent's hierarchy
        if (Graphic* hit = RaycastBelow(root, screenPoint)) return hit;
    }
    return nullptr;
}

Graphic* GraphicRaycaster::RaycastBelow(Transform& node, glm::vec2 screenPoint) {
    GameObject& object = node.gameObject();
    // An inactive object hides its whole subtree from pointers.
    if (!object.activeInHierarchy()) return nullptr;
    const auto& children = node.children();
    // A parent's rect does not bound its children: one that sticks out of it is still hit there.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* hit = RaycastBelow(**it, screenPoint)) return hit;
    }
    return HitOwnGraphic(object, screenPoint);
}

}  // namespace engine

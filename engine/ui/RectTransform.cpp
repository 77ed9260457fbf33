/*
 * Turns anchors, pivot and sizeDelta into rects and local positions, and tests screen points
 * against them. No rect is stored: rect() asks parentRect(), which asks the parent's rect() in
 * turn, so a call walks up the hierarchy and sees current values. An anchored position is
 * converted with the parent rect of the moment it is set, so a later change of that rect has to go
 * through KeepChildrenAnchored.
 */
#include "engine/ui/RectTransform.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return object.AddComponent<RectTransform>();
}

Rect RectTransform::RectIn(glm::vec2 parentSize) const {
    // With equal anchors the parent's size drops out and sizeDelta is the size. Anchors 0 and 1 in
    // a parent 400 wide with a sizeDelta of -20 give 380, which a pivot of 0.5 places from -190 to
    // 190.
    const glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot * size, size};
}

Rect RectTransform::rect() const {
    // A canvas's own size follows the screen; apply a pending resize before anyone reads it.
    if (canvas_) canvas_->Refresh();
    return RectIn(parentRect().size);
}

Rect RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return Rect{};
    GameObject& parentObject = parent->gameObject();
    if (const auto* parentRect = parentObject.GetComponent<RectTransform>())
        return parentRect->rect();
    // A canvas still being built has no rect yet; widgets placed under it need one now.
    if (auto* canvas = parentObject.GetComponent<Canvas>()) return canvas->rectTransform().rect();
    return Rect{};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    // The zero point of anchored positions, in the parent's local units. For a parent from -200 to
    // 200, both anchors at 1 give 200, while anchors 0 and 1 with a pivot of 0.5 give 0.
    return parent.min + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition()) - AnchorReference(parentRect());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    const glm::vec2 local = AnchorReference(parentRect()) + position;
    transform().SetLocalPosition({local, transform().localPosition().z});
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    const glm::vec2 parentSize = parentRect().size;
    // The old rect must be taken before sizeDelta changes. The object's own position needs no
    // correction, as its anchor reference does not depend on sizeDelta.
    const Rect before = RectIn(parentSize);
    sizeDelta = size;
    KeepChildrenAnchored(before, RectIn(parentSize));
}

void RectTransform::KeepChildrenAnchored(const Rect& before, const Rect& after) {
    // This also ends the recursion at a child whose size does not follow its parent's.
    if (before == after) return;
    for (Transform* child : transform().children()) {
        auto* childRect = child->gameObject().GetComponent<RectTransform>();
        if (!childRect)
            continue;  // plain objects keep their local position, and so do their children
        // When a centred parent grows from 400 to 600 wide, a child anchored at its right edge
        // with local x 190 has an anchored x of 190 - 200 = -10 and moves to 300 - 10 = 290.
        const glm::vec2 anchored =
            glm::vec2(child->localPosition()) - childRect->AnchorReference(before);
        const glm::vec2 local = childRect->AnchorReference(after) + anchored;
        child->SetLocalPosition({local, child->localPosition().z});
        childRect->KeepChildrenAnchored(childRect->RectIn(before.size),
                                        childRect->RectIn(after.size));
    }
}

Rect RectTransform::worldRect() const {
    const Rect local = rect();
    const glm::mat4& world = transform().localToWorldMatrix();
    const std::array<glm::vec2, 4> corners = {local.min, glm::vec2(local.max().x, local.min.y),
                                              local.max(), glm::vec2(local.min.x, local.max().y)};
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (glm::vec2 corner : corners) {
        const glm::vec2 p = glm::vec2(world * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect{lo, hi - lo};
}

bool RectTransform::Contains(glm::vec2 screenPoint) const {
    const Rect local = rect();
    const glm::mat4& world = transform().localToWorldMatrix();
    // Only the screen plane matters: a widget scaled to nothing in x or y covers no point.
    const glm::mat2 plane{glm::vec2(world[0]), glm::vec2(world[1])};
    const float det = glm::determinant(plane);
    if (std::abs(det) < 1e-12f) return false;
    // The translation in world[3] is taken off first, then rotation and scale are undone. At scale
    // 2 and position 100, without rotation, screen x 150 becomes local 25.
    const glm::vec2 p = glm::inverse(plane) * (screenPoint - glm::vec2(world[3]));
    return local.Contains(p);
}

}  // namespace engine

#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The layout of a UI object inside its parent's rect. The Transform's localPosition stays the
// truth, so game code may move a widget in screen pixels through its Transform; the anchored
// position is read back from it. Set anchors, pivot and size first, then the anchored position.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};

    // The object's RectTransform, added if it has none yet (builders need it before Awake).
    static RectTransform& Of(GameObject& object);

    // In this object's local units: size = parent size × anchor span + sizeDelta, pivot at 0.
    Rect rect() const;
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // Resizes and keeps the children's anchored positions, as a screen resize does.
    void SetSizeDelta(glm::vec2 size);

    // Bounding box in screen pixels.
    Rect worldRect() const;
    // Hit test through the inverse world matrix, so rotated or scaled widgets test right.
    bool Contains(glm::vec2 screenPoint) const;

    // The parent's rect; empty at the origin when the parent has no RectTransform.
    Rect parentRect() const;

    // Layout against an explicit parent, for relayout while the parent is changing.
    Rect RectIn(glm::vec2 parentSize) const;
    glm::vec2 AnchorReference(const Rect& parent) const;
    // The parent went from `before` to `after`: children keep their anchored positions.
    void KeepChildrenAnchored(const Rect& before, const Rect& after);

private:
    friend class Canvas;

    Canvas* canvas_ = nullptr;  // set when this is a canvas's own rect
};

}  // namespace engine

/*
 * Finds or adds the object's RectTransform once, in Awake at the latest, and caches it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() {
    if (!rect_) rect_ = &RectTransform::Of(gameObject());
    return *rect_;
}

void Graphic::Awake() {
    rectTransform();
}

}  // namespace engine

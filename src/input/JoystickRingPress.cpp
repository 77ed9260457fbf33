/*
 * Hands a press on the ring over to the knob, then forwards the drags and the release to it. Only
 * a press inside the circle sets holding_, so the drags and release of a refused press go nowhere.
 */
#include "src/input/JoystickRingPress.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/input/JoystickMove.h"

void JoystickRingPress::OnPointerDown(const engine::PointerEventData& data) {
    JoystickMove* stick = knob.get();
    if (!stick || !stick->isActiveAndEnabled()) return;
    // The hit area is a square; only its circle takes hold.
    const float reach = engine::RectTransform::Of(gameObject()).worldRect().size.x / 2;
    if (glm::length(data.position - stick->rest()) > reach) return;
    holding_ = true;
    stick->TakeHold(data.position);
}

void JoystickRingPress::OnDrag(const engine::PointerEventData& data) {
    JoystickMove* stick = knob.get();
    if (holding_ && stick) stick->OnDrag(data);
}

void JoystickRingPress::OnPointerUp(const engine::PointerEventData& data) {
    if (!holding_) return;
    // Cleared before the knob is looked up, so the hold ends even when the knob is gone.
    holding_ = false;
    if (JoystickMove* stick = knob.get()) stick->OnEndDrag(data);
}

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

class JoystickMove;

// The move joystick's hit area: the ring and a margin around it. Thumbs land anywhere on the
// ring, not only on the knob, so a press here takes hold of the knob; a press on the knob itself
// goes to the knob and never reaches this.
class JoystickRingPress : public engine::Component,
                          public engine::PointerDownHandler,
                          public engine::PointerUpHandler,
                          public engine::DragHandler {
public:
    engine::Ref<JoystickMove> knob;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    // A press that never moved ends here too, so the knob always comes back.
    void OnPointerUp(const engine::PointerEventData& data) override;

private:
    bool holding_ = false;
};

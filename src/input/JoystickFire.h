/*
 * Records whether the button is pressed in one flag, which pointer down sets and pointer up
 * clears; Fire() reads it without changing it, so callers can poll it as often as they like.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

// A hold button: true while a pointer is down on it.
class JoystickFire : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler {
public:
    static inline JoystickFire* instance = nullptr;

    bool Fire() const { return _fire; }

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEventData&) override { _fire = true; }
    void OnPointerUp(const engine::PointerEventData&) override { _fire = false; }

private:
    bool _fire = false;
};

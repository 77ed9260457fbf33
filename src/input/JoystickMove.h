#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "src/match/JoystickData.h"
#include "src/match/MatchInput.h"

// The move joystick: a knob dragged within a circle around its rest position. It publishes the
// direction of the drag in the shared record that the player's Body reads every frame.
class JoystickMove : public engine::Component,
                     public engine::DragHandler,
                     public engine::EndDragHandler,
                     public engine::LayoutChangeHandler {
public:
    // The match's record of the player's intent, which the stick writes.
    static constexpr JoystickData& joystickData = replay::intent;

    std::function<void()> OnTouchDown;
    std::function<void(const JoystickData&)> OnTouchMove;
    std::function<void()> OnTouchUp;
    float R = 90.0f;  // knob travel on a 960-pixel-wide screen
    // Set by the scene: R is taken from the ring at start and on every layout, so that the knob
    // is always drawn inside its ring whatever the screen's shape.
    bool keepInRing = false;
    float angle = 0.0f;

    float H() const { return _h; }
    float V() const { return _v; }
    float radius() const { return _r; }
    glm::vec2 rest() const { return centerPos; }

    void SetJoystickdata(glm::vec2 pos);
    // A press beside the knob: the knob goes to the finger, as a drag to that point would, and
    // the drag goes on from there.
    void TakeHold(glm::vec2 pos);
    static void ResetJoystickData(float angle);
    void Regis();

    void Start() override { StartCoroutine(StartRoutine()); }
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    // A resized screen moves the ring: rest and travel follow it.
    void OnLayoutChanged() override;

private:
    engine::Routine StartRoutine();
    void TakeRestAndRadius();
    void FitTravelToRing();

    float _r = 0.0f;
    glm::vec2 centerPos{0.0f};
    bool isDrag = false;
    float _h = 0.0f;
    float _v = 0.0f;
    glm::vec3 restLocal_{0.0f};  // the rest relative to the ring, which a layout keeps
    bool measured_ = false;
};

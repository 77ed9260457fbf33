/*
 * Turns a dragged knob into a heading in the shared joystick record. StartRoutine() measures the
 * knob's rest and reach and binds the touch callbacks to the player's Body; after that each drag
 * runs through SetJoystickdata(), which limits the knob and writes the angle. Letting go returns
 * the knob to the centre but keeps the last heading.
 */
#include "src/input/JoystickMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Trig.h"
#include "engine/ui/RectTransform.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"

engine::Routine JoystickMove::StartRoutine() {
    // After every Start of the scene has run, so the arena has made the player's Body.
    co_await engine::WaitForEndOfFrame();
    restLocal_ = transform().localPosition();
    measured_ = true;
    TakeRestAndRadius();
    Regis();
    ResetJoystickData(90.0f);
}

void JoystickMove::TakeRestAndRadius() {
    if (keepInRing) FitTravelToRing();
    // R is the reach on a screen 960 wide: at 1920, an R of 30 gives 60. FitTravelToRing() has to
    // run before this, since it sets R.
    _r = static_cast<float>(engine::Screen::width) / 960.0f * R;
    const engine::Transform* ring = transform().parent();
    const glm::vec3 p = ring ? ring->TransformPoint(restLocal_) : restLocal_;
    centerPos = {p.x, p.y};
}

void JoystickMove::FitTravelToRing() {
    engine::Transform* ring = transform().parent();
    if (!ring || engine::Screen::width <= 0) return;
    const float ringHalf = engine::RectTransform::Of(ring->gameObject()).worldRect().size.x / 2;
    const float knobHalf = engine::RectTransform::Of(gameObject()).worldRect().size.x / 2;
    const float travel = std::max(ringHalf - knobHalf, 0.0f);
    // Undoes the scaling in TakeRestAndRadius(), so that _r comes out as travel again. A ring 200
    // wide and a knob 80 wide leave 100 - 40 = 60.
    R = travel * 960.0f / static_cast<float>(engine::Screen::width);
}

void JoystickMove::OnLayoutChanged() {
    // Until the routine has read restLocal_ there is no rest to work from, so earlier layout
    // changes are ignored.
    if (measured_) TakeRestAndRadius();
}

void JoystickMove::ResetJoystickData(float a) {
    joystickData.power = 1.0f;
    joystickData.angle360 = a;
}

void JoystickMove::Regis() {
    Body* body = MapManager::myBody();
    if (!body) return;
    // The callbacks hold a Ref, not the bare pointer, and do nothing once it yields null.
    engine::Ref<Body> target(body);
    OnTouchMove = [target](const JoystickData& data) {
        if (Body* b = target.get()) b->TouchMove(data);
    };
    OnTouchUp = [target] {
        if (Body* b = target.get()) b->TouchUp();
    };
}

void JoystickMove::SetJoystickdata(glm::vec2 pos) {
    glm::vec2 d = pos - centerPos;
    const float m = std::sqrt(d.x * d.x + d.y * d.y);
    if (m > _r) pos = centerPos + (d / m) * _r;
    transform().SetPosition({pos.x, pos.y, 0.0f});
    d = pos - centerPos;
    _h = d.x;
    _v = d.y;
    angle = engine::Atan2(_v, _h) * 57.29578f;
    joystickData.power = 1.0f;
    joystickData.angle360 = angle < 0.0f ? angle + 360.0f : angle;
}

void JoystickMove::TakeHold(glm::vec2 pos) {
    isDrag = true;
    SetJoystickdata(pos);
}

void JoystickMove::OnDrag(const engine::PointerEventData& data) {
    if (!isDrag) isDrag = true;
    SetJoystickdata(data.position);
}

void JoystickMove::OnEndDrag(const engine::PointerEventData&) {
    if (isDrag) isDrag = false;
    transform().SetPosition({centerPos.x, centerPos.y, 0.0f});
    // Moving the knob to the centre computes an angle from a zero vector and overwrites the
    // record, so the heading is saved first and put back after.
    const float a = joystickData.angle360;
    SetJoystickdata(centerPos);
    ResetJoystickData(a);
}

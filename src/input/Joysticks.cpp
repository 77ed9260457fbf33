/*
 * Turns a mouse drag into a direction and a graded power and hands them to the player's Body
 * through callbacks. Start records the rest positions and the canvas scale that the other steps
 * rely on, so isStarted guards the entry points that may run before it. A press inside touchArea
 * sets isOnArea and touchOrigin, a move measures from that origin and fills `data`, and a release
 * puts the base and the control back.
 */
#include "src/input/Joysticks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Trig.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"

namespace {
// Takes the scale of the nearest Canvas, looking at the object itself first and then up through
// its parents. A null object, or one under no Canvas, gets 1.
float CanvasScaleOf(const engine::GameObject* object) {
    for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (const auto* canvas = t->gameObject().GetComponent<engine::Canvas>())
            return canvas->scaleFactor();
    }
    return 1.0f;
}
}  // namespace

void Joysticks::SetJoystickEnabled(bool value) {
    m_enabled = value;
    if (isStarted) ResetJoystick();
}

void Joysticks::SetVisible(bool value) {
    m_visible = value;
    if (isStarted) ApplyVisible();
}

void Joysticks::ApplyVisible() {
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetEnabled(m_visible);
    if (control) {
        if (auto* image = control->GetComponent<engine::Image>()) image->SetEnabled(m_visible);
    }
}

void Joysticks::Start() {
    engine::Input::SetMultiTouchEnabled(true);
    touchSupported = engine::Input::touchSupported();
    self = &gameObject();
    selfDefaultPosition = self->transform().position();
    selfRestLocal_ = self->transform().localPosition();
    scaleFactor = CanvasScaleOf(control ? control : self);
    // A width or height above 1 marks the area as given in canvas units, which become screen
    // fractions here: 200 units at scale 2 on a screen 1000 pixels wide give 0.4. scaleFactor has
    // to be set first.
    if (touchArea.z > 1.0f || touchArea.w > 1.0f) {
        const float w = static_cast<float>(engine::Screen::width);
        const float h = static_cast<float>(engine::Screen::height);
        touchArea = {touchArea.x * scaleFactor / w, touchArea.y * scaleFactor / h,
                     touchArea.z * scaleFactor / w, touchArea.w * scaleFactor / h};
    }
    if (control) ctrlDefaultLocalPos = control->transform().localPosition();
    isDragged = false;
    isStarted = true;
    isOnArea = false;
    ReplaceImmediate();
    ApplyVisible();
    Regis();
}

void Joysticks::Update() {
    // The arena may start after us and make the player's Body only then.
    if (!OnTouchMove) Regis();
    if (!m_enabled || touchSupported) return;
    // The press is handled first, so a move in the same frame already has its origin.
    if (engine::Input::GetMouseButtonDown(0)) InputMouseDown();
    if (engine::Input::GetMouseButton(0)) InputMouseMove();
    if (engine::Input::GetMouseButtonUp(0)) InputMouseUp();
}

void Joysticks::OnLayoutChanged() {
    if (!isStarted) return;
    const engine::Transform* parent = self->transform().parent();
    // The stored rest is relative to the parent, so it is turned into a world position again. The
    // base itself moves there only at the next ReplaceImmediate.
    selfDefaultPosition = parent ? parent->TransformPoint(selfRestLocal_) : selfRestLocal_;
    scaleFactor = CanvasScaleOf(control ? control : self);
}

void Joysticks::OnDisable() {
    if (isStarted) ResetJoystick();
}

void Joysticks::ResetJoystick() {
    isOnArea = false;
    isDragged = false;
    ReplaceImmediate();
}

void Joysticks::ReplaceImmediate() {
    if (!locked && self) self->transform().SetPosition(selfDefaultPosition);
    if (control) control->transform().SetLocalPosition(ctrlDefaultLocalPos);
}

void Joysticks::Regis() {
    // With no Body yet the callbacks stay unset and Update tries again. Each callback tests the
    // Ref when it runs, because the Body may be gone by then.
    engine::Ref<Body> target(MapManager::myBody());
    if (!target) return;
    OnTouchMove = [target](const JoystickData& d) {
        if (Body* b = target.get()) b->TouchMove(d);
    };
    OnTouchUp = [target] {
        if (Body* b = target.get()) b->TouchUp();
    };
}

void Joysticks::PressAt(glm::vec2 p) {
    const float w = static_cast<float>(std::max(engine::Screen::width, 1));
    const float h = static_cast<float>(std::max(engine::Screen::height, 1));
    const glm::vec2 f(p.x / w, p.y / h);
    isOnArea = f.x >= touchArea.x && f.x <= touchArea.x + touchArea.z && f.y >= touchArea.y &&
               f.y <= touchArea.y + touchArea.w;
    if (!isOnArea) return;
    // A locked stick measures from its control's position, so a press beside it already gives a
    // direction. A floating one moves its base to the press and measures from there.
    if (locked) {
        touchOrigin = control ? control->transform().position() : glm::vec3(p, 0.0f);
    } else {
        touchOrigin = {p, 0.0f};
        if (self) self->transform().SetPosition({p, 0.0f});
    }
    if (OnTouchDown) OnTouchDown();
}

void Joysticks::InputMouseDown() {
    PressAt(glm::vec2(engine::Input::mousePosition()));
}

bool Joysticks::MoveTo(glm::vec2 p) {
    if (!isOnArea) return true;
    const glm::vec2 o = glm::vec2(touchOrigin) / scaleFactor;
    const glm::vec2 c = p / scaleFactor;
    float h = glm::length(c - o);
    // Too short a drag has no usable direction, so the last output stands. This is the one case
    // that returns false, which ends TouchDown's loop.
    if (h < 0.01f) return false;
    isDragged = true;
    const glm::vec2 d = c - o;
    const float a = engine::Atan2(d.y, d.x);
    if (control) {
        // The control stops at controlRadius while the angle still follows the pointer. With a
        // radius of 200 and scale 2, a drag of 100 pixels is 50 units and a power of 0.25; 600
        // pixels is 300 units, cut to 200, a power of 1.
        h = std::min(h, controlRadius);
        control->transform().SetLocalPosition({h * engine::Cos(a) + ctrlDefaultLocalPos.x,
                                               h * engine::Sin(a) + ctrlDefaultLocalPos.y,
                                               ctrlDefaultLocalPos.z});
    }
    if (OnTouchMove) {
        data.power = h / controlRadius;
        data.radians = a;
        data.angle = a * 57.29578f;
        // Negative angles wrap to the upper half of the circle: -90 becomes 270.
        data.angle360 = data.angle < 0.0f ? data.angle + 360.0f : data.angle;
        OnTouchMove(data);
    }
    return true;
}

void Joysticks::InputMouseMove() {
    MoveTo(glm::vec2(engine::Input::mousePosition()));
}

void Joysticks::InputMouseUp() {
    isOnArea = false;
    isDragged = false;
    ReplaceImmediate();
    if (OnTouchUp) OnTouchUp();
}

void Joysticks::TouchDown() {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch& t = engine::Input::GetTouch(i);
        if (t.phase == engine::TouchPhase::Began) {
            PressAt(t.position);
        } else if (t.phase == engine::TouchPhase::Moved && isOnArea) {
            if (!MoveTo(t.position)) return;
        } else if (t.phase == engine::TouchPhase::Ended && isOnArea) {
            InputMouseUp();
        }
    }
}

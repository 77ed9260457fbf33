#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventHandlers.h"
#include "src/match/JoystickData.h"

namespace engine {
class GameObject;
}
class Body;

// A floating or locked joystick with graded power that pushes its output to the player's Body.
// It reads the mouse; on a touch device its step does nothing.
class Joysticks : public engine::Component, public engine::LayoutChangeHandler {
public:
    std::function<void()> OnTouchDown;
    std::function<void(const JoystickData&)> OnTouchMove;
    std::function<void()> OnTouchUp;
    engine::GameObject* control = nullptr;
    float controlRadius = 200.0f;
    glm::vec4 touchArea{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as screen fractions
    JoystickData data{0, 0, 0, 0};
    glm::vec3 touchOrigin{0.0f};
    float scaleFactor = 1.0f;
    engine::GameObject* self = nullptr;
    glm::vec3 selfDefaultPosition{0.0f};
    glm::vec3 ctrlDefaultLocalPos{0.0f};
    bool isStarted = false;
    bool isOnArea = false;
    bool isDragged = false;
    bool locked = false;
    Body* controlBody = nullptr;
    int touchFingerId = 0;
    bool touchSupported = false;
    bool touchStart = false;
    engine::TouchPhase touchPhase = engine::TouchPhase::Ended;

    bool joystickEnabled() const { return m_enabled; }
    void SetJoystickEnabled(bool value);
    bool visible() const { return m_visible; }
    void SetVisible(bool value);

    void ReplaceImmediate();
    void Regis();
    void ResetJoystick();
    void InputMouseDown();
    void InputMouseMove();
    void InputMouseUp();
    // The touch routine that no step calls (touch devices: see the class comment).
    void TouchDown();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    // A resized screen moves the base's rest and changes the canvas scale.
    void OnLayoutChanged() override;

private:
    void PressAt(glm::vec2 p);
    bool MoveTo(glm::vec2 p);
    void ApplyVisible();

    bool m_enabled = true;
    bool m_visible = true;
    glm::vec3 selfRestLocal_{0.0f};  // the base's rest in its parent, which a layout keeps
};

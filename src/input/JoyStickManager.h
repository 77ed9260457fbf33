#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

// A value record of the pointer joystick; nothing reads it.
struct JoyStickData {
    JoyStickData(float power_ = 0.0f, float angle360_ = 0.0f)
        : power(power_), angle360(angle360_) {}
    float power;
    float angle360;
};

// A knob that jumps to the pointer, follows a drag within its ring and springs back. It logs every
// event and steers nothing.
class JoyStickManager : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler,
                        public engine::PointerClickHandler,
                        public engine::LayoutChangeHandler {
public:
    static inline JoyStickData joyStickData{0.0f, 0.0f};

    engine::RectTransform* pivotImage = nullptr;
    engine::RectTransform* background = nullptr;
    float radius = 0.0f;
    bool isLocked = false;

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;
    // A resized screen moves the knob's rest with its ring.
    void OnLayoutChanged() override;

    glm::vec3 knobRest() const { return originalPos; }

private:
    void Place(glm::vec2 pointer);

    glm::vec3 originalPos{0.0f};
    glm::vec3 touchPos{0.0f};
    glm::vec3 offserPos{0.0f};
    glm::vec3 pivotImagePos{0.0f};
    glm::vec3 offset{0.0f};
    float radiusSqr = 0.0f;
    glm::vec3 restLocal_{0.0f};  // the knob's rest in its parent, which a layout keeps
};

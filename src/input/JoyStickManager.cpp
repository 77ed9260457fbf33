/*
 * Moves a knob image with the pointer and logs the pointer events. Awake() records the knob's
 * resting place and the ring's radius, on which Place() relies for both a press and a drag;
 * OnEndDrag() puts the knob back. OnLayoutChanged() works out the resting place again when the
 * layout moves.
 */
#include "src/input/JoyStickManager.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace {
// Vectors as the engine's log prints them.
std::string Print(glm::vec3 v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return buffer;
}
std::string Print(glm::vec2 v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", v.x, v.y);
    return buffer;
}
}  // namespace

void JoyStickManager::Awake() {
    if (pivotImage) {
        originalPos = pivotImage->transform().position();
        // The local position outlives a layout change, while the world position above does not;
        // OnLayoutChanged() rebuilds the second from the first.
        restLocal_ = pivotImage->transform().localPosition();
    }
    joyStickData = JoyStickData(0.0f, 0.0f);
    // Half the ring's width; without a background the radius set on the component stands.
    if (background) radius = background->sizeDelta.x * 0.5f;
    radiusSqr = radius * radius;
    offset = glm::vec3(0.0f);
    engine::Log::Line("pos" + Print(originalPos));
}

void JoyStickManager::OnLayoutChanged() {
    if (!pivotImage) return;
    const engine::Transform* parent = pivotImage->transform().parent();
    originalPos = parent ? parent->TransformPoint(restLocal_) : restLocal_;
}

void JoyStickManager::Place(glm::vec2 pointer) {
    touchPos = {pointer, 0.0f};
    offserPos = touchPos - originalPos;
    // Comparing squares avoids a root, and normalize() is reached only for a non-zero vector. With
    // radius 50 and a pointer (60, 80) away, 10000 exceeds 2500, the direction is (0.6, 0.8) and
    // the knob stops (30, 40) from its rest.
    if (glm::dot(offserPos, offserPos) > radiusSqr) {
        pivotImagePos = originalPos + glm::normalize(offserPos) * radius + offset;
    } else {
        pivotImagePos = originalPos + offserPos + offset;
    }
    if (pivotImage) pivotImage->transform().SetPosition(pivotImagePos);
}

void JoyStickManager::OnPointerDown(const engine::PointerEventData& data) {
    Place(data.position);
    engine::Log::Line("pointdown" + Print(data.position) + gameObject().name);
}

void JoyStickManager::OnDrag(const engine::PointerEventData& data) {
    Place(data.position);
    engine::Log::Line("drag" + Print(data.position) + gameObject().name);
}

void JoyStickManager::OnEndDrag(const engine::PointerEventData& data) {
    pivotImagePos = originalPos;
    if (pivotImage) pivotImage->transform().SetPosition(pivotImagePos);
    engine::Log::Line("end drag" + Print(data.position) + gameObject().name + " " +
                      Print(pivotImagePos));
}

void JoyStickManager::OnPointerClick(const engine::PointerEventData& data) {
    engine::Log::Line("pointclick" + Print(data.position) + gameObject().name);
}

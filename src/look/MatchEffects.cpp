/*
 * Turns match events into bursts on four emitters and picks the Bodies' tints. An emitter that is
 * not set simply drops its effect.
 */
#include "src/look/MatchEffects.h"

#include <cmath>

#include "engine/render/ParticleSystem.h"

namespace {

glm::vec4 Hsv(float h, float s, float v) {
    const glm::vec3 k = glm::mod(glm::vec3(5.0f, 3.0f, 1.0f) + h * 6.0f, 6.0f);
    const glm::vec3 rgb = v - v * s * glm::clamp(glm::min(k, 4.0f - k), 0.0f, 1.0f);
    return {rgb, 1.0f};
}

}  // namespace

void MatchEffects::OnDestroy() {
    // A later Awake may have taken over the pointer, which must then stay.
    if (instance == this) instance = nullptr;
}

glm::vec4 MatchEffects::TintOf(std::size_t index, bool isMyBody) {
    if (isMyBody) return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
    // Golden-ratio steps round the wheel, stepping over the player's yellow.
    float h = std::fmod(0.61803399f * static_cast<float>(index) + 0.58f, 1.0f);
    // Index 1 lands on 0.198 and moves to 0.298.
    if (h > 0.1f && h < 0.2f) h += 0.1f;
    return Hsv(h, 0.6f, 1.0f);
}

void MatchEffects::Pop(glm::vec3 at, glm::vec4 tint) {
    if (pops) pops->Burst(at, 7, tint, 2.5f, 0.22f);
}

void MatchEffects::Hit(glm::vec3 at) {
    if (sparks) sparks->Burst(at, 4, {1.0f, 0.35f, 0.25f, 1.0f}, 4.0f, 0.16f);
}

void MatchEffects::Steal(glm::vec3 at) {
    if (sparks) sparks->Burst(at, 10, {1.0f, 0.84f, 0.2f, 1.0f}, 5.0f, 0.3f);
}

void MatchEffects::Burst(glm::vec3 at, glm::vec4 tint) {
    if (!bursts) return;
    bursts->Burst(at, 36, tint, 7.0f, 0.45f);
    bursts->Burst(at, 12, {1.0f, 1.0f, 1.0f, 1.0f}, 3.5f, 0.6f);
}

void MatchEffects::Trail(glm::vec3 at, glm::vec4 tint) {
    if (trails) trails->Burst(at, 1, glm::vec4(glm::vec3(tint), 0.7f), 0.3f, 0.55f);
}

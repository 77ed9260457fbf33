/*
 * Derives a Body's visual feedback by comparing its state in each LateUpdate with what was
 * remembered from the frame before. Start takes the tint and the first health and position, so
 * nothing flashes or trails at the outset. While the Body lives, the flash, the circle and the
 * trail are updated in turn; once it is dead, only the grey colour is written.
 */
#include "src/look/BodyLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "src/look/MatchEffects.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"

namespace {
const glm::vec4 kHurt{1.0f, 0.45f, 0.45f, 1.0f};
}

void BodyLook::Start() {
    body_ = GetComponent<Body>();
    if (!body_) return;
    std::size_t index = 0;
    if (const MapManager* map = MapManager::instance) {
        const auto& bodies = map->gameBodyList;
        // A Body that is not in the list gets the list's size as its index.
        index = static_cast<std::size_t>(std::find(bodies.begin(), bodies.end(), body_) -
                                         bodies.begin());
    }
    tint = MatchEffects::TintOf(index, body_->isMyBody);
    lastHealth_ = body_->bodyCurrentHealth;
    lastPuff_ = transform().position();
}

void BodyLook::LateUpdate() {
    if (!body_) return;
    MatchEffects* effects = MatchEffects::instance;
    if (body_->isDead()) {
        if (!burst_ && effects) effects->Burst(transform().position(), tint);
        // Set even when there are no effects, so the burst plays at most once. The return below
        // keeps Flash from painting over the grey.
        burst_ = true;
        if (body_->bodySprite) body_->bodySprite->color = {0.45f, 0.45f, 0.45f, 0.7f};
        return;
    }
    const float dt = engine::Time::deltaTime;
    Flash(dt);
    EaseCircle(dt);
    LeaveTrail();
}

void BodyLook::Flash(float dt) {
    const float health = body_->bodyCurrentHealth;
    // Contact hurts every frame: the flash restarts only once the last one has half faded.
    if (health < lastHealth_ && flash_ < flashTime * 0.5f) {
        flash_ = flashTime;
        if (MatchEffects::instance) MatchEffects::instance->Hit(transform().position());
    }
    lastHealth_ = health;
    flash_ = std::max(0.0f, flash_ - dt);
    if (body_->bodySprite) {
        const float t = flashTime > 0.0f ? flash_ / flashTime : 0.0f;
        body_->bodySprite->color = glm::mix(glm::vec4(1.0f), kHurt, t);
    }
}

void BodyLook::EaseCircle(float dt) {
    engine::SpriteRenderer* circle = body_->denfendCircle;
    if (!circle) return;
    const float actual = circle->transform().localScale().x;
    // A negative shownCircle_ means nothing has been shown yet. Then, or when the circle has
    // practically no size, the drawn size jumps straight to the actual one.
    if (shownCircle_ < 0.0f || !(actual > 1e-4f)) shownCircle_ = actual;
    // The share of the gap that is left depends on elapsed time, not on the number of frames: 0.12
    // s leaves about 37% of it, in one frame or in several.
    const float keep = circleEaseTime > 0.0f ? std::exp(-dt / circleEaseTime) : 0.0f;
    shownCircle_ = actual + (shownCircle_ - actual) * keep;
    // The scale is relative to the circle's own, which stays as the rules set it: shown 2.5
    // against an actual 3 gives about 0.83.
    circle->drawScale = glm::vec2(actual > 1e-4f ? shownCircle_ / actual : 1.0f);
}

void BodyLook::LeaveTrail() {
    const glm::vec3 at = transform().position();
    if (body_->currentSpeedScale <= 1.0f || body_->currentSpeed <= 0.0f) {
        // Following the Body while it is not sped up makes a trail begin where the speed-up does.
        lastPuff_ = at;
        return;
    }
    MatchEffects* effects = MatchEffects::instance;
    // Evenly spaced puffs along the way, whatever the frame rate.
    const glm::vec3 step = at - lastPuff_;
    const float length = glm::length(step);
    // After a jump of more than 20 spacings the last puff is placed one spacing behind, so no line
    // of puffs is drawn across the gap.
    if (length > 20.0f * trailSpacing) lastPuff_ = at - step / length * trailSpacing;
    // The remainder carries over to the next frame: with a spacing of 0.35, a move of 1.0 leaves
    // two puffs and 0.3 to go.
    while (effects && glm::length(at - lastPuff_) >= trailSpacing) {
        lastPuff_ += glm::normalize(at - lastPuff_) * trailSpacing;
        effects->Trail(lastPuff_, tint);
    }
}

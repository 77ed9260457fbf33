/*
 * Shows the arrow only while the Body is the player's and sets its place anew each frame, after
 * the frame's updates. The Body is looked up until it is found.
 */
#include "src/look/PlayerMarker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Rot.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "src/match/Body.h"

void PlayerMarker::LateUpdate() {
    if (!arrow) return;
    if (!body_) body_ = gameObject().GetComponent<Body>();
    const bool mine = body_ && body_->isMyBody;
    engine::GameObject& o = arrow->gameObject();
    if (o.activeSelf() != mine) o.SetActive(mine);
    if (!mine) return;
    // The remainder is taken in double before narrowing, so the bob stays smooth as the time
    // grows. A quarter of a period gives phase 0.25 and the full lift.
    const float phase = static_cast<float>(std::fmod(engine::Time::time, double{period})) / period;
    const float lift = bob * std::sin(phase * 6.2831855f);
    // Upright whichever way the Body turns.
    o.transform().SetPositionAndRot(transform().position() + glm::vec3(0.0f, height + lift, 0.0f),
                                    engine::Rot());
}

/*
 * Interpolates localScale from from_ to to_ in Update once the delay is over. Until then TakeOver
 * has not run, so a waiting tween leaves one already running in charge. The last step sets to_
 * itself, free of rounding.
 */
#include "engine/ui/ScaleTween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Far below one frame, far above the rounding of summed float steps.
constexpr double kTimeSlack = 1e-5;
}  // namespace

void ScaleTween::Begin(glm::vec3 toScale, float duration, float delay) {
    from_ = transform().localScale();
    moving_ = false;
    to_ = toScale;
    // A caller who wants another ease has to set it after Begin.
    ease = Ease::Linear;
    duration_ = std::max(duration, 0.0f);
    delay_ = std::max(delay, 0.0f);
    elapsed_ = 0.0;
    beganFrame_ = Time::frameCount;
    running_ = true;
    if (delay_ == 0.0f) TakeOver();
    if (duration_ == 0.0f && delay_ == 0.0f) {
        transform().SetLocalScale(to_);
        running_ = false;
    }
}

void ScaleTween::TakeOver() {
    moving_ = true;
    from_ = transform().localScale();
    for (const auto& c : gameObject().components()) {
        auto* other = dynamic_cast<ScaleTween*>(c.get());
        if (other && other != this) other->Stop();
    }
}

void ScaleTween::Update() {
    // The frame that asked for the tween has already spent its time.
    if (!running_ || Time::frameCount == beganFrame_) return;
    elapsed_ += Time::deltaTime;
    const double moving = elapsed_ - delay_;
    // Steps that sum to 0.4999999 for a delay of 0.5 still count as having reached it.
    if (moving < -kTimeSlack) return;
    if (!moving_) TakeOver();
    // A duration of 0 ends here, so the division below never sees it.
    if (moving + kTimeSlack >= duration_) {
        transform().SetLocalScale(to_);
        running_ = false;
        return;
    }
    const float t = static_cast<float>(std::max(moving, 0.0) / duration_);
    transform().SetLocalScale(from_ + (to_ - from_) * Eased(t));
}

float ScaleTween::Eased(float t) const {
    switch (ease) {
        case Ease::OutQuad:
            // Fast at first, then slowing: t = 0.5 gives 0.75.
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::Linear:
            break;
    }
    return t;
}

}  // namespace engine

#include "engine/ui/Tween.h"

#include "engine/core/GameObject.h"

namespace engine {

ScaleTween& Tween::ScaleTo(GameObject& target, glm::vec3 toScale, float duration, float delay) {
    auto* tween = target.GetComponent<ScaleTween>();
    if (!tween) tween = &target.AddComponent<ScaleTween>();
    tween->Begin(toScale, duration, delay);
    return *tween;
}

}  // namespace engine

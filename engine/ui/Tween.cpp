#include "engine/ui/Tween.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

ScaleTween& Tween::ScaleTo(GameObject& target, glm::vec3 toScale, float duration, float delay) {
    // An idle tween is reused; a delayed one waits beside the running one and takes over later.
    std::vector<ScaleTween*> tweens;
    target.GetComponents(tweens);
    if (delay <= 0.0f) {
        for (ScaleTween* t : tweens)
            t->Stop();
    }
    ScaleTween* tween = nullptr;
    for (ScaleTween* t : tweens) {
        if (!t->running()) {
            tween = t;
            break;
        }
    }
    if (!tween) tween = &target.AddComponent<ScaleTween>();
    tween->Begin(toScale, duration, delay);
    return *tween;
}

}  // namespace engine

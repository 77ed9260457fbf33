#include "engine/ui/Tween.h"

#include "engine/core/GameObject.h"

namespace engine {

ScaleTween& Tween::ScaleTo(GameObject& target, glm::vec3 toScale, float duration, float delay) {
    // An idle tween is reused; a delayed one waits beside the running one and takes over later.
    // The components are walked in place: a pulse in a steady frame allocates nothing.
    ScaleTween* tween = nullptr;
    for (const auto& c : target.components()) {
        auto* t = dynamic_cast<ScaleTween*>(c.get());
        if (!t) continue;
        if (delay <= 0.0f) t->Stop();
        if (!tween && !t->running()) tween = t;
    }
    if (!tween) tween = &target.AddComponent<ScaleTween>();
    tween->Begin(toScale, duration, delay);
    return *tween;
}

void Tween::Prepare(GameObject& target, int count) {
    int have = 0;
    for (const auto& c : target.components())
        have += dynamic_cast<ScaleTween*>(c.get()) ? 1 : 0;
    for (; have < count; ++have)
        target.AddComponent<ScaleTween>();
}

}  // namespace engine

/*
 * Passes a component's requests on through its GameObject to the scene, whose routine host starts
 * and stops the coroutines. The calls follow gameObject_ unchecked, so it must be set before they
 * are used.
 */
#include "engine/core/Component.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/core/Scene.h"

namespace engine {

std::string_view Component::name() const {
    return gameObject_->name;
}

// The flag changes before the scene is told, so RefreshLive sees the new value; setting the same
// value again does nothing.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->scene().RefreshLive(*this);
}

bool Component::isActiveAndEnabled() const {
    return awoken_ && enabled_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine&& routine) {
    return gameObject_->scene().routineHost().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    gameObject_->scene().routineHost().Stop(id);
}

void Component::StopAllCoroutines() {
    gameObject_->scene().routineHost().StopAll(handle());
}

// Gives a line such as "fault in Update of Player: bad index".
void LogCallbackFault(const Component& component, const char* callback, const char* message) {
    std::string line = "fault in ";
    line += callback;
    line += " of ";
    line += component.name();
    line += ": ";
    line += message;
    Log::Line(line);
}

}  // namespace engine

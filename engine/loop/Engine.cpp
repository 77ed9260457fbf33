/*
 * Drives one frame from the clock to the picture, handing the active scene through its stages in a
 * fixed order. The pause state is read once at the top, so a pause begun during the updates
 * changes the choice of stages only from the next frame. The active scene is looked up again for
 * the render, since the pending load may have replaced it.
 */
#include "engine/loop/Engine.h"

#include <algorithm>

#include "engine/core/Pause.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/SceneServices.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Engine::Engine(Platform& platform) : platform_(&platform) {
    SceneServices::Install();
}

void Engine::MeasuredFrame(double realSeconds) {
    // Clamped while still a double, so a huge gap is cut before it narrows to float.
    Frame(static_cast<float>(std::clamp(realSeconds, 0.0, double{Time::kMaxMeasuredStep})));
}

void Engine::Frame(float unscaledStep, bool draw) {
    const bool paused = Pause::held();
    Time::Advance(std::clamp(unscaledStep, 0.0f, Time::kMaxStep), paused);

    InputState& input = Input::State();
    input.BeginFrame();
    platform_->PollInput(input);
    if (afterInput) afterInput();

    if (Scene* scene = SceneManager::GetActiveScene()) {
        if (EventSystem* events = EventSystem::current()) events->Process();
        if (paused) {
            scene->RunPausedUpdates();
        } else {
            // Contacts are taken before the updates: a move made in Update reaches the triggers in
            // the next frame's step.
            scene->physics().Step();
            scene->RunStarts();
            scene->RunUpdates();
            scene->routines().RunTimed();
            scene->RunLateUpdates();
            scene->routines().RunEndOfFrame();
        }
        scene->FlushDestroyed();
    }
    SceneManager::ProcessPendingLoad();

    if (!draw) return;
    if (Scene* scene = SceneManager::GetActiveScene()) platform_->Render(*scene);
}

}  // namespace engine

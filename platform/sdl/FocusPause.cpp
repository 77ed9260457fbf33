#include "platform/sdl/FocusPause.h"

#include "engine/core/Time.h"

namespace sdl {

void FocusPause::SetMinimised(bool minimised) {
    minimised_ = minimised;
    Apply();
}

void FocusPause::SetFocused(bool focused) {
    unfocused_ = !focused;
    Apply();
}

void FocusPause::Apply() {
    const bool pause = minimised_ || unfocused_;
    if (pause == paused_) return;
    paused_ = pause;
    if (pause) {
        savedScale_ = engine::Time::timeScale;
        engine::Time::timeScale = 0.0f;
        return;
    }
    // The game may have set its own scale meanwhile; that one wins.
    if (engine::Time::timeScale == 0.0f) engine::Time::timeScale = savedScale_;
}

}  // namespace sdl

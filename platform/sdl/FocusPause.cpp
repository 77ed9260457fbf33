#include "platform/sdl/FocusPause.h"

#include "engine/core/Pause.h"

namespace sdl {

FocusPause::~FocusPause() {
    if (held_) engine::Pause::Hold(engine::Pause::Holder::focus, false);
}

void FocusPause::SetMinimised(bool minimised) {
    minimised_ = minimised;
    Apply();
}

void FocusPause::SetFocused(bool focused) {
    unfocused_ = !focused;
    Apply();
}

// Only a change of this one's own state touches the hold: another FocusPause (the page's, over
// the window's) may hold it while this one has nothing to let go of.
void FocusPause::Apply() {
    if (held_ == paused()) return;
    held_ = paused();
    engine::Pause::Hold(engine::Pause::Holder::focus, held_);
}

}  // namespace sdl

#include "platform/sdl/FocusPause.h"

#include "engine/core/Pause.h"

namespace sdl {

FocusPause::~FocusPause() {
    if (paused()) engine::Pause::Hold(engine::Pause::Holder::focus, false);
}

void FocusPause::SetMinimised(bool minimised) {
    minimised_ = minimised;
    Apply();
}

void FocusPause::SetFocused(bool focused) {
    unfocused_ = !focused;
    Apply();
}

void FocusPause::Apply() {
    engine::Pause::Hold(engine::Pause::Holder::focus, paused());
}

}  // namespace sdl

/*
 * Replays scripted input into the engine's input state, and serves as the current native dialog
 * while the platform lives.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace headless {

using engine::ScriptEvent;

HeadlessPlatform::HeadlessPlatform(engine::InputScript script) : script_(std::move(script)) {
    engine::NativeDialog::SetCurrent(&dialog_);
}

HeadlessPlatform::~HeadlessPlatform() {
    // Another dialog may have been made current since; that one stays.
    if (&engine::NativeDialog::Current() == &dialog_) engine::NativeDialog::SetCurrent(nullptr);
}

void HeadlessPlatform::PollInput(engine::InputState& input) {
    // Answers given on earlier frames arrive now; this frame's answers arrive next frame.
    dialog_.Deliver();
    // The margin lets an event through when rounding leaves the clock a hair short of its time.
    const double now = engine::Time::unscaledTime + 1e-9;
    while (next_ < script_.events.size() && script_.events[next_].time <= now) {
        Apply(script_.events[next_++], input);
    }
    for (const ScriptEvent& event : sent_)
        Apply(event, input);
    sent_.clear();
}

void HeadlessPlatform::Apply(const ScriptEvent& e, engine::InputState& input) {
    if (!engine::ApplyScriptEvent(e, input)) dialog_.Answer(e.answer);
}

}  // namespace headless

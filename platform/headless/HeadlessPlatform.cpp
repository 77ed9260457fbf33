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
    if (&engine::NativeDialog::Current() == &dialog_) engine::NativeDialog::SetCurrent(nullptr);
}

void HeadlessPlatform::PollInput(engine::InputState& input) {
    // Answers given on earlier frames arrive now; this frame's answers arrive next frame.
    dialog_.Deliver();
    const double now = engine::Time::unscaledTime + 1e-9;
    while (next_ < script_.events.size() && script_.events[next_].time <= now) {
        Apply(script_.events[next_++], input);
    }
    for (const ScriptEvent& event : sent_)
        Apply(event, input);
    sent_.clear();
}

void HeadlessPlatform::Apply(const ScriptEvent& e, engine::InputState& input) {
    const glm::vec2 p(e.x, e.y);
    switch (e.kind) {
        case ScriptEvent::Kind::PointerDown:
            if (e.pointerId == 0) {
                input.PressMouse(0, p);
            } else {
                input.TouchDown(e.pointerId, p);
            }
            break;
        case ScriptEvent::Kind::PointerMove:
            if (e.pointerId == 0) {
                input.MoveMouse(p);
            } else {
                input.TouchMove(e.pointerId, p);
            }
            break;
        case ScriptEvent::Kind::PointerUp:
            if (e.pointerId == 0) {
                input.ReleaseMouse(0, p);
            } else {
                input.TouchUp(e.pointerId, p);
            }
            break;
        case ScriptEvent::Kind::KeyDown:
        case ScriptEvent::Kind::KeyUp: {
            engine::KeyCode key;
            if (!engine::KeyFromName(e.key, key)) {
                engine::Log::Line("input script: unknown key " + e.key);
                break;
            }
            if (e.kind == ScriptEvent::Kind::KeyDown) {
                input.PressKey(key);
            } else {
                input.ReleaseKey(key);
            }
            break;
        }
        case ScriptEvent::Kind::Text:
            input.text += e.text;
            break;
        case ScriptEvent::Kind::Dialog:
            dialog_.Answer(e.answer);
            break;
    }
}

}  // namespace headless

#pragma once

#include "engine/platform/InputScript.h"
#include "engine/platform/Platform.h"
#include "platform/headless/ScriptedDialog.h"

namespace headless {

// No window: a fixed frame step, input from a script. Pointer 0 is the mouse's left button;
// other pointer ids are touches with that finger id.
class HeadlessPlatform final : public engine::Platform {
public:
    explicit HeadlessPlatform(engine::InputScript script = {});
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    ~HeadlessPlatform() override;

    void PollInput(engine::InputState& input) override;
    // An event for the next frame, after the script's events of that frame (tests drive input
    // this way without knowing the clock).
    void Send(engine::ScriptEvent event) { sent_.push_back(std::move(event)); }
    ScriptedDialog& dialog() { return dialog_; }
    std::size_t eventsLeft() const { return script_.events.size() - next_; }

private:
    void Apply(const engine::ScriptEvent& event, engine::InputState& input);

    engine::InputScript script_;
    std::size_t next_ = 0;
    std::vector<engine::ScriptEvent> sent_;
    ScriptedDialog dialog_;
};

}  // namespace headless

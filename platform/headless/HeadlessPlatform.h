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
    ScriptedDialog& dialog() { return dialog_; }
    std::size_t eventsLeft() const { return script_.events.size() - next_; }

private:
    void Apply(const engine::ScriptEvent& event, engine::InputState& input);

    engine::InputScript script_;
    std::size_t next_ = 0;
    ScriptedDialog dialog_;
};

}  // namespace headless

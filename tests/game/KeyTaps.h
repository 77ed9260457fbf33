#pragma once

#include <optional>

#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"

namespace gametest {

// Frames that may carry one key press (down and up within the frame), for the keys that the
// game reads as edges: Escape, M.
class KeyTaps : public engine::Platform {
public:
    KeyTaps() : engine_(*this) {}

    void Tap(engine::KeyCode key) {
        next_ = key;
        engine_.Frame(engine::Time::kDefaultStep);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_.Frame(engine::Time::kDefaultStep);
    }
    void PollInput(engine::InputState& input) override {
        if (!next_) return;
        input.PressKey(*next_);
        input.ReleaseKey(*next_);
        next_.reset();
    }

private:
    engine::Engine engine_;
    std::optional<engine::KeyCode> next_;
};

}  // namespace gametest

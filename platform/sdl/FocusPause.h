#pragma once

namespace sdl {

// Holds the game still (engine::Pause) while the window is minimised or has lost the focus, and
// lets go once neither holds. The player's own pause is another holder and outlasts this one.
class FocusPause {
public:
    FocusPause() = default;
    FocusPause(const FocusPause&) = delete;
    FocusPause& operator=(const FocusPause&) = delete;
    ~FocusPause();

    void SetMinimised(bool minimised);
    void SetFocused(bool focused);
    bool paused() const { return minimised_ || unfocused_; }

private:
    void Apply();

    bool minimised_ = false;
    bool unfocused_ = false;
    bool held_ = false;
};

}  // namespace sdl

#pragma once

namespace sdl {

// Stops the game clock while the window is minimised or has lost the focus, and gives the game
// back the time scale it had once neither holds.
class FocusPause {
public:
    void SetMinimised(bool minimised);
    void SetFocused(bool focused);
    bool paused() const { return paused_; }

private:
    void Apply();

    bool minimised_ = false;
    bool unfocused_ = false;
    bool paused_ = false;
    float savedScale_ = 1.0f;
};

}  // namespace sdl

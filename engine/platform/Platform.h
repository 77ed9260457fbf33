#pragma once

namespace engine {

class Scene;
struct InputState;

// What a backend (the SDL window or the headless runner) gives the engine each frame.
class Platform {
public:
    virtual ~Platform() = default;
    // Fills this frame's input; the engine has already cleared last frame's edges.
    virtual void PollInput(InputState& input) = 0;
    virtual void Render(Scene& scene) { (void)scene; }
    virtual bool quitRequested() const { return false; }
};

}  // namespace engine

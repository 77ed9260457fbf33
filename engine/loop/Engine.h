#pragma once

namespace engine {

class Platform;

// Runs frames: input, physics sync and triggers, pending Starts, Update, timed routines,
// LateUpdate, end of frame (end-of-frame routines, destruction, scene load), render. While the
// game is paused (Pause) only input, UI events, UpdateWhilePaused, destruction, scene load and
// render.
class Engine {
public:
    // Also installs the scenes' services (SceneServices), so that every scene loaded from here
    // on has its physics world and routines.
    explicit Engine(Platform& platform);

    // One frame of the given real duration (clamped to Time::kMaxStep). Undrawn: a frame of a
    // replay's fast forward, which only the last of its frames shows.
    void Frame(float unscaledStep, bool draw = true);
    // One frame of the real time measured since the last one (the window and the browser).
    void MeasuredFrame(double realSeconds);
    Platform& platform() const { return *platform_; }
    // Called in every frame after its input is read, before its UI events and physics: what a
    // replay plays in place of the input (nullptr: nothing).
    static inline void (*afterInput)() = nullptr;

private:
    Platform* platform_;
};

}  // namespace engine

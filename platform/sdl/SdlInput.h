#pragma once

#include <SDL_events.h>

#include <array>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/platform/Input.h"

namespace sdl {

// Turns SDL's mouse, touch, key and text events into the engine's input. The engine's screen has
// its origin at the bottom left with y up, in drawing pixels; SDL reports window points from the
// top left, and touches as fractions of the window.
class SdlInput {
public:
    // Called with the direction held on the arrow keys or WASD, as a joystick drag would give it:
    // degrees, 0 right, 90 up.
    using SteerHook = std::function<void(float angle360)>;
    static constexpr std::size_t kMaxFingers = 10;

    // Drawing pixels per window point (above 1 on high-density screens).
    void SetPixelsPerPoint(glm::vec2 scale) { pixelsPerPoint_ = scale; }
    void SetSteerHook(SteerHook hook) { steer_ = std::move(hook); }

    void Handle(const SDL_Event& event, engine::InputState& input);
    // After the frame's events: the keyboard steer.
    void Finish(const engine::InputState& input) const;

    // Engine screen point of a window point.
    glm::vec2 FromWindow(float x, float y) const;
    static std::optional<engine::KeyCode> KeyOf(SDL_Scancode code);
    // Degrees for the held arrow keys / WASD, or none when they cancel out or none is held.
    static std::optional<float> SteerAngle(const engine::InputState& input);

private:
    void HandleMouseButton(const SDL_MouseButtonEvent& e, engine::InputState& input);
    void HandleKey(const SDL_KeyboardEvent& e, engine::InputState& input);
    void HandleFinger(const SDL_TouchFingerEvent& e, engine::InputState& input);
    glm::vec2 FromTouch(float x, float y) const;
    // The engine's small finger id for SDL's, given out on a finger's first touch.
    std::optional<int> FingerIdOf(SDL_FingerID id, bool begin, const engine::InputState& input);

    // A resize moves the engine's origin (bottom left) under a pointer that stood still: the
    // pointers are placed again from where the window last saw them.
    void FollowResize(engine::InputState& input) const;

    glm::vec2 pixelsPerPoint_{1.0f};
    SteerHook steer_;
    std::array<std::optional<SDL_FingerID>, kMaxFingers> fingers_{};
    std::optional<glm::vec2> mouseWindowPoint_;             // window points
    std::array<glm::vec2, kMaxFingers> fingerFractions_{};  // fractions of the window
};

}  // namespace sdl

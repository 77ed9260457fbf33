#pragma once

#include <cstdint>

#include "engine/core/Pause.h"

namespace engine {

// The frame clock. Set by the engine at the start of every frame; game code reads it.
struct Time {
    static constexpr float kDefaultStep = 1.0f / 60.0f;
    // No frame covers more than this: the bound of a fixed step too.
    static constexpr float kMaxStep = 1.0f / 3.0f;
    // A frame measured against the real clock covers at most this: a stall (a busy browser, a
    // dragged window, a breakpoint) slows the game for a moment instead of jumping it.
    static constexpr float kMaxMeasuredStep = 0.1f;

    static inline float deltaTime = 0.0f;          // scaled: 0 while paused (see Pause)
    static inline float unscaledDeltaTime = 0.0f;  // as measured (or the fixed headless step)
    static inline double time = 0.0;               // scaled seconds since the first frame
    static inline double unscaledTime = 0.0;
    static inline float timeScale = 1.0f;
    static inline std::uint64_t frameCount = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = 0.0;
        timeScale = 1.0f;
        frameCount = 0;
        Pause::Reset();
    }
    // A paused frame passes real time only.
    static void Advance(float unscaledStep, bool paused = false) {
        unscaledDeltaTime = unscaledStep;
        deltaTime = paused ? 0.0f : unscaledStep * timeScale;
        unscaledTime += unscaledStep;
        time += deltaTime;
        ++frameCount;
    }
};

}  // namespace engine

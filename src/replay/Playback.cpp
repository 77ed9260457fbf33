#include "src/replay/Playback.h"

#include <algorithm>

namespace replay::playback {

namespace {

// A measured display frame is never exactly a recorded one: within this it counts as one.
constexpr double kSlack = 1e-4;

struct State {
    std::size_t speed = kNormalSpeed;
    bool paused = false;
    std::optional<std::uint32_t> seekTo;
    std::uint32_t seekFrames = 0;
    double owed = 0.0;  // real seconds times the speed not yet played
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Reset() {
    S() = State();
}

std::size_t SpeedIndex() {
    return S().speed;
}

float Speed() {
    return kSpeeds[S().speed];
}

void SetSpeed(std::size_t index) {
    S().speed = std::min(index, kSpeeds.size() - 1);
}

bool Paused() {
    return S().paused;
}

void SetPaused(bool paused) {
    S().paused = paused;
    S().owed = 0.0;
}

void SeekTo(std::uint32_t frame) {
    State& s = S();
    s.seekTo = frame;
    s.seekFrames = 0;
    s.owed = 0.0;
}

std::optional<std::uint32_t> SeekTarget() {
    return S().seekTo;
}

void SeekDone() {
    S().seekTo.reset();
    S().seekFrames = 0;
}

std::uint32_t SeekDisplayFrames() {
    return S().seekFrames;
}

void CountSeekDisplayFrame() {
    ++S().seekFrames;
}

std::uint32_t FramesFor(double realSeconds, const float* steps, std::uint32_t next,
                        std::uint32_t total) {
    State& s = S();
    if (s.paused || next >= total) {
        s.owed = 0.0;
        return 0;
    }
    s.owed += std::max(realSeconds, 0.0) * static_cast<double>(Speed());
    std::uint32_t n = 0;
    while (next + n < total && n < kMaxFramesPerDisplayFrame &&
           s.owed + kSlack >= static_cast<double>(steps[next + n])) {
        s.owed -= static_cast<double>(steps[next + n]);
        ++n;
    }
    // A stall is not made up for later.
    if (n == kMaxFramesPerDisplayFrame) s.owed = 0.0;
    return n;
}

}  // namespace replay::playback

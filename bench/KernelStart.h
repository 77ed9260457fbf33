#pragma once

// The seeded start that the real frame and the bare kernel both play from, and the work figures
// that show they do the same work.

#include <benchmark/benchmark.h>

#include <memory>

#include "Kernel.h"
#include "engine/platform/MemoryPrefsStore.h"

namespace engine {
class Engine;
}
namespace headless {
class HeadlessPlatform;
}

namespace bench {

inline constexpr int kWarmupFrames = 600;     // the first 10 s, of which 3.6 s of countdown
inline constexpr int kMeasuredFrames = 3000;  // from 10 s to 60 s, inside the two-minute clock
inline constexpr int kSampleEvery = 50;       // frames between two work samples

// The match scene with 1 + 20 Bodies and 200 Items times `crowd`, on an arena whose area grows
// with the crowd, seed 1, the autopilot steering the player's Body, which cannot die.
class SeededMatch {
public:
    explicit SeededMatch(int crowd);
    ~SeededMatch();
    SeededMatch(const SeededMatch&) = delete;
    SeededMatch& operator=(const SeededMatch&) = delete;

    void Frame();
    // Frames run so far, the set-up frame included.
    int frames() const { return frames_; }
    // The kernel's copy of the match as it stands.
    kernel::World Copy() const;

private:
    engine::MemoryPrefsStore prefs_;
    std::unique_ptr<headless::HeadlessPlatform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    int frames_ = 0;
};

// Means over the measured frames of what the rules make the frame do.
class Workload {
public:
    void Sample(const kernel::World& world);
    void SampleMatch();
    void Report(benchmark::State& state, int deaths) const;

private:
    void Add(double followers, double free, double pairs, double bodies);
    double followers_ = 0, free_ = 0, pairs_ = 0, bodies_ = 0;
    int samples_ = 0;
};

}  // namespace bench

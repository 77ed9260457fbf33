#pragma once

#include <cstddef>
#include <vector>

namespace web {

// The game's own work per frame (the engine's frame and the present), in milliseconds, kept for
// a measuring script to read over a match.
class FrameTimes {
public:
    struct Summary {
        std::size_t count = 0;
        double median = 0.0;
        double p99 = 0.0;
        double max = 0.0;
        std::size_t over4ms = 0;  // frames above the 4 ms budget
    };

    FrameTimes() { samples_.reserve(kReserved); }
    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    void Clear() { samples_.clear(); }
    Summary Summarise() const;

private:
    // Two minutes at 60 frames a second without a reallocation inside the match.
    static constexpr std::size_t kReserved = 8192;
    std::vector<double> samples_;
};

}  // namespace web

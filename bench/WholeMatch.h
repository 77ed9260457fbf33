#pragma once

// A whole headless match as the command line plays it (`--headless --until-end --autopilot`),
// with the heap allocations of every frame counted at malloc.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct WholeMatchAllocations {
    // Allocations per frame, the first frame (where every Start runs) at index 0, and whether a
    // Body died in it.
    std::vector<std::size_t> perFrame;
    std::vector<bool> death;
    bool ended = false;
    // The steady frames: every frame after the match scene's first one, up to but not including
    // the frame that ends the match (that one ranks the Bodies, saves the profile and shows the
    // results panel, as a scene change would).
    std::size_t steadyFrames() const;
    std::size_t steadyAllocations() const;
    // The same, of the steady frames in which a Body died, and of those in which none did.
    std::size_t steadyDeathFrames() const;
    std::size_t steadyDeathAllocations() const;
    std::size_t endFrameAllocations() const;
    // The steady frames that allocated, as "frame: count", for a failure's message.
    std::string steadyOffenders(std::size_t limit = 10) const;
};

// mode: "relaxing" or "battle". The data folder is a fresh temporary one.
WholeMatchAllocations PlayWholeMatch(const std::string& mode, std::uint64_t seed);

}  // namespace bench

/*
 * Plays one headless match and counts the heap allocations of each frame, then sums those counts
 * in several ways. PlayWholeMatch fills two parallel lists, one entry per frame, and a flag for
 * whether the match ended; the other methods only read them. Index 0 is the frame that makes the
 * match, and the last entry of an ended match is the frame that ended it. The steady sums leave
 * both out by taking their range from steadyFrames.
 */
#include "WholeMatch.h"

#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "app/CommandLine.h"
#include "app/GameScenes.h"
#include "app/Services.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/loop/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/data/ProfileLoader.h"
#include "src/match/MapManager.h"

namespace bench {

namespace {
// That is 18,000 frames. A match that reaches the cap stops there with `ended` still false.
constexpr std::size_t kFrameCap = 60 * 60 * 5;  // a match is well under five minutes
}

// With 100 frames recorded, an ended match has 98 steady ones, indices 1 to 98, and an unended one
// has 99. The comparison keeps the unsigned subtraction from wrapping when there are too few
// frames.
std::size_t WholeMatchAllocations::steadyFrames() const {
    const std::size_t end = ended ? 1 : 0;
    return perFrame.size() > 1 + end ? perFrame.size() - 1 - end : 0;
}

std::size_t WholeMatchAllocations::steadyAllocations() const {
    std::size_t n = 0;
    for (std::size_t f = 1; f < 1 + steadyFrames(); ++f)
        n += perFrame[f];
    return n;
}

std::size_t WholeMatchAllocations::steadyDeathFrames() const {
    std::size_t n = 0;
    for (std::size_t f = 1; f < 1 + steadyFrames(); ++f)
        n += death[f] ? 1u : 0u;
    return n;
}

std::size_t WholeMatchAllocations::steadyDeathAllocations() const {
    std::size_t n = 0;
    for (std::size_t f = 1; f < 1 + steadyFrames(); ++f)
        n += death[f] ? perFrame[f] : 0;
    return n;
}

// Zero also when the cap stopped the match, since its last frame is then a steady one.
std::size_t WholeMatchAllocations::endFrameAllocations() const {
    return ended && !perFrame.empty() ? perFrame.back() : 0;
}

// `limit` counts the frames listed, not those looked at. An entry reads "frame 12 (a death): 3; ",
// and the text is empty when no steady frame allocated.
std::string WholeMatchAllocations::steadyOffenders(std::size_t limit) const {
    std::string out;
    for (std::size_t f = 1; f < 1 + steadyFrames() && limit > 0; ++f) {
        if (perFrame[f] == 0) continue;
        out += "frame " + std::to_string(f) + (death[f] ? " (a death)" : "") + ": " +
               std::to_string(perFrame[f]) + "; ";
        --limit;
    }
    return out;
}

WholeMatchAllocations PlayWholeMatch(const std::string& mode, std::uint64_t seed) {
    app::Options o;
    o.headless = true;
    o.quiet = true;
    o.autopilot = true;
    o.untilEnd = true;
    o.mode = mode;
    o.seed = seed;
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("swarm-whole-match-" + mode + "-" + std::to_string(seed));
    std::filesystem::remove_all(data);
    o.dataDir = data;
    engine::Log::SetEcho(false);

    WholeMatchAllocations result;
    result.perFrame.reserve(kFrameCap);
    result.death.reserve(kFrameCap);
    {
        // Declared in this order so that the engine goes first, then the platform, then the
        // services, all before the data folder is removed below.
        app::RunServices services(o);
        app::ResetGameState(o, seed);
        headless::HeadlessPlatform platform;
        engine::Engine engine(platform);
        app::RegisterGameScenes(o);
        if (engine::SceneManager::LoadSceneNow(app::StartScene(o))) {
            ProfileLoader::EnsureLoaded();
            while (result.perFrame.size() < kFrameCap) {
                // A death shows as growth of this list over the frame, so several deaths in one
                // frame still mark it once.
                const std::size_t deadBefore =
                    MapManager::instance ? MapManager::instance->deathBodyInfo.size() : 0;
                std::size_t counted = 0;
                if (!result.perFrame.empty()) TraceNote("== frame");
                {
                    // The first frame makes the match; only the steady ones are traced.
                    CountAllocations counting(!result.perFrame.empty());
                    engine.Frame(o.step);
                    counted = counting.count();
                }
                result.perFrame.push_back(counted);
                result.death.push_back(MapManager::instance &&
                                       MapManager::instance->deathBodyInfo.size() > deadBefore);
                // Checked after the frame is recorded, so the ending frame is the last entry, as
                // steadyFrames and endFrameAllocations expect.
                if (MapManager::instance && MapManager::instance->course.over()) {
                    result.ended = true;
                    TraceNote("== the frame above ended the match");
                    break;
                }
            }
        }
        engine::SceneManager::ClearRegistry();
    }
    std::filesystem::remove_all(data);
    return result;
}

}  // namespace bench

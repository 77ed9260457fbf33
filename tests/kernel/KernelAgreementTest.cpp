// The bare kernel is the yardstick of the match's cost only while it plays the match's rules:
// from the same start, the game and the kernel play the same stretch to the same captures and
// deaths. They share the generator, the trigonometry and the chance tables, so a rule that drifts
// in one of them shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_map>

#include "Kernel.h"
#include "KernelStart.h"
#include "src/match/Body.h"
#include "src/match/Item.h"
#include "src/match/MapManager.h"

namespace {

// Captures as the kernel counts them: an Item that joins a Body, free or taken from another.
class CaptureCounter {
public:
    void Frame() {
        for (const Item* item : MapManager::instance->itemList) {
            const Body* owner = item->hasFollowed() ? item->followedBody() : nullptr;
            const Body*& seen = owners_[item];
            if (owner && owner != seen) ++captures;
            seen = owner;
        }
    }
    int captures = 0;

private:
    std::unordered_map<const Item*, const Body*> owners_;
};

TEST(KernelAgreement, TheKernelPlaysTheGamesRulesToTheSameCounts) {
    bench::SeededMatch match(1);
    while (MapManager::Frozen() && match.frames() < bench::kWarmupFrames)
        match.Frame();
    kernel::World world = match.Copy();
    CaptureCounter game;
    game.Frame();  // the owners as the kernel starts from them
    game.captures = 0;
    const std::size_t bodiesAtStart = MapManager::instance->gameBodyList.size();
    world.captures = 0;
    world.deaths = 0;
    // Ten seconds of the match (about 120 captures, no death yet): past that the two part, the
    // kernel's Items joining a little earlier on some frames.
    for (int frame = 0; frame < 600; ++frame) {
        match.Frame();
        world.Frame();
        game.Frame();
    }
    const int gameDeaths =
        static_cast<int>(bodiesAtStart - MapManager::instance->gameBodyList.size());
    EXPECT_GT(game.captures, 0) << "the stretch tests nothing without captures";
    EXPECT_EQ(world.captures, game.captures);
    EXPECT_EQ(world.deaths, gameDeaths);
    EXPECT_EQ(world.bodyList.size(), MapManager::instance->gameBodyList.size());
}

}  // namespace

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "engine/physics/SpatialGrid.h"

namespace {

using engine::SpatialGrid;

// The grid's answer must be the plainest one: every id whose box shares a cell with the query's,
// once, cells from the bottom row, and within a cell in the order the ids came into it.
struct Model {
    struct Circle {
        glm::vec2 center;
        float radius;
    };
    std::map<std::uint32_t, Circle> live;
    std::map<std::pair<int, int>, std::vector<std::uint32_t>> cells;
    void Add(std::uint32_t id, const SpatialGrid::CellRange& r) {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                cells[{x, y}].push_back(id);
    }
    void Erase(std::uint32_t id, const SpatialGrid::CellRange& r) {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                std::erase(cells[{x, y}], id);
    }
    std::vector<std::uint32_t> Query(const SpatialGrid::CellRange& r) const {
        std::vector<std::uint32_t> out;
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                auto it = cells.find({x, y});
                if (it == cells.end()) continue;
                for (std::uint32_t id : it->second)
                    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
            }
        }
        return out;
    }
};

// A crowd that packs into a few cells (more ids than one chunk holds), moves, leaves and comes
// back, against the model. `spread` is the side of the square the centres fall in.
TEST(SpatialGridTest, QueriesMatchThePlainModelThroughMovesAndRemovals) {
    for (const float spread : {3.0f, 12.0f, 60.0f}) {
        SCOPED_TRACE(spread);
        SpatialGrid grid;
        Model model;
        std::vector<SpatialGrid::CellRange> ranges(300);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> at(0.0f, spread), size(0.1f, 3.0f);
        std::uniform_int_distribution<std::uint32_t> pick(0, 299);
        for (int step = 0; step < 6000; ++step) {
            const std::uint32_t id = pick(random);
            const Model::Circle c{{at(random), at(random)}, size(random)};
            auto found = model.live.find(id);
            if (found == model.live.end()) {
                grid.Insert(id, c.center, c.radius, ranges[id]);
                model.live[id] = c;
                model.Add(id, ranges[id]);
            } else if (step % 3 == 0) {
                model.Erase(id, ranges[id]);
                grid.Remove(id, ranges[id]);
                model.live.erase(found);
            } else if (grid.RangeOf(c.center, c.radius) != ranges[id]) {
                model.Erase(id, ranges[id]);
                grid.Move(id, c.center, c.radius, ranges[id]);
                found->second = c;
                model.Add(id, ranges[id]);
            } else {
                grid.Move(id, c.center, c.radius, ranges[id]);  // same cells: its place stays
            }
            const glm::vec2 q{at(random), at(random)};
            std::vector<std::uint32_t> seen;
            grid.Query(q, 2.0f, [&](std::uint32_t v) {
                seen.push_back(v);
                return true;
            });
            ASSERT_EQ(seen, model.Query(grid.RangeOf(q, 2.0f))) << "step " << step;
            // Without marks, from each id's lower corner: the same ids in the same order.
            std::vector<std::uint32_t> first;
            grid.QueryFirst(q, 2.0f, [&](std::uint32_t v, const SpatialGrid::Walk& walk) {
                if (walk.First({ranges[v].x0, ranges[v].y0})) first.push_back(v);
                return true;
            });
            ASSERT_EQ(first, seen) << "step " << step;
        }
    }
}

// The pool is sized when the circles come: however they then crowd or spread over the region, it
// is never outgrown. They come packed into a corner, so the spread needs the most chunks.
TEST(SpatialGridTest, ThePoolGrowsRarelyAndMovesInsideTheRegionNeverGrowIt) {
    SpatialGrid grid;
    constexpr std::uint32_t kCircles = 400;
    std::vector<SpatialGrid::CellRange> ranges(kCircles);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int grows = 0;
    for (std::uint32_t id = 0; id < kCircles; ++id) {
        const std::size_t before = grid.chunkCapacity();
        grid.Insert(id, {10.0f * unit(random), 10.0f * unit(random)}, 0.5f, ranges[id]);
        grows += grid.chunkCapacity() != before;
    }
    const std::size_t capacity = grid.chunkCapacity();
    EXPECT_LT(grows, 16) << "the pool grows as a vector does, not by a chunk a circle";
    // The region: the corner and a margin; every circle spread over it, then crowded, twice.
    for (int round = 0; round < 4; ++round) {
        for (std::uint32_t id = 0; id < kCircles; ++id) {
            const float side = round % 2 == 0 ? 30.0f : 2.0f;
            grid.Move(id, {side * unit(random), side * unit(random)}, round % 2 ? 0.5f : 1.9f,
                      ranges[id]);
        }
    }
    EXPECT_EQ(grid.chunkCapacity(), capacity);
    for (std::uint32_t id = 0; id < kCircles; ++id)
        grid.Remove(id, ranges[id]);
    EXPECT_EQ(grid.chunksInUse(), 0u);
}

}  // namespace

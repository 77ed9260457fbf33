#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A uniform grid of buckets over the region the circles occupy. A circle, known by a small
// integer id, sits in every cell its bounding box touches, so a query looks only at the cells its
// own box touches; a circle that moves within its cells costs nothing. The region grows (a rare
// rebuild) when something leaves it.
//
// A cell's ids, in the order they came, live in a chain of fixed chunks from one pool, sized as
// the region grows and circles come: a crowded cell borrows what the empty ones leave, so circles
// moving about (steady play) never allocate.
class SpatialGrid {
public:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange&) const = default;
    };

    explicit SpatialGrid(float cellSize = 4.0f) : inverseCellSize_(1.0f / cellSize) {}

    // The cells a circle's box touches; none for a broken circle.
    CellRange RangeOf(glm::vec2 center, float radius) const;
    // RangeOf(center, radius) == range, asked cheaply: each side's cell coordinate is tested
    // against the cell it had.
    bool Keeps(glm::vec2 center, float radius, const CellRange& range) const {
        constexpr float kLimit = 1e6f;
        if (!(std::abs(center.x) <= kLimit && std::abs(center.y) <= kLimit &&
              std::abs(radius) <= kLimit))
            return range == CellRange{};
        auto in = [this](float v, int cell) {
            const float f = v * inverseCellSize_;
            return static_cast<float>(cell) <= f && f < static_cast<float>(cell + 1);
        };
        return in(center.x - radius, range.x0) && in(center.y - radius, range.y0) &&
               in(center.x + radius, range.x1) && in(center.y + radius, range.y1);
    }

    void Insert(std::uint32_t id, glm::vec2 center, float radius, CellRange& range);
    void Move(std::uint32_t id, glm::vec2 center, float radius, CellRange& range);
    void Remove(std::uint32_t id, CellRange& range);

    // Calls visit(id) once per id in the touched cells, cell by cell from the bottom row, until it
    // returns false.
    template <class Visit>
    void Query(glm::vec2 center, float radius, Visit&& visit) {
        CellRange r;
        if (!Touched(center, radius, r)) return;
        const std::uint32_t mark = ++queryMark_;
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                for (std::uint32_t c = heads_[Index(x, y)]; c != kNone; c = chunks_[c].next) {
                    const Chunk& chunk = chunks_[c];
                    for (std::uint32_t i = 0; i < chunk.count; ++i) {
                        std::uint32_t& seen = marks_[chunk.ids[i]];
                        if (seen == mark) continue;
                        seen = mark;
                        if (!visit(chunk.ids[i])) return;
                    }
                }
            }
        }
    }

    // Asks ahead for what a query over these cells (a circle's range, as Insert and Move keep
    // it) reads first: their heads, or, once those are in, each cell's first chunk. Prefetches
    // only, and inlined always: the optimiser drops a call to a function that only prefetches.
    [[gnu::always_inline]] void PrefetchHeads(const CellRange& range) const {
        CellRange r;
        if (!Within(range, r)) return;
        for (int y = r.y0; y <= r.y1; ++y)
            __builtin_prefetch(&heads_[Index(r.x0, y)]);
    }
    [[gnu::always_inline]] void PrefetchChunks(const CellRange& range) const {
        CellRange r;
        if (!Within(range, r)) return;
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                const std::uint32_t c = heads_[Index(x, y)];
                if (c != kNone) __builtin_prefetch(&chunks_[c]);
            }
        }
    }

    // The cells a circle touches, within the grid's; false when the grid has none yet.
    bool Touched(glm::vec2 center, float radius, CellRange& r) const {
        if (width_ == 0) return false;
        Within(RangeOf(center, radius), r);
        return true;
    }

    // Where a QueryFirst walk is: the cell and the lower corner of the touched cells.
    struct Walk {
        int x, y, x0, y0;
        // An id sits in every cell of its range, so the first touched cell of it in the walk is
        // the one at the larger of the two lower corners; low is the id's (x0, y0).
        bool First(glm::ivec2 low) const {
            return std::max(low.x, x0) == x && std::max(low.y, y0) == y;
        }
    };
    // Every id in the touched cells, in Query's order, with each of its cells: visit(id, walk)
    // keeps what walk.First accepts, and gives the same ids in the same order as Query without
    // a mark to write per id. It asks for the id's corner only for those it would keep.
    template <class Visit>
    void QueryFirst(glm::vec2 center, float radius, Visit&& visit) const {
        CellRange r;
        if (!Touched(center, radius, r)) return;
        Walk walk{r.x0, r.y0, r.x0, r.y0};
        for (walk.y = r.y0; walk.y <= r.y1; ++walk.y) {
            for (walk.x = r.x0; walk.x <= r.x1; ++walk.x) {
                for (std::uint32_t c = heads_[Index(walk.x, walk.y)]; c != kNone;
                     c = chunks_[c].next) {
                    const Chunk& chunk = chunks_[c];
                    for (std::uint32_t i = 0; i < chunk.count; ++i) {
                        if (!visit(chunk.ids[i], walk)) return;
                    }
                }
            }
        }
    }
    // The lower corner of RangeOf(center, radius), for QueryFirst.
    glm::ivec2 LowerCell(glm::vec2 center, float radius) const {
        const CellRange r = RangeOf(center, radius);
        return {r.x0, r.y0};
    }

    // Chunks in the pool and those in use, for the tests.
    std::size_t chunkCapacity() const { return chunks_.capacity(); }
    std::size_t chunksInUse() const { return chunks_.size() - freeChunks_.size(); }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    // Every chunk of a chain is full but the last: 64 bytes, a cache line.
    struct Chunk {
        static constexpr std::uint32_t kIds = 14;
        std::uint32_t ids[kIds];
        std::uint32_t count = 0;
        std::uint32_t next = kNone;
    };

    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - originY_) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x - originX_);
    }
    bool Covers(const CellRange& r) const;
    // The part of a range within the grid, into r (empty when none of it is: then false).
    bool Within(const CellRange& range, CellRange& r) const {
        r.x0 = std::max(range.x0, originX_);
        r.y0 = std::max(range.y0, originY_);
        r.x1 = std::min(range.x1, originX_ + width_ - 1);
        r.y1 = std::min(range.y1, originY_ + height_ - 1);
        return r.x0 <= r.x1 && r.y0 <= r.y1;
    }
    void Grow(const CellRange& needed);
    void Add(std::uint32_t id, const CellRange& r);
    void Erase(std::uint32_t id, const CellRange& r);
    void Append(std::uint32_t& head, std::uint32_t id);
    void EraseFrom(std::uint32_t& head, std::uint32_t id);
    std::uint32_t TakeChunk();
    void ReservePool();

    float inverseCellSize_;
    int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
    std::vector<std::uint32_t> heads_;  // by cell: its first chunk, or kNone
    std::vector<Chunk> chunks_;
    std::vector<std::uint32_t> freeChunks_;
    std::size_t live_ = 0;              // ids inserted and not removed
    std::vector<std::uint32_t> marks_;  // by id: the last query that saw it
    std::uint32_t queryMark_ = 0;
};

}  // namespace engine

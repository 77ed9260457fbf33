#include "engine/physics/SpatialGrid.h"

#include <cmath>

namespace engine {

namespace {
// Room to move before the next rebuild, in cells on each side.
constexpr int kGrowthMargin = 8;
// The most cells one circle is reckoned to touch: a circle as wide as two cells touches nine.
constexpr std::size_t kCellsPerCircle = 9;
}  // namespace

SpatialGrid::CellRange SpatialGrid::RangeOf(glm::vec2 c, float r) const {
    // A broken position must not become undefined integer arithmetic: it sits in no cell.
    // The comparisons fail for NaN as well; Keeps tests the same limits.
    constexpr float kLimit = 1e6f;
    if (!(std::abs(c.x) <= kLimit && std::abs(c.y) <= kLimit && std::abs(r) <= kLimit))
        return CellRange{};
    // Every moved collider comes through here each frame: a multiplication and a truncation that
    // rounds down, rather than a division and a library floor. A power-of-two cell size makes
    // the product exact.
    auto cell = [this](float v) {
        const float f = v * inverseCellSize_;
        const int i = static_cast<int>(f);
        return f < static_cast<float>(i) ? i - 1 : i;
    };
    return CellRange{cell(c.x - r), cell(c.y - r), cell(c.x + r), cell(c.y + r)};
}

bool SpatialGrid::Covers(const CellRange& r) const {
    if (r.x1 < r.x0 || r.y1 < r.y0) return true;  // empty: nothing to hold
    return width_ > 0 && r.x0 >= originX_ && r.y0 >= originY_ && r.x1 < originX_ + width_ &&
           r.y1 < originY_ + height_;
}

void SpatialGrid::Grow(const CellRange& needed) {
    CellRange span = needed;
    if (width_ > 0) {
        span.x0 = std::min(span.x0, originX_);
        span.y0 = std::min(span.y0, originY_);
        span.x1 = std::max(span.x1, originX_ + width_ - 1);
        span.y1 = std::max(span.y1, originY_ + height_ - 1);
    }
    span.x0 -= kGrowthMargin;
    span.y0 -= kGrowthMargin;
    span.x1 += kGrowthMargin;
    span.y1 += kGrowthMargin;
    std::vector<std::uint32_t> old;
    old.swap(heads_);
    const int oldX = originX_, oldY = originY_, oldW = width_, oldH = height_;
    originX_ = span.x0;
    originY_ = span.y0;
    width_ = span.x1 - span.x0 + 1;
    height_ = span.y1 - span.y0 + 1;
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    heads_.assign(cells, kNone);
    for (int y = 0; y < oldH; ++y) {
        for (int x = 0; x < oldW; ++x)
            heads_[Index(oldX + x, oldY + y)] = old[static_cast<std::size_t>(y * oldW + x)];
    }
    ReservePool();
}

void SpatialGrid::ReservePool() {
    // A chain has at most one chunk that is not full: the chunks in use are at most the cells
    // that hold anything plus the ids in the cells over a chunk's room. Sized for that here,
    // as the region grows or a circle comes, so that moves in play never outgrow it.
    const std::size_t entries = live_ * kCellsPerCircle;
    const std::size_t chunks = std::min(heads_.size(), entries) + entries / Chunk::kIds + 1;
    if (chunks <= chunks_.capacity()) return;
    // Doubling, as a vector grows: circles come one at a time, and fitting the need exactly would
    // copy the whole pool for each one.
    const std::size_t room = std::max(chunks, 2 * chunks_.capacity());
    chunks_.reserve(room);
    freeChunks_.reserve(room);
}

std::uint32_t SpatialGrid::TakeChunk() {
    if (freeChunks_.empty()) {
        // A pool that runs dry doubles (an allocation, which a sized region never needs).
        if (chunks_.size() == chunks_.capacity()) {
            chunks_.reserve(std::max<std::size_t>(64, 2 * chunks_.capacity()));
            freeChunks_.reserve(chunks_.capacity());
        }
        chunks_.emplace_back();
        return static_cast<std::uint32_t>(chunks_.size() - 1);
    }
    const std::uint32_t c = freeChunks_.back();
    freeChunks_.pop_back();
    chunks_[c] = Chunk{};
    return c;
}

void SpatialGrid::Append(std::uint32_t& head, std::uint32_t id) {
    std::uint32_t* link = &head;
    std::uint32_t last = kNone;
    while (*link != kNone) {
        last = *link;
        link = &chunks_[last].next;
    }
    if (last == kNone || chunks_[last].count == Chunk::kIds) {
        const std::uint32_t c = TakeChunk();  // may move the pool: the link is found again
        if (last == kNone) {
            head = c;
        } else {
            chunks_[last].next = c;
        }
        last = c;
    }
    Chunk& chunk = chunks_[last];
    chunk.ids[chunk.count++] = id;
}

void SpatialGrid::EraseFrom(std::uint32_t& head, std::uint32_t id) {
    std::uint32_t prev = kNone, c = head, i = 0;
    for (; c != kNone; prev = c, c = chunks_[c].next) {
        const Chunk& chunk = chunks_[c];
        i = 0;
        while (i < chunk.count && chunk.ids[i] != id)
            ++i;
        if (i < chunk.count) break;
    }
    if (c == kNone) return;
    // Every later id moves down one place, across the chunks: the others keep their order, so
    // queries stay stable.
    for (;;) {
        Chunk& chunk = chunks_[c];
        for (; i + 1 < chunk.count; ++i)
            chunk.ids[i] = chunk.ids[i + 1];
        if (chunk.next == kNone) break;
        chunk.ids[chunk.count - 1] = chunks_[chunk.next].ids[0];
        prev = c;
        c = chunk.next;
        i = 0;
    }
    Chunk& lastChunk = chunks_[c];
    if (--lastChunk.count > 0) return;
    if (prev == kNone) {
        head = kNone;
    } else {
        chunks_[prev].next = kNone;
    }
    freeChunks_.push_back(c);
}

void SpatialGrid::Add(std::uint32_t id, const CellRange& r) {
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x)
            Append(heads_[Index(x, y)], id);
    }
}

void SpatialGrid::Erase(std::uint32_t id, const CellRange& r) {
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x)
            EraseFrom(heads_[Index(x, y)], id);
    }
}

void SpatialGrid::Insert(std::uint32_t id, glm::vec2 center, float radius, CellRange& range) {
    if (id >= marks_.size()) marks_.resize(static_cast<std::size_t>(id) + 1, 0);
    ++live_;
    range = RangeOf(center, radius);
    if (!Covers(range)) Grow(range);
    ReservePool();
    Add(id, range);
}

void SpatialGrid::Move(std::uint32_t id, glm::vec2 center, float radius, CellRange& range) {
    const CellRange next = RangeOf(center, radius);
    if (next == range) return;
    Erase(id, range);
    if (!Covers(next)) Grow(next);
    range = next;
    Add(id, range);
}

void SpatialGrid::Remove(std::uint32_t id, CellRange& range) {
    if (live_ > 0) --live_;
    Erase(id, range);
    range = CellRange{};
}

}  // namespace engine

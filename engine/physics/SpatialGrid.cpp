#include "engine/physics/SpatialGrid.h"

#include <cmath>

namespace engine {

namespace {
// Room to move before the next rebuild, in cells on each side.
constexpr int kGrowthMargin = 8;
constexpr std::size_t kCellReserve = 16;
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
    std::vector<std::vector<std::uint32_t>> old;
    old.swap(cells_);
    const int oldX = originX_, oldY = originY_, oldW = width_, oldH = height_;
    originX_ = span.x0;
    originY_ = span.y0;
    width_ = span.x1 - span.x0 + 1;
    height_ = span.y1 - span.y0 + 1;
    cells_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    // Room for a crowded cell up front: steady frames then never allocate.
    for (auto& cell : cells_)
        cell.reserve(kCellReserve);
    for (int y = 0; y < oldH; ++y) {
        for (int x = 0; x < oldW; ++x) {
            cells_[Index(oldX + x, oldY + y)] =
                std::move(old[static_cast<std::size_t>(y * oldW + x)]);
        }
    }
}

void SpatialGrid::Add(std::uint32_t id, const CellRange& r) {
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x)
            cells_[Index(x, y)].push_back(id);
    }
}

void SpatialGrid::Erase(std::uint32_t id, const CellRange& r) {
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            auto& cell = cells_[Index(x, y)];
            auto it = std::find(cell.begin(), cell.end(), id);
            if (it != cell.end()) cell.erase(it);  // keeps the others' order: queries stay stable
        }
    }
}

void SpatialGrid::Insert(std::uint32_t id, glm::vec2 center, float radius, CellRange& range) {
    if (id >= marks_.size()) marks_.resize(static_cast<std::size_t>(id) + 1, 0);
    range = RangeOf(center, radius);
    if (!Covers(range)) Grow(range);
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
    Erase(id, range);
    range = CellRange{};
}

}  // namespace engine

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
    // The comparisons fail for NaN as well.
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
    std::vector<std::vector<Collider2D*>> old;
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

void SpatialGrid::Add(Collider2D* c, const CellRange& r) {
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x)
            cells_[Index(x, y)].push_back(c);
    }
}

void SpatialGrid::Erase(Collider2D* c, const CellRange& r) {
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            auto& cell = cells_[Index(x, y)];
            auto it = std::find(cell.begin(), cell.end(), c);
            if (it != cell.end()) cell.erase(it);  // keeps the others' order: queries stay stable
        }
    }
}

void SpatialGrid::Insert(Collider2D* c, glm::vec2 center, float radius, CellRange& range) {
    range = RangeOf(center, radius);
    if (!Covers(range)) Grow(range);
    Add(c, range);
}

void SpatialGrid::Move(Collider2D* c, glm::vec2 center, float radius, CellRange& range) {
    const CellRange next = RangeOf(center, radius);
    if (next == range) return;
    Erase(c, range);
    if (!Covers(next)) Grow(next);
    range = next;
    Add(c, range);
}

void SpatialGrid::Remove(Collider2D* c, CellRange& range) {
    Erase(c, range);
    range = CellRange{};
}

}  // namespace engine

#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider2D;

// A uniform grid of buckets over the region the colliders occupy. A collider sits in every cell
// its bounding box touches, so a query looks only at the cells its own box touches; a collider
// that moves within its cells costs nothing. The region grows (a rare rebuild) when something
// leaves it.
class SpatialGrid {
public:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const CellRange&) const = default;
    };

    explicit SpatialGrid(float cellSize = 4.0f) : inverseCellSize_(1.0f / cellSize) {}

    void Insert(Collider2D* c, glm::vec2 center, float radius, CellRange& range);
    void Move(Collider2D* c, glm::vec2 center, float radius, CellRange& range);
    void Remove(Collider2D* c, CellRange& range);

    // Calls visit(collider) once per collider in the touched cells until it returns false.
    // `stamp` is a per-query mark the grid writes into each collider to skip repeats.
    template <class Visit>
    void Query(glm::vec2 center, float radius, std::uint32_t& (*stampOf)(Collider2D*),
               Visit&& visit) {
        CellRange r = RangeOf(center, radius);
        if (width_ == 0) return;
        r.x0 = std::max(r.x0, originX_);
        r.y0 = std::max(r.y0, originY_);
        r.x1 = std::min(r.x1, originX_ + width_ - 1);
        r.y1 = std::min(r.y1, originY_ + height_ - 1);
        const std::uint32_t mark = ++queryMark_;
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                for (Collider2D* c : cells_[Index(x, y)]) {
                    std::uint32_t& stamp = stampOf(c);
                    if (stamp == mark) continue;
                    stamp = mark;
                    if (!visit(c)) return;
                }
            }
        }
    }

private:
    CellRange RangeOf(glm::vec2 center, float radius) const;
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - originY_) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x - originX_);
    }
    bool Covers(const CellRange& r) const;
    void Grow(const CellRange& needed);
    void Add(Collider2D* c, const CellRange& r);
    void Erase(Collider2D* c, const CellRange& r);

    float inverseCellSize_;
    int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
    std::vector<std::vector<Collider2D*>> cells_;
    std::uint32_t queryMark_ = 0;
};

}  // namespace engine

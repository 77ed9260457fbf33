#pragma once

#include <array>
#include <span>

#include <glm/glm.hpp>

namespace sdl {

// The shown part of a Radial360-filled image: a fan around the centre of the image's unit square,
// clipped to the square, or to the circle inside it for a round image (a skill button's shade),
// so the fan keeps inside whatever the texture's own edge. Origin 0 bottom, 1 right, 2 top,
// 3 left; clockwise as seen on screen.
class RadialFill {
public:
    enum class Rim { Square, Circle };
    // Hub, start, up to four corners, end.
    static constexpr std::size_t kMaxPoints = 7;
    // Hub, then a point every kCircleStep degrees or less, both ends included.
    static constexpr float kCircleStep = 10.0f;
    static constexpr std::size_t kMaxCirclePoints = 2 + 36;

    RadialFill(float amount, int origin, bool clockwise, Rim rim = Rim::Square);
    // Empty for nothing to draw; otherwise the hub first, then the rim in sweep order.
    std::span<const glm::vec2> points() const { return {points_.data(), count_}; }

private:
    void Add(glm::vec2 p) { points_[count_++] = p; }

    std::array<glm::vec2, kMaxCirclePoints> points_{};
    std::size_t count_ = 0;
};

}  // namespace sdl

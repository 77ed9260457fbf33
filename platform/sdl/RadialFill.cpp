#include "platform/sdl/RadialFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where the ray from the centre at this angle (degrees) leaves the unit square.
glm::vec2 SquareRim(float degrees) {
    const float r = degrees * kPi / 180.0f;
    const glm::vec2 d(std::cos(r), std::sin(r));
    return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

float Wrap360(float degrees) {
    const float w = std::fmod(degrees, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

}  // namespace

RadialFill::RadialFill(float amount, int origin, bool clockwise, Rim rim) {
    if (!(amount > 0.0f)) return;
    const float sweep = std::min(amount, 1.0f) * 360.0f;
    const float start = Wrap360(270.0f + 90.0f * static_cast<float>(origin));
    const float dir = clockwise ? -1.0f : 1.0f;
    if (rim == Rim::Circle) {
        const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kCircleStep)));
        Add(glm::vec2(0.5f));
        for (int i = 0; i <= steps; ++i) {
            const float along = sweep * static_cast<float>(i) / static_cast<float>(steps);
            const float r = (start + dir * along) * kPi / 180.0f;
            Add(glm::vec2(0.5f) + 0.5f * glm::vec2(std::cos(r), std::sin(r)));
        }
        return;
    }
    // The corners passed on the way, by how far along the sweep they lie.
    std::array<float, 4> passed{};
    std::size_t passedCount = 0;
    for (int j = 0; j < 4; ++j) {
        const float along = Wrap360(dir * (45.0f + 90.0f * static_cast<float>(j) - start));
        if (along < sweep) passed[passedCount++] = along;
    }
    // At most four: an insertion sort in place.
    for (std::size_t i = 1; i < passedCount; ++i) {
        for (std::size_t k = i; k > 0 && passed[k] < passed[k - 1]; --k)
            std::swap(passed[k], passed[k - 1]);
    }
    Add(glm::vec2(0.5f));
    Add(SquareRim(start));
    for (std::size_t i = 0; i < passedCount; ++i)
        Add(SquareRim(start + dir * passed[i]));
    Add(SquareRim(start + dir * sweep));
}

}  // namespace sdl

/*
 * Rounds a drawn size up to a step on a logarithmic scale, capped at kMaxRasterSide.
 */
#include "platform/sdl/SizeBuckets.h"

#include <algorithm>
#include <cmath>

namespace sdl {

namespace {
constexpr float kExactUpTo = 32.0f;
constexpr float kStepsPerDoubling = 16.0f;
}  // namespace

int BucketUp(float pixels) {
    if (!(pixels >= 0.5f)) return 0;  // also NaN
    if (pixels <= kExactUpTo) return static_cast<int>(std::lround(pixels));
    // 40 pixels: 16 * log2(1.25) = 5.15, so step 6, and 32 * 2^(6/16) = 41.5 gives 42. The small
    // subtractions keep float noise from adding a step.
    const float steps = std::ceil(kStepsPerDoubling * std::log2(pixels / kExactUpTo) - 1e-4f);
    const float size = std::ceil(kExactUpTo * std::exp2(steps / kStepsPerDoubling) - 1e-3f);
    return static_cast<int>(std::min(size, static_cast<float>(kMaxRasterSide)));
}

}  // namespace sdl

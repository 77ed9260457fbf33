#pragma once

namespace sdl {

// Pixel sizes at which sprites and texts are rasterised. Small sizes are exact; larger ones step
// by about 4%, so a zooming camera or a growing creature reuses a texture for a few frames
// instead of rasterising a new one every frame. Returns 0 for sizes that draw nothing.
int BucketUp(float pixels);

inline constexpr int kMaxRasterSide = 2048;

}  // namespace sdl

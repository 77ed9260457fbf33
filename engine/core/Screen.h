#pragma once

namespace engine {

// Size of the drawing surface in pixels; set by the platform.
struct Screen {
    static inline int width = 960;
    static inline int height = 540;
};

}  // namespace engine

#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A named image resource: where it lives and its natural size in pixels.
struct Sprite {
    std::string name;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

}  // namespace engine

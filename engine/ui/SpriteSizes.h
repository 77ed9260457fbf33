#pragma once

#include <functional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// Pixel sizes of sprites by name, for Image::SetNativeSize. The platform installs the lookup once
// its resources are known; until then every sprite reads as 100 x 100.
class SpriteSizes {
public:
    using Lookup = std::function<glm::vec2(std::string_view sprite)>;

    // An empty lookup restores the default.
    static void Set(Lookup lookup);
    static glm::vec2 Of(std::string_view sprite);

    static constexpr glm::vec2 kDefault{100.0f, 100.0f};
};

}  // namespace engine

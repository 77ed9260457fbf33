#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Sprite.h"

namespace engine {

// Read-only game resources addressed by name relative to one root folder, e.g. "Character/js3".
// Names that would leave the root ("..", absolute paths) are refused.
class Resources {
public:
    // Changing the root drops cached sprites, which belong to the old root.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Tries name.txt, name.json, then the bare name.
    [[nodiscard]] static std::optional<std::string> LoadText(std::string_view name);
    // Tries name.svg, then name.png. Results, found or not, are cached by name, so a missing
    // sprite is reported once rather than every frame.
    [[nodiscard]] static std::optional<Sprite> LoadSprite(std::string_view name);
    // The file of a sound: name.ogg, then name.wav.
    [[nodiscard]] static std::optional<std::filesystem::path> FindSound(std::string_view name);
    static void ClearCache();
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/Sprite.h"

namespace engine {

// Read-only game resources addressed by name relative to one root folder, e.g. "Character/js3".
// Names that would leave the root ("..", absolute paths) are refused.
class Resources {
public:
    // Changing the root drops cached sprites, which belong to the old root.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Text resources are small; a larger file is surely not one of ours.
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
    // Sprite files larger than this are refused before anything reads or decodes them.
    static constexpr std::uintmax_t kMaxSpriteFileBytes = std::uintmax_t{8} << 20;
    // A side longer than this is refused from the image's header, before any decoding: a small
    // PNG can declare a picture of gigabytes. Far above any of our art.
    static constexpr std::uint32_t kMaxImageSide = 4096;
    // Sound files larger than this are not read: our sounds are tens of kilobytes.
    static constexpr std::size_t kMaxSoundBytes = std::size_t{16} << 20;

    // Tries name.txt, name.json, then the bare name. A file over `limit` bytes is not read
    // (logged), as if missing.
    [[nodiscard]] static std::optional<std::string> LoadText(std::string_view name,
                                                             std::size_t limit = kMaxTextBytes);
    // Tries name.svg, then name.png. Results, found or not, are cached by name, so a missing
    // sprite is reported once rather than every frame.
    [[nodiscard]] static std::optional<Sprite> LoadSprite(std::string_view name);
    // The width and height a PNG's header declares, or nullopt when bytes do not start as a PNG.
    [[nodiscard]] static std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(
        std::string_view bytes);
    // The file of a sound: name.ogg, then name.wav.
    [[nodiscard]] static std::optional<std::filesystem::path> FindSound(std::string_view name);
    static void ClearCache();
};

}  // namespace engine

#pragma once

#include <SDL_surface.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

// NOLINTNEXTLINE(bugprone-reserved-identifier,modernize-use-using): SDL_ttf's declaration.
typedef struct _TTF_Font TTF_Font;

namespace sdl {

// The TrueType fonts texts are drawn with, resized on demand: the given file if it opens, and
// WenQuanYi Micro Hei, which has the Chinese glyphs the game's texts need. A text the given font
// cannot show in full is drawn in WenQuanYi. What could not be opened is said in the log; without
// any font, texts are not drawn.
class Font {
public:
    static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Far above any CJK collection (the default is 5 MB); a larger file is refused unopened.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

    explicit Font(const std::optional<std::filesystem::path>& preferred);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    bool loaded() const { return primary_.font != nullptr; }

    // White text on a transparent surface, lines split at '\n' and, past wrapWidth pixels
    // (0: never), at spaces. align: 0 left, 1 centre, 2 right. Null for nothing to draw.
    SDL_Surface* Render(const char* utf8, int pixelSize, int align, int wrapWidth);
    // Width and height in pixels of the surface Render would make for one line (no wrap).
    glm::ivec2 Measure(const char* utf8, int pixelSize);

private:
    // A font object per pixel size: resizing one makes SDL_ttf drop every glyph it has cached,
    // which fitted texts of many sizes would do on every new text.
    static constexpr std::size_t kSizesKept = 8;
    struct Sized {
        TTF_Font* font = nullptr;
        int size = 0;
        std::uint64_t used = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;  // at its opening size: which glyphs it has
        std::filesystem::path file;
        std::array<Sized, kSizesKept> sizes{};
        std::uint64_t uses = 0;
    };

    static bool Open(Face& face, const std::filesystem::path& file);
    static void Close(Face& face);
    // The face's font at pixelSize, opened on first use (the least used size goes); null when
    // it cannot be had.
    static TTF_Font* AtSize(Face& face, int pixelSize);
    static bool ShowsAll(TTF_Font* font, const char* utf8);
    Face& FaceFor(const char* utf8);

    Face primary_;
    Face fallback_;  // only when the primary is another file
};

}  // namespace sdl

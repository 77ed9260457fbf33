#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

namespace sdl {

// Sprite textures by resource name and size. SVG sprites are rasterised at (about) the size they
// are drawn at; PNG sprites are loaded once and scaled by the renderer. A sprite that cannot be
// found or read is logged once and then reported missing without a second look.
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer);
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;
    ~SpriteTextures();

    // Exact: rasterised at the size given (rounded), for sizes that rarely change, such as the
    // HUD's. Bucketed: at the next size step up, for sizes that change every frame.
    enum class Fit { Exact, Bucketed };

    // Null when the sprite is missing (draw it magenta) or the size draws nothing. Greyscale
    // copies are textures of their own.
    SDL_Texture* Get(std::string_view name, glm::vec2 pixelSize, Fit fit = Fit::Bucketed,
                     bool greyscale = false);
    bool IsMissing(std::string_view name);
    // Drops the textures not used for a while.
    void EndFrame();
    std::size_t size() const { return textures_.size(); }
    // Textures made since the start; a steady frame makes none.
    std::uint64_t created() const { return created_; }

private:
    enum class Kind { Missing, Vector, Raster };
    struct Source {
        Kind kind = Kind::Missing;
        std::filesystem::path file;
        glm::ivec2 natural{0};
    };
    struct Key {
        std::string name;
        int width;
        int height;
        bool grey;
    };
    struct KeyView {
        std::string_view name;
        int width;
        int height;
        bool grey;
    };
    struct Less {
        using is_transparent = void;
        template <class K>
        static std::tuple<int, int, bool, std::string_view> Tie(const K& k) {
            return {k.width, k.height, k.grey, k.name};
        }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    Source& SourceOf(std::string_view name);
    SDL_Texture* Load(std::string_view name, Source& source, int width, int height, bool grey);
    static SDL_Surface* RasteriseSvg(const Source& source, int width, int height);
    static SDL_Surface* DecodePng(const Source& source);
    void MarkMissing(std::string_view name, Source& source, const std::string& why);

    SDL_Renderer* renderer_;
    std::map<std::string, Source, std::less<>> sources_;
    std::map<Key, Entry, Less> textures_;
    std::uint64_t frame_ = 0;
    std::uint64_t created_ = 0;
};

}  // namespace sdl

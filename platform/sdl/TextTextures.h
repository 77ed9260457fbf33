#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/ui/TextFit.h"
#include "platform/sdl/Font.h"

namespace sdl {

// Textures of rendered texts, white (draws tint them), kept while they are in use. A steady frame
// finds all of them here without allocating.
class TextTextures {
public:
    struct Block {
        SDL_Texture* texture = nullptr;  // null: nothing to draw
        glm::ivec2 size{0};              // texture pixels
        int pixelSize = 0;               // the font size asked for (a fitted line may be smaller)
        int shownPixelSize = 0;          // the font size drawn: a fitted line's own
    };
    // A box that one line is fitted to (engine::FitLine), in texture pixels.
    struct Fit {
        glm::ivec2 box{0};
        int leastPixelSize = 0;
        engine::TextCut cut = engine::TextCut::End;
    };

    TextTextures(SDL_Renderer* renderer, Font& font);
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;
    ~TextTextures();

    // align as Font::Render; the text must be NUL-terminated behind the view.
    Block Get(std::string_view text, int pixelSize, int align, int wrapWidth);
    // One line shrunk or cut with an ellipsis to fit the box.
    Block GetFitted(std::string_view text, int pixelSize, int align, const Fit& fit);
    // Drops the textures not used for a while.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }
    // Texts rendered since the start; a steady frame renders none.
    std::uint64_t created() const { return created_; }

private:
    // fitHeight 0: wrapped at wrapWidth; otherwise fitted to wrapWidth x fitHeight.
    struct Key {
        std::string text;
        int pixelSize;
        int align;
        int wrapWidth;
        int fitHeight = 0;
        int least = 0;
        engine::TextCut cut = engine::TextCut::End;
    };
    struct KeyView {
        std::string_view text;
        int pixelSize;
        int align;
        int wrapWidth;
        int fitHeight = 0;
        int least = 0;
        engine::TextCut cut = engine::TextCut::End;
    };
    struct Less {
        using is_transparent = void;
        template <class K>
        static std::tuple<int, int, int, int, int, engine::TextCut, std::string_view> Tie(
            const K& k) {
            return {k.pixelSize, k.align, k.wrapWidth, k.fitHeight, k.least, k.cut, k.text};
        }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
    };
    struct Entry {
        Block block;
        std::uint64_t lastUsed = 0;
    };

    Block Lookup(const KeyView& view);
    Block Make(const Key& key);

    SDL_Renderer* renderer_;
    Font* font_;
    std::map<Key, Entry, Less> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t created_ = 0;
};

}  // namespace sdl

/*
 * Renders texts through Font and keeps the resulting textures, keyed by everything that shapes
 * them: text, size, alignment, wrap width and fit. Get and GetFitted only build different keys;
 * both go through Lookup, which calls Make on a miss and stamps the entry with the current frame.
 * EndFrame advances that frame count and now and then destroys what has gone unused.
 */
#include "platform/sdl/TextTextures.h"

#include <cstdlib>
#include <iterator>

#include "engine/ui/TextFit.h"

namespace sdl {

namespace {
// Evicted after this many frames unused; the sweep runs every kSweepEvery frames.
constexpr std::uint64_t kKeepFrames = 300;
constexpr std::uint64_t kSweepEvery = 60;
}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer, Font& font)
    : renderer_(renderer), font_(&font) {}

TextTextures::~TextTextures() {
    for (auto& [key, entry] : entries_) {
        if (entry.block.texture) SDL_DestroyTexture(entry.block.texture);
    }
}

TextTextures::Block TextTextures::Get(std::string_view text, int pixelSize, int align,
                                      int wrapWidth) {
    return Lookup(KeyView{text, pixelSize, align, wrapWidth});
}

TextTextures::Block TextTextures::GetFitted(std::string_view text, int pixelSize, int align,
                                            const Fit& fit) {
    // A box height of 0 must not reach the key, where it means wrapped text.
    if (fit.box.x <= 0 || fit.box.y <= 0) return {};
    return Lookup(
        KeyView{text, pixelSize, align, fit.box.x, fit.box.y, fit.leastPixelSize, fit.cut});
}

TextTextures::Block TextTextures::Lookup(const KeyView& view) {
    if (view.text.empty() || view.pixelSize <= 0 || !font_->loaded()) return {};
    auto it = entries_.find(view);
    if (it == entries_.end()) {
        Key key{std::string(view.text), view.pixelSize, view.align, view.wrapWidth,
                view.fitHeight,         view.least,     view.cut};
        // A failed rendering is stored as well, with a null texture, so a text asked for every
        // frame is not tried again each time.
        Block block = Make(key);
        it = entries_.emplace(std::move(key), Entry{block, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.block;
}

TextTextures::Block TextTextures::Make(const Key& key) {
    SDL_Surface* surface = nullptr;
    int shown = key.pixelSize;
    if (key.fitHeight > 0) {
        const engine::FittedLine line = engine::FitLine(
            key.text, key.pixelSize, key.least, {key.wrapWidth, key.fitHeight},
            [this](std::string_view text, int size) {
                return font_->Measure(std::string(text).c_str(), size);
            },
            key.cut);
        // The line already fits, so no wrap width is passed; its size may be below the one asked
        // for.
        surface = font_->Render(line.text.c_str(), line.pixelSize, key.align, 0);
        shown = line.pixelSize;
    } else {
        surface = font_->Render(key.text.c_str(), key.pixelSize, key.align, key.wrapWidth);
    }
    if (!surface) return {};
    Block block;
    block.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    ++created_;
    block.size = {surface->w, surface->h};
    block.pixelSize = key.pixelSize;
    block.shownPixelSize = shown;
    SDL_FreeSurface(surface);
    if (block.texture) {
        SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(block.texture, SDL_ScaleModeLinear);
    }
    return block;
}

void TextTextures::EndFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A text last used at frame 0 survives the sweep at frame 300 and goes at 360.
        if (frame_ - it->second.lastUsed <= kKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.block.texture) SDL_DestroyTexture(it->second.block.texture);
        it = entries_.erase(it);
    }
}

}  // namespace sdl

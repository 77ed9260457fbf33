#include "platform/sdl/TextTextures.h"

#include <iterator>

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
    if (text.empty() || pixelSize <= 0 || !font_->loaded()) return {};
    auto it = entries_.find(KeyView{text, pixelSize, align, wrapWidth});
    if (it == entries_.end()) {
        Key key{std::string(text), pixelSize, align, wrapWidth};
        Block block = Make(key);
        it = entries_.emplace(std::move(key), Entry{block, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.block;
}

TextTextures::Block TextTextures::Make(const Key& key) {
    SDL_Surface* surface = font_->Render(key.text.c_str(), key.pixelSize, key.align, key.wrapWidth);
    if (!surface) return {};
    Block block;
    block.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    ++created_;
    block.size = {surface->w, surface->h};
    block.pixelSize = key.pixelSize;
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
        if (frame_ - it->second.lastUsed <= kKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.block.texture) SDL_DestroyTexture(it->second.block.texture);
        it = entries_.erase(it);
    }
}

}  // namespace sdl

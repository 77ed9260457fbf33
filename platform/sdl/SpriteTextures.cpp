/*
 * Turns a sprite name and a drawn size into a renderer texture through two caches. The first holds
 * what the lookup of a name found, failures included; the second holds textures by name, size and
 * greyness. A miss in the second reads the file again, decodes or rasterises it to a surface,
 * greys it if asked and uploads it. A failure on that path turns the cached source to Missing, so
 * later requests for the name stop early. EndFrame drives the frame counter by which unused
 * textures age.
 */
#include "platform/sdl/SpriteTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"
#include "platform/sdl/SizeBuckets.h"
#include "platform/sdl/SvgStretch.h"

namespace sdl {

namespace {
// Ages are looked at in sweeps, so a texture goes after 601 to 720 unused frames, depending on
// where its last use fell between two sweeps.
constexpr std::uint64_t kKeepFrames = 600;
constexpr std::uint64_t kSweepEvery = 120;

// The negated comparison sends NaN to 0 too, and capping before the rounding keeps huge values
// within what lround and int can hold.
int ExactSide(float pixels) {
    if (!(pixels >= 0.5f)) return 0;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(kMaxRasterSide))));
}

// The surface in shades of grey (Rec. 601 luma), alpha kept; the given surface is consumed.
SDL_Surface* Greyed(SDL_Surface* surface) {
    // One known 32-bit layout, so the shifts below pick the right channels whatever format the
    // decoder gave.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return nullptr;
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by the pitch, which is in bytes and may be more than four times the
        // width.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 p = row[x];
            // The weights add up to 256, so the shift by 8 divides them out: white stays 255, pure
            // red becomes 255 * 77 / 256 = 76.
            const Uint32 luma =
                (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
            row[x] = (p & 0xFF000000u) | (luma << 16) | (luma << 8) | luma;
        }
    }
    return argb;
}

// No pixel lets anything through: such a texture can be copied without blending.
bool Opaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // When in doubt the answer is no: blending an opaque texture still draws it right, while
    // copying a translucent one would not.
    if (!argb) return false;
    bool opaque = true;
    for (int y = 0; opaque && y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; opaque && x < argb->w; ++x)
            opaque = (row[x] >> 24) == 0xFF;
    }
    SDL_FreeSurface(argb);
    return opaque;
}
}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer must still be alive here: destroying an SDL renderer frees its textures as well,
// and these pointers would then dangle.
SpriteTextures::~SpriteTextures() {
    for (auto& [key, entry] : textures_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

SpriteTextures::Source& SpriteTextures::SourceOf(std::string_view name) {
    auto it = sources_.find(name);
    if (it != sources_.end()) return it->second;
    // The entry goes in before the lookup, so a failed name is remembered too. Map nodes do not
    // move, which keeps the returned reference good while other names are added.
    Source& source = sources_.emplace(std::string(name), Source{}).first->second;
    const auto sprite = engine::Resources::LoadSprite(name);
    if (!sprite) {
        MarkMissing(name, source, "not found under " + engine::Resources::Root().string());
        return source;
    }
    source.file = sprite->file;
    source.natural = {sprite->width, sprite->height};
    // Any extension other than exactly ".svg" is sent to the PNG decoder.
    source.kind = sprite->file.extension() == ".svg" ? Kind::Vector : Kind::Raster;
    return source;
}

// The source must be the entry inside sources_, not a copy: changing its kind is what stops later
// attempts and repeated log lines. One failed size makes the name missing at every size.
void SpriteTextures::MarkMissing(std::string_view name, Source& source, const std::string& why) {
    source.kind = Kind::Missing;
    engine::Log::Line("sprite " + std::string(name) + " is drawn as a magenta square: " + why);
}

bool SpriteTextures::IsMissing(std::string_view name) {
    return SourceOf(name).kind == Kind::Missing;
}

// A 300 x 40 vector sprite is looked up as 300 x 40 with Exact and as 305 x 42 with Bucketed. The
// size is checked before a raster sprite's is zeroed, so a PNG drawn at no size gives null as
// well.
SDL_Texture* SpriteTextures::Get(std::string_view name, glm::vec2 pixelSize, Fit fit,
                                 bool greyscale) {
    Source& source = SourceOf(name);
    if (source.kind == Kind::Missing) return nullptr;
    int width = fit == Fit::Exact ? ExactSide(pixelSize.x) : BucketUp(pixelSize.x);
    int height = fit == Fit::Exact ? ExactSide(pixelSize.y) : BucketUp(pixelSize.y);
    if (width == 0 || height == 0) return nullptr;
    // A raster sprite has one texture whatever its drawn size.
    if (source.kind == Kind::Raster) width = height = 0;
    // The view key compares through the transparent Less, so a hit builds no string.
    auto it = textures_.find(KeyView{name, width, height, greyscale});
    if (it == textures_.end()) {
        SDL_Texture* texture = Load(name, source, width, height, greyscale);
        if (!texture) return nullptr;
        it = textures_.emplace(Key{std::string(name), width, height, greyscale}, Entry{texture, 0})
                 .first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* SpriteTextures::Load(std::string_view name, Source& source, int width, int height,
                                  bool grey) {
    SDL_Surface* surface = nullptr;
    if (source.kind == Kind::Vector) {
        surface = RasteriseSvg(source, width, height);
    } else {
        surface = DecodePng(source);
    }
    if (surface && grey) surface = Greyed(surface);
    if (!surface) {
        // IMG_GetError is SDL's own error text, so what DecodePng and RasteriseSvg set with
        // IMG_SetError ends up in this log line.
        MarkMissing(name, source,
                    source.file.string() + " cannot be read (" + IMG_GetError() + ")");
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    ++created_;
    // Reads the pixels, so it has to come before the surface is freed.
    const bool opaque = Opaque(surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        MarkMissing(name, source, std::string("no texture (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Surface* SpriteTextures::DecodePng(const Source& source) {
    // The bounds are checked again on the very bytes decoded: the file may have changed since the
    // resource was looked up.
    const engine::Files::BoundedRead bytes =
        engine::Files::ReadAtMost(source.file, engine::Resources::kMaxSpriteFileBytes);
    if (bytes.status != engine::Files::ReadStatus::ok) {
        IMG_SetError("not readable, or larger than %s bytes",
                     std::to_string(engine::Resources::kMaxSpriteFileBytes).c_str());
        return nullptr;
    }
    // The size is taken from the header, so an oversized image is refused before memory for its
    // pixels is allocated.
    const auto size = engine::Resources::PngSize(bytes.text);
    if (!size || std::max(size->first, size->second) > engine::Resources::kMaxImageSide) {
        IMG_SetError("no PNG of at most %u pixels on a side", engine::Resources::kMaxImageSide);
        return nullptr;
    }
    // The stream reads straight from bytes.text without copying it; the local outlives the
    // decoding.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size()));
    if (!rw) return nullptr;
    // Typed: the decoder is the PNG one whose header was checked, whatever the bytes resemble.
    return IMG_LoadTyped_RW(rw, /*freesrc=*/1, "PNG");
}

SDL_Surface* SpriteTextures::RasteriseSvg(const Source& source, int width, int height) {
    const engine::Files::BoundedRead document =
        engine::Files::ReadAtMost(source.file, engine::Resources::kMaxSpriteFileBytes);
    if (document.status != engine::Files::ReadStatus::ok) {
        IMG_SetError("not readable, or larger than %s bytes",
                     std::to_string(engine::Resources::kMaxSpriteFileBytes).c_str());
        return nullptr;
    }
    const auto stretched =
        StretchedSvg(document.text, width, height, source.natural.x, source.natural.y);
    // With no root tag found the document goes to the rasteriser as it is. The reference points
    // into one of the two locals, and both outlive the stream.
    const std::string& text = stretched ? *stretched : document.text;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    // Unlike IMG_LoadTyped_RW above, the sized SVG loader has no freesrc argument, so the stream
    // is closed here.
    SDL_RWclose(rw);
    return surface;
}

// Expects one call per frame, since ages are counted in calls. A pointer from Get may be destroyed
// here and should be asked for again each frame.
void SpriteTextures::EndFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed <= kKeepFrames) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = textures_.erase(it);
    }
}

}  // namespace sdl

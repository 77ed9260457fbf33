#include "platform/sdl/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sdl {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToColor(glm::vec4 c) {
    return SDL_Color{Channel(c.x), Channel(c.y), Channel(c.z), Channel(c.w)};
}

bool Upright(const Quad& q) {
    constexpr float kTilt = 1e-3f;
    return std::abs(q.xEdge.y) < kTilt && std::abs(q.yEdge.x) < kTilt && q.xEdge.x > 0.0f &&
           q.yEdge.y > 0.0f;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    // Plain quads and particles are a white texture tinted, so every draw takes the same path.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    if (white_) {
        std::array<Uint32, 16> pixels;
        pixels.fill(0xFFFFFFFFu);
        SDL_UpdateTexture(white_, nullptr, pixels.data(), 4 * sizeof(Uint32));
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    vertices_.reserve(16);
    indices_.reserve(32);
    BeginFrame();
}

Painter::~Painter() {
    if (white_) SDL_DestroyTexture(white_);
}

void Painter::BeginFrame() {
    SDL_GetRendererOutputSize(renderer_, &output_.x, &output_.y);
}

SDL_FPoint Painter::ToSdl(glm::vec2 p) const {
    return SDL_FPoint{p.x, static_cast<float>(output_.y) - p.y};
}

bool Painter::OffScreen(const Quad& q) const {
    const glm::vec2 lo = q.lo();
    const glm::vec2 hi = q.hi();
    return hi.x < 0.0f || hi.y < 0.0f || lo.x > static_cast<float>(output_.x) ||
           lo.y > static_cast<float>(output_.y);
}

void Painter::Clear(glm::vec4 colour) {
    const SDL_Color c = ToColor(colour);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void Painter::Draw(SDL_Texture* texture, const Quad& quad, glm::vec4 colour, float u0, float u1) {
    if (!texture || colour.w <= 0.0f || OffScreen(quad)) return;
    const SDL_Color c = ToColor(colour);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const int x0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
    const int x1 = static_cast<int>(std::lround(u1 * static_cast<float>(tw)));
    if (x1 <= x0) return;
    const SDL_Rect src{x0, 0, x1 - x0, th};
    const float w = glm::length(quad.xEdge);
    const float h = glm::length(quad.yEdge);
    const SDL_FPoint centre = ToSdl(quad.centre());
    const bool upright = Upright(quad);
    // Opaque textures are copied unblended, much cheaper in software; a translucent tint or a
    // turned copy (whose corners are empty) blends.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    const bool reblend = mode == SDL_BLENDMODE_NONE && (c.a < 255 || !upright);
    if (reblend) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (upright) {
        // Whole pixels: a texture made at the drawn size is then copied without scaling.
        const SDL_Rect dst{static_cast<int>(std::lround(centre.x - w * 0.5f)),
                           static_cast<int>(std::lround(centre.y - h * 0.5f)),
                           static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    } else {
        // A turned quad as two textured triangles. SDL's own turned copy makes a turned surface
        // per call in software, which costs about twice as much.
        const float su0 = static_cast<float>(x0) / static_cast<float>(tw);
        const float su1 = static_cast<float>(x1) / static_cast<float>(tw);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        const std::array<SDL_Vertex, 4> corners = {
            SDL_Vertex{ToSdl(quad.origin), c, SDL_FPoint{su0, 1.0f}},
            SDL_Vertex{ToSdl(quad.origin + quad.xEdge), c, SDL_FPoint{su1, 1.0f}},
            SDL_Vertex{ToSdl(quad.origin + quad.xEdge + quad.yEdge), c, SDL_FPoint{su1, 0.0f}},
            SDL_Vertex{ToSdl(quad.origin + quad.yEdge), c, SDL_FPoint{su0, 0.0f}}};
        static constexpr std::array<int, 6> kTriangles = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, texture, corners.data(), 4, kTriangles.data(), 6);
    }
    if (reblend) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

void Painter::Fill(const Quad& quad, glm::vec4 colour) {
    if (!Upright(quad)) {
        Draw(white_, quad, colour);
        return;
    }
    if (colour.w <= 0.0f || OffScreen(quad)) return;
    const SDL_Color c = ToColor(colour);
    const SDL_FPoint centre = ToSdl(quad.centre());
    const float w = glm::length(quad.xEdge);
    const float h = glm::length(quad.yEdge);
    const SDL_Rect rect{static_cast<int>(std::lround(centre.x - w * 0.5f)),
                        static_cast<int>(std::lround(centre.y - h * 0.5f)),
                        static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    // A rectangle fill blends in one pass; a tinted texture copy costs several times more in
    // software, as a full-screen dim layer shows.
    SDL_SetRenderDrawBlendMode(renderer_, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &rect);
}

void Painter::DrawFan(SDL_Texture* texture, const Quad& quad, std::span<const glm::vec2> unitPoints,
                      glm::vec4 colour) {
    if (unitPoints.size() < 3 || colour.w <= 0.0f || OffScreen(quad)) return;
    if (!texture) texture = white_;
    // Vertex colours carry the tint here; the texture's own modulation must not tint twice.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Color c = ToColor(colour);
    vertices_.clear();
    indices_.clear();
    for (glm::vec2 u : unitPoints) {
        vertices_.push_back(SDL_Vertex{ToSdl(quad.At(u)), c, SDL_FPoint{u.x, 1.0f - u.y}});
    }
    for (int i = 1; i + 1 < static_cast<int>(unitPoints.size()); ++i) {
        indices_.insert(indices_.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace sdl

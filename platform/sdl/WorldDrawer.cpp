/*
 * Rebuilds a sorted list of the scene's active drawables on each Draw and paints it in that order,
 * later entries over earlier ones. Draw first stores the camera's position, its scale and the
 * screen's centre; ToScreen and the drawing methods read these, so they must be set before any of
 * them runs. Collect then fills the list, and Draw picks the method for each entry by its kind.
 * Sprites and texts become a Quad in screen pixels, which also keeps rotation and scale, while
 * floors are cut into screen-aligned rectangles.
 */
#include "platform/sdl/WorldDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FloorRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SizeBuckets.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextTextures.h"
#include "platform/sdl/UiDrawer.h"

namespace sdl {

namespace {

// Columns 0 and 1 hold the local x and y axes in world space, so the result carries both rotation
// and scale; z is dropped.
glm::vec2 Axis(const glm::mat4& m, int column) {
    return glm::vec2(m[column]);
}

}  // namespace

// Only pointers are kept, so the three arguments must outlive the drawer.
WorldDrawer::WorldDrawer(Painter& painter, SpriteTextures& sprites, TextTextures& texts)
    : painter_(&painter), sprites_(&sprites), texts_(&texts) {
    drawables_.reserve(1024);
}

// World y grows the same way as screen y, with no flip, and z has no effect. With the eye at (10,
// 5), 50 pixels per unit and an 800x600 screen, (12, 5) lands at (500, 300).
glm::vec2 WorldDrawer::ToScreen(glm::vec3 world) const {
    return screenCentre_ + glm::vec2(world.x - eye_.x, world.y - eye_.y) * pixelsPerUnit_;
}

void WorldDrawer::Collect(const engine::Scene& scene) {
    drawables_.clear();
    std::uint32_t index = 0;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) {
            // The skipped components are still counted, so later objects keep the same indices
            // whether this one is active or not.
            index += static_cast<std::uint32_t>(object->components().size());
            continue;
        }
        for (const auto& owned : object->components()) {
            const engine::Component* c = owned.get();
            ++index;
            if (!c->isActiveAndEnabled()) continue;
            // The kind stored here must match the type found, as Draw relies on it for an
            // unchecked static_cast.
            if (const auto* s = dynamic_cast<const engine::SpriteRenderer*>(c)) {
                drawables_.push_back({s->sortingOrder, index, Kind::Sprite, c});
            } else if (const auto* t = dynamic_cast<const engine::TextMesh*>(c)) {
                drawables_.push_back({t->sortingOrder, index, Kind::Text, c});
            } else if (dynamic_cast<const engine::ParticleSystem*>(c)) {
                drawables_.push_back({kParticleOrder, index, Kind::Particles, c});
            } else if (const auto* f = dynamic_cast<const engine::FloorRenderer*>(c)) {
                drawables_.push_back({f->sortingOrder, index, Kind::Floor, c});
            }
        }
    }
    // Indices are unique, so the order is total and an unstable sort (no buffer) is enough.
    std::sort(drawables_.begin(), drawables_.end(), [](const Drawable& a, const Drawable& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
}

void WorldDrawer::Draw(const engine::Scene& scene, const engine::Camera& camera) {
    // Set before any drawing, because every world-to-screen conversion below depends on these
    // three values.
    eye_ = camera.transform().position();
    pixelsPerUnit_ = camera.pixelsPerUnit();
    screenCentre_ = glm::vec2(engine::Screen::width, engine::Screen::height) * 0.5f;
    Collect(scene);
    for (const Drawable& d : drawables_) {
        switch (d.kind) {
            case Kind::Sprite:
                DrawSprite(static_cast<const engine::SpriteRenderer&>(*d.component));
                break;
            case Kind::Text:
                DrawText(static_cast<const engine::TextMesh&>(*d.component));
                break;
            case Kind::Particles:
                DrawParticles(static_cast<const engine::ParticleSystem&>(*d.component));
                break;
            case Kind::Floor:
                DrawFloor(static_cast<const engine::FloorRenderer&>(*d.component));
                break;
        }
    }
}

void WorldDrawer::DrawSprite(const engine::SpriteRenderer& sprite) const {
    const glm::mat4& m = sprite.transform().localToWorldMatrix();
    Quad quad;
    // The edges are the rotated sides in pixels. The pivot is a fraction of them: with a side of
    // 100 pixels and a pivot of 0.5, the origin lies 50 pixels back from the object's position.
    quad.xEdge = Axis(m, 0) * (sprite.size.x * sprite.drawScale.x * pixelsPerUnit_);
    quad.yEdge = Axis(m, 1) * (sprite.size.y * sprite.drawScale.y * pixelsPerUnit_);
    quad.origin =
        ToScreen(glm::vec3(m[3])) - quad.xEdge * sprite.pivot.x - quad.yEdge * sprite.pivot.y;
    // Side lengths without the rotation, which is the size to ask a texture for.
    const glm::vec2 pixels(glm::length(quad.xEdge), glm::length(quad.yEdge));
    // Drawn first so that it lies under the sprite. It shares the sprite's centre and side lengths
    // but stays upright when the sprite turns.
    if (!sprite.backdrop.empty() && sprite.backdropColor.w > 0.0f) {
        if (SDL_Texture* texture = sprites_->Get(sprite.backdrop, pixels)) {
            const Quad upright{quad.centre() - pixels * 0.5f, {pixels.x, 0.0f}, {0.0f, pixels.y}};
            painter_->Draw(texture, upright, sprite.backdropColor);
        }
    }
    // No sprite name means a plain coloured shape, not a missing picture.
    if (sprite.sprite.empty()) {
        painter_->Fill(quad, sprite.color);
        return;
    }
    if (SDL_Texture* texture =
            sprites_->Get(sprite.sprite, pixels, SpriteTextures::Fit::Bucketed, sprite.greyscale)) {
        // A null texture is painted as missing only when IsMissing confirms it; otherwise nothing
        // is drawn this time. The missing colour keeps the sprite's alpha, so a faded sprite stays
        // faded.
        painter_->Draw(texture, quad, sprite.color);
    } else if (sprites_->IsMissing(sprite.sprite)) {
        painter_->Fill(quad, kMissingColour * glm::vec4(1, 1, 1, sprite.color.w));
    }
}

void WorldDrawer::DrawText(const engine::TextMesh& text) const {
    const glm::mat4& m = text.transform().localToWorldMatrix();
    // The line's height on the screen, including the transform's y scale.
    const float linePixels = text.characterSize * pixelsPerUnit_ * glm::length(Axis(m, 1));
    const int pixelSize = BucketUp(linePixels);
    // Also guards the division by pixelSize below.
    if (pixelSize <= 0) return;
    // World units per texture pixel, so the line is characterSize tall.
    const float unitsPerPixel = text.characterSize / static_cast<float>(pixelSize);
    TextTextures::Block block;
    if (text.maxWidth > 0.0f) {
        TextTextures::Fit fit;
        // The box is in texture pixels. With characterSize 0.5 and pixelSize 32 a pixel is 1/64
        // unit, so a maxWidth of 2 gives a box 128 wide and 64 high, twice the pixel size.
        fit.box = {static_cast<int>(text.maxWidth / unitsPerPixel), 2 * pixelSize};
        // The smallest size that fitting may use, never above pixelSize. At 1/64 unit per pixel, a
        // least size of 0.3 gives 19.2, rounded up to 20; with none set it is two thirds rounded
        // up, so 32 gives 22.
        fit.leastPixelSize =
            text.leastCharacterSize > 0.0f
                ? std::min(pixelSize,
                           static_cast<int>(std::ceil(text.leastCharacterSize / unitsPerPixel)))
                : (pixelSize * 2 + 2) / 3;
        block = texts_->GetFitted(text.text, pixelSize, 1, fit);
    } else {
        block = texts_->Get(text.text, pixelSize, 1, 0);
    }
    if (!block.texture) return;
    Quad quad;
    quad.xEdge = Axis(m, 0) * (static_cast<float>(block.size.x) * unitsPerPixel * pixelsPerUnit_);
    quad.yEdge = Axis(m, 1) * (static_cast<float>(block.size.y) * unitsPerPixel * pixelsPerUnit_);
    // The block is centred on the object's position, whatever its size.
    quad.origin = ToScreen(glm::vec3(m[3])) - (quad.xEdge + quad.yEdge) * 0.5f;
    if (probe_)
        probe_->BeforeWorldText(text, quad, text.color,
                                static_cast<float>(block.shownPixelSize) * unitsPerPixel *
                                    pixelsPerUnit_ * glm::length(Axis(m, 1)));
    painter_->Draw(block.texture, quad, text.color);
}

void WorldDrawer::DrawParticles(const engine::ParticleSystem& particles) const {
    // One texture at the birth size, scaled by the renderer as particles shrink or grow.
    SDL_Texture* texture = nullptr;
    if (!particles.sprite.empty())
        texture = sprites_->Get(particles.sprite, glm::vec2(particles.startSize * pixelsPerUnit_));
    for (const auto& p : particles.particles()) {
        if (!p.alive) continue;
        // Fading out over the particle's life.
        const float life = particles.lifetime > 0.0f ? 1.0f - p.age / particles.lifetime : 1.0f;
        glm::vec4 colour = p.color;
        // At age 3 of a lifetime of 4 a quarter of the alpha is left. The clamp covers an age past
        // the lifetime, and a lifetime of zero or less means no fading.
        colour.w *= std::clamp(life, 0.0f, 1.0f);
        const float side = particles.SizeOf(p) * pixelsPerUnit_;
        const glm::vec2 centre = ToScreen(p.position);
        const Quad quad{centre - glm::vec2(side * 0.5f), {side, 0.0f}, {0.0f, side}};
        if (texture) {
            painter_->Draw(texture, quad, colour);
        } else {
            // Reached both when no sprite is named and when its texture could not be had.
            painter_->Fill(quad, colour);
        }
    }
}

// Rectangles that share a world edge round it to the same pixel, so they meet without a gap or an
// overlap. Clamping to one pixel beyond the screen bounds huge rectangles.
void WorldDrawer::FillWorldRect(glm::vec2 lo, glm::vec2 hi, glm::vec4 colour) const {
    const glm::vec2 screen(engine::Screen::width, engine::Screen::height);
    const glm::vec2 a =
        glm::clamp(glm::round(ToScreen({lo, 0.0f})), glm::vec2(-1.0f), screen + 1.0f);
    const glm::vec2 b =
        glm::clamp(glm::round(ToScreen({hi, 0.0f})), glm::vec2(-1.0f), screen + 1.0f);
    // A rectangle wholly off one side has both edges clamped to the same value and is dropped
    // here, as is one that rounds to no width or height.
    if (b.x <= a.x || b.y <= a.y) return;
    painter_->Fill(Quad{a, {b.x - a.x, 0.0f}, {0.0f, b.y - a.y}}, colour);
}

void WorldDrawer::DrawFloor(const engine::FloorRenderer& floor) const {
    const glm::vec2 lo = floor.min;
    const glm::vec2 hi = floor.max;
    // Written as a negation so that NaN bounds are rejected too.
    if (!(hi.x > lo.x && hi.y > lo.y)) return;
    // The world rectangle the screen shows.
    const glm::vec2 half = screenCentre_ / pixelsPerUnit_;
    const glm::vec2 viewLo = glm::vec2(eye_) - half;
    const glm::vec2 viewHi = glm::vec2(eye_) + half;

    FillWorldRect(lo, hi, floor.tileColor);
    const float tile = floor.tileSize;
    // A tile side under two pixels would be noise, and a huge count of fills.
    if (tile * pixelsPerUnit_ >= 2.0f) {
        // Only tiles in view are visited, with i1 and j1 exclusive. For a floor from 0 to 20 with
        // tiles of 2 and a view from 5 to 11, i0 is 2 and i1 is 6. A floor out of view leaves an
        // empty range.
        const int i0 = std::max(0, static_cast<int>(std::floor((viewLo.x - lo.x) / tile)));
        const int j0 = std::max(0, static_cast<int>(std::floor((viewLo.y - lo.y) / tile)));
        const int i1 = static_cast<int>(std::ceil((std::min(viewHi.x, hi.x) - lo.x) / tile));
        const int j1 = static_cast<int>(std::ceil((std::min(viewHi.y, hi.y) - lo.y) / tile));
        for (int j = j0; j < j1 && floor.altTileColor.w > 0.0f; ++j) {
            // Starts at the first column where i + j is even, so the pattern is tied to the floor
            // and does not shift as the camera moves. With i0 = 2 and j = 3 it starts at 3.
            for (int i = i0 + ((i0 + j) & 1); i < i1; i += 2) {
                const glm::vec2 a = lo + glm::vec2(i, j) * tile;
                // The last tile is cut at the floor's edge when the size is no whole number of
                // tiles.
                FillWorldRect(a, glm::min(a + tile, hi), floor.altTileColor);
            }
        }
        if (floor.lineWidth > 0.0f) {
            // At least a pixel wide, centred on the tile edges.
            const float w = std::max(floor.lineWidth, 1.0f / pixelsPerUnit_) * 0.5f;
            // Starting at 1 and stopping before i1 leaves the floor's outer edges without a line.
            for (int i = std::max(i0, 1); i < i1; ++i) {
                const float x = lo.x + static_cast<float>(i) * tile;
                FillWorldRect({x - w, lo.y}, {x + w, hi.y}, floor.lineColor);
            }
            for (int j = std::max(j0, 1); j < j1; ++j) {
                const float y = lo.y + static_cast<float>(j) * tile;
                FillWorldRect({lo.x, y - w}, {hi.x, y + w}, floor.lineColor);
            }
        }
    }
    const float b = floor.borderWidth;
    if (b > 0.0f) {
        // These two strips include the corners and the side strips do not, so a translucent border
        // is not blended twice there.
        FillWorldRect({lo.x - b, lo.y - b}, {hi.x + b, lo.y}, floor.borderColor);
        FillWorldRect({lo.x - b, hi.y}, {hi.x + b, hi.y + b}, floor.borderColor);
        FillWorldRect({lo.x - b, lo.y}, {lo.x, hi.y}, floor.borderColor);
        FillWorldRect({hi.x, lo.y}, {hi.x + b, hi.y}, floor.borderColor);
    }
}

}  // namespace sdl

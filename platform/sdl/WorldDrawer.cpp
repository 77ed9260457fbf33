#include "platform/sdl/WorldDrawer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SizeBuckets.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextTextures.h"

namespace sdl {

namespace {

glm::vec2 Axis(const glm::mat4& m, int column) {
    return glm::vec2(m[column]);
}

}  // namespace

WorldDrawer::WorldDrawer(Painter& painter, SpriteTextures& sprites, TextTextures& texts)
    : painter_(&painter), sprites_(&sprites), texts_(&texts) {
    drawables_.reserve(1024);
}

glm::vec2 WorldDrawer::ToScreen(glm::vec3 world) const {
    return screenCentre_ + glm::vec2(world.x - eye_.x, world.y - eye_.y) * pixelsPerUnit_;
}

void WorldDrawer::Collect(const engine::Scene& scene) {
    drawables_.clear();
    std::uint32_t index = 0;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) {
            index += static_cast<std::uint32_t>(object->components().size());
            continue;
        }
        for (const auto& owned : object->components()) {
            const engine::Component* c = owned.get();
            ++index;
            if (!c->isActiveAndEnabled()) continue;
            if (const auto* s = dynamic_cast<const engine::SpriteRenderer*>(c)) {
                drawables_.push_back({s->sortingOrder, index, Kind::Sprite, c});
            } else if (const auto* t = dynamic_cast<const engine::TextMesh*>(c)) {
                drawables_.push_back({t->sortingOrder, index, Kind::Text, c});
            } else if (dynamic_cast<const engine::ParticleSystem*>(c)) {
                drawables_.push_back({kParticleOrder, index, Kind::Particles, c});
            }
        }
    }
    // Indices are unique, so the order is total and an unstable sort (no buffer) is enough.
    std::sort(drawables_.begin(), drawables_.end(), [](const Drawable& a, const Drawable& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
}

void WorldDrawer::Draw(const engine::Scene& scene, const engine::Camera& camera) {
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
        }
    }
}

void WorldDrawer::DrawSprite(const engine::SpriteRenderer& sprite) const {
    const glm::mat4& m = sprite.transform().localToWorldMatrix();
    Quad quad;
    quad.xEdge = Axis(m, 0) * sprite.size.x * pixelsPerUnit_;
    quad.yEdge = Axis(m, 1) * sprite.size.y * pixelsPerUnit_;
    quad.origin =
        ToScreen(glm::vec3(m[3])) - quad.xEdge * sprite.pivot.x - quad.yEdge * sprite.pivot.y;
    if (sprite.sprite.empty()) {
        painter_->Fill(quad, sprite.color);
        return;
    }
    const glm::vec2 pixels(glm::length(quad.xEdge), glm::length(quad.yEdge));
    if (SDL_Texture* texture = sprites_->Get(sprite.sprite, pixels)) {
        painter_->Draw(texture, quad, sprite.color);
    } else if (sprites_->IsMissing(sprite.sprite)) {
        painter_->Fill(quad, kMissingColour * glm::vec4(1, 1, 1, sprite.color.w));
    }
}

void WorldDrawer::DrawText(const engine::TextMesh& text) const {
    const glm::mat4& m = text.transform().localToWorldMatrix();
    const float linePixels = text.characterSize * pixelsPerUnit_ * glm::length(Axis(m, 1));
    const int pixelSize = BucketUp(linePixels);
    if (pixelSize <= 0) return;
    // World units per texture pixel, so the line is characterSize tall.
    const float unitsPerPixel = text.characterSize / static_cast<float>(pixelSize);
    TextTextures::Block block;
    if (text.maxWidth > 0.0f) {
        TextTextures::Fit fit;
        fit.box = {static_cast<int>(text.maxWidth / unitsPerPixel), 2 * pixelSize};
        fit.leastPixelSize = (pixelSize * 2 + 2) / 3;
        block = texts_->GetFitted(text.text, pixelSize, 1, fit);
    } else {
        block = texts_->Get(text.text, pixelSize, 1, 0);
    }
    if (!block.texture) return;
    Quad quad;
    quad.xEdge = Axis(m, 0) * (static_cast<float>(block.size.x) * unitsPerPixel * pixelsPerUnit_);
    quad.yEdge = Axis(m, 1) * (static_cast<float>(block.size.y) * unitsPerPixel * pixelsPerUnit_);
    quad.origin = ToScreen(glm::vec3(m[3])) - (quad.xEdge + quad.yEdge) * 0.5f;
    painter_->Draw(block.texture, quad, text.color);
}

void WorldDrawer::DrawParticles(const engine::ParticleSystem& particles) const {
    const float side = particles.startSize * pixelsPerUnit_;
    for (const auto& p : particles.particles()) {
        if (!p.alive) continue;
        // Fading out over the particle's life.
        const float life = particles.lifetime > 0.0f ? 1.0f - p.age / particles.lifetime : 1.0f;
        glm::vec4 colour = particles.color;
        colour.w *= std::clamp(life, 0.0f, 1.0f);
        const glm::vec2 centre = ToScreen(p.position);
        painter_->Fill(Quad{centre - glm::vec2(side * 0.5f), {side, 0.0f}, {0.0f, side}}, colour);
    }
}

}  // namespace sdl

#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Component;
class FloorRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace sdl {

class Painter;
class SpriteTextures;
class TextProbe;
class TextTextures;

// Draws the scene's world drawables through the main camera: floors, sprites, world texts and
// particles, by sorting order, then creation order.
class WorldDrawer {
public:
    // Particles sit above the creatures and below the health bars and names.
    static constexpr int kParticleOrder = 5;
    static constexpr glm::vec4 kMissingColour{1.0f, 0.0f, 1.0f, 1.0f};

    WorldDrawer(Painter& painter, SpriteTextures& sprites, TextTextures& texts);
    void Draw(const engine::Scene& scene, const engine::Camera& camera);
    // Null: none.
    void SetProbe(TextProbe* probe) { probe_ = probe; }

private:
    enum class Kind : std::uint8_t { Sprite, Text, Particles, Floor };
    struct Drawable {
        int order;
        std::uint32_t index;  // creation order of the object, then of the component on it
        Kind kind;
        const engine::Component* component;
    };

    void Collect(const engine::Scene& scene);
    void DrawSprite(const engine::SpriteRenderer& sprite) const;
    void DrawText(const engine::TextMesh& text) const;
    void DrawParticles(const engine::ParticleSystem& particles) const;
    void DrawFloor(const engine::FloorRenderer& floor) const;
    // Fills the world rectangle, cut to the screen, with whole-pixel edges.
    void FillWorldRect(glm::vec2 lo, glm::vec2 hi, glm::vec4 colour) const;
    glm::vec2 ToScreen(glm::vec3 world) const;

    Painter* painter_;
    SpriteTextures* sprites_;
    TextTextures* texts_;
    TextProbe* probe_ = nullptr;
    glm::vec3 eye_{0.0f};
    float pixelsPerUnit_ = 1.0f;
    glm::vec2 screenCentre_{0.0f};
    std::vector<Drawable> drawables_;
};

}  // namespace sdl

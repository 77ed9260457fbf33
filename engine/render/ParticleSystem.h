#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A small burst-and-stream emitter, simulated in world space: a stream while playing, and bursts
// at any point on request. Its own generator keeps visual noise from shifting the game's seeded
// draws. The pool is made once, so emitting and stepping allocate nothing.
class ParticleSystem : public Component {
public:
    static constexpr std::size_t kDefaultCapacity = 64;

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float age = 0.0f;
        float size = 0.15f;  // world units at birth
        bool alive = false;
    };

    float emissionRate = 30.0f;  // per second while playing
    float lifetime = 0.6f;
    float startSpeed = 3.0f;
    float startSize = 0.15f;
    float endSize = -1.0f;  // world units at the end of life; below 0: as at birth
    float drag = 0.0f;      // share of the speed lost per second
    glm::vec4 color{1.0f, 0.6f, 0.2f, 1.0f};
    std::string sprite;  // drawn with this sprite when given, else as squares

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // `count` particles at `at`, flying out in random directions at up to `speed` (at least half
    // of it), `size` across; the oldest live ones are reused when the pool is full.
    void Burst(glm::vec3 at, int count, glm::vec4 colour, float speed, float size);
    // Different seeds keep side-by-side emitters from drawing the same pattern.
    void SetSeed(std::uint32_t seed) { noise_ = seed | 1u; }
    // Drops every particle and sets the pool's size.
    void SetCapacity(std::size_t capacity);
    std::span<const Particle> particles() const { return particles_; }
    std::size_t aliveCount() const;
    // Size at this age, between startSize-relative birth size and endSize.
    float SizeOf(const Particle& p) const;

    void Update() override;

private:
    void Emit();
    Particle& Slot();
    float Noise();

    std::vector<Particle> particles_ = std::vector<Particle>(kDefaultCapacity);
    std::size_t next_ = 0;  // where the search for a free slot starts
    std::size_t live_ = 0;  // at most this many alive: a quiet emitter skips its pool
    bool playing_ = false;
    float emitDebt_ = 0.0f;
    std::uint32_t noise_ = 0x2545F491u;
};

}  // namespace engine

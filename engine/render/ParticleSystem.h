#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A small burst-and-stream emitter, simulated in world space. Its own generator keeps visual
// noise from shifting the game's seeded draws.
class ParticleSystem : public Component {
public:
    static constexpr std::size_t kCapacity = 64;

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        bool alive = false;
    };

    float emissionRate = 30.0f;  // per second while playing
    float lifetime = 0.6f;
    float startSpeed = 3.0f;
    float startSize = 0.15f;
    glm::vec4 color{1.0f, 0.6f, 0.2f, 1.0f};

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    const std::array<Particle, kCapacity>& particles() const { return particles_; }
    std::size_t aliveCount() const;

    void Update() override;

private:
    void Emit();
    float Noise();

    std::array<Particle, kCapacity> particles_{};
    bool playing_ = false;
    float emitDebt_ = 0.0f;
    std::uint32_t noise_ = 0x2545F491u;
};

}  // namespace engine

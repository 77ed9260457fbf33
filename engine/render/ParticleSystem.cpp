#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitDebt_ = 0.0f;
}

std::size_t ParticleSystem::aliveCount() const {
    return static_cast<std::size_t>(std::count_if(particles_.begin(), particles_.end(),
                                                  [](const Particle& p) { return p.alive; }));
}

float ParticleSystem::Noise() {
    noise_ = noise_ * 1664525u + 1013904223u;
    return static_cast<float>(noise_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit() {
    for (Particle& p : particles_) {
        if (p.alive) continue;
        float a = Noise() * 6.2831853f;
        p = Particle{transform().position(), glm::vec3(std::cos(a), std::sin(a), 0.0f) * startSpeed,
                     0.0f, true};
        return;
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    for (Particle& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        p.position += p.velocity * dt;
        p.alive = p.age < lifetime;
    }
    if (!playing_) return;
    emitDebt_ += emissionRate * dt;
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        Emit();
    }
}

}  // namespace engine

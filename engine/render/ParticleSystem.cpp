/*
 * Runs a fixed pool of particles: Burst and the stream both fill entries through Slot, and Update
 * ages, moves and retires them. The live count rises when a free entry is taken and falls when one
 * expires, which lets Update skip an idle pool. Stop ends only the stream; particles already out
 * live on.
 */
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

void ParticleSystem::SetCapacity(std::size_t capacity) {
    particles_.assign(std::max<std::size_t>(capacity, 1), Particle{});
    next_ = 0;
    live_ = 0;
}

std::size_t ParticleSystem::aliveCount() const {
    return static_cast<std::size_t>(std::count_if(particles_.begin(), particles_.end(),
                                                  [](const Particle& p) { return p.alive; }));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    if (endSize < 0.0f || lifetime <= 0.0f) return p.size;
    const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
    // The end size scales with the birth size: born at 0.3 with startSize 0.15 and endSize 0.05, a
    // particle ends at 0.1 and measures 0.2 halfway.
    return p.size + (endSize * (p.size / std::max(startSize, 1e-6f)) - p.size) * t;
}

float ParticleSystem::Noise() {
    noise_ = noise_ * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result stays below 1.
    return static_cast<float>(noise_ >> 8) / 16777216.0f;
}

ParticleSystem::Particle& ParticleSystem::Slot() {
    // A free slot from where the last one was taken, else the oldest particle.
    const std::size_t n = particles_.size();
    std::size_t oldest = next_ % n;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (next_ + k) % n;
        if (!particles_[i].alive) {
            next_ = i + 1;
            ++live_;
            return particles_[i];
        }
        if (particles_[i].age > particles_[oldest].age) oldest = i;
    }
    // Reusing a live entry leaves live_ unchanged, since one particle replaces another.
    next_ = oldest + 1;
    return particles_[oldest];
}

void ParticleSystem::Burst(glm::vec3 at, int count, glm::vec4 colour, float speed, float size) {
    for (int i = 0; i < count; ++i) {
        const float a = Noise() * 6.2831853f;
        const float v = speed * (0.5f + 0.5f * Noise());
        Slot() =
            Particle{at, glm::vec3(std::cos(a), std::sin(a), 0.0f) * v, colour, 0.0f, size, true};
    }
}

void ParticleSystem::Emit() {
    Burst(transform().position(), 1, color, startSpeed, startSize);
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    if (live_ > 0) {
        const float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
        for (Particle& p : particles_) {
            if (!p.alive) continue;
            p.age += dt;
            p.position += p.velocity * dt;
            p.velocity *= keep;
            p.alive = p.age < lifetime;
            live_ -= p.alive ? 0 : 1;
        }
    }
    if (!playing_) return;
    // Fractions carry over between frames: 30 per second at 1/60 s adds 0.5, so one particle
    // leaves every second frame. Emitting after the ageing loop lets new ones start at age 0.
    emitDebt_ += emissionRate * dt;
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        Emit();
    }
}

}  // namespace engine

#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

// The match's cosmetic particles, shared by every Body and Item: a pop where a creature is
// captured, gold where the player steals one, sparks where a Body is hit, a burst where a Body
// dies, the trail of a sped-up Body. Drawing only: each emitter has its own generator, never the
// match's seeded one.
class MatchEffects final : public engine::Component {
public:
    static inline MatchEffects* instance = nullptr;

    // Set by the scene.
    engine::ParticleSystem* pops = nullptr;
    engine::ParticleSystem* sparks = nullptr;
    engine::ParticleSystem* bursts = nullptr;
    engine::ParticleSystem* trails = nullptr;

    void Pop(glm::vec3 at, glm::vec4 tint);
    void Hit(glm::vec3 at);
    // A follower taken from a rival: a gold flash, apart from a capture's pop.
    void Steal(glm::vec3 at);
    void Burst(glm::vec3 at, glm::vec4 tint);
    void Trail(glm::vec3 at, glm::vec4 tint);

    // The colour of the Body at `index` of the arena's first list: the player's is the yellow of
    // its name; the others walk round the colour wheel so neighbours differ.
    static glm::vec4 TintOf(std::size_t index, bool isMyBody);

    void Awake() override { instance = this; }
    void OnDestroy() override;
};

#include <gtest/gtest.h>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

using engine::ParticleSystem;

namespace {

class ParticleSystemTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    ParticleSystem& Add(std::size_t capacity) {
        ParticleSystem* p = nullptr;
        Load([&](engine::Scene& s) {
            p = &s.CreateObject("Effects").AddComponent<ParticleSystem>();
            p->SetCapacity(capacity);
            p->lifetime = 0.5f;
        });
        return *p;
    }
};

}  // namespace

// A burst flies out from its point, each particle with the burst's colour, and is gone once its
// life is over; a burst into a full pool takes the oldest particles' places.
TEST_F(ParticleSystemTest, BurstFliesOutAndEndsAndAFullPoolReusesTheOldest) {
    ParticleSystem& p = Add(8);
    p.Burst({2.0f, 3.0f, 0.0f}, 5, {0.0f, 1.0f, 0.0f, 1.0f}, 4.0f, 0.3f);
    ASSERT_EQ(p.aliveCount(), 5u);
    Frames(6);  // 0.1 s
    for (const auto& particle : p.particles()) {
        if (!particle.alive) continue;
        const float d = glm::length(particle.position - glm::vec3(2.0f, 3.0f, 0.0f));
        EXPECT_GE(d, 0.19f);  // at least half the speed
        EXPECT_LE(d, 0.41f);
        EXPECT_EQ(particle.color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    }
    p.Burst({0.0f, 0.0f, 0.0f}, 6, glm::vec4(1.0f), 1.0f, 0.3f);
    EXPECT_EQ(p.aliveCount(), 8u);
    int fresh = 0;
    for (const auto& particle : p.particles())
        fresh += particle.age == 0.0f;
    EXPECT_EQ(fresh, 6);  // three of the first burst gave way
    Frames(30);           // 0.5 s more: every particle's life is over
    EXPECT_EQ(p.aliveCount(), 0u);
}

TEST_F(ParticleSystemTest, SizeShrinksTowardTheEndSizeAndDragSlows) {
    ParticleSystem& p = Add(4);
    p.endSize = 0.0f;
    p.drag = 4.0f;
    p.Burst({0.0f, 0.0f, 0.0f}, 1, glm::vec4(1.0f), 2.0f, 0.4f);
    const float speed = glm::length(p.particles()[0].velocity);
    Frames(15);  // half its life
    EXPECT_NEAR(p.SizeOf(p.particles()[0]), 0.2f, 0.01f);
    EXPECT_NEAR(glm::length(p.particles()[0].velocity), speed * std::exp(-1.0f), speed * 0.02f);
}

// One physics frame at the game's crowd: every circle moves, then each big circle queries.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/loop/SceneServices.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

// The pointers are borrowed from components in the scene, so they hold only as long as it does. A
// big circle is in both lists.
struct Crowd {
    std::vector<CircleCollider2D*> big;
    std::vector<CircleCollider2D*> all;
    float halfWidth = 50.0f;
    float halfHeight = 30.0f;
};

// `scale` multiplies the crowd; the arena grows with it so that the density stays the same.
Crowd Build(Scene& scene, int scale) {
    Crowd crowd;
    // Area grows with the square of the side, so each half size takes the root: scale 100 gives
    // side 10, a half size of 500 by 300, and 100 times the area for 100 times the circles.
    const float side = std::sqrt(static_cast<float>(scale));
    crowd.halfWidth *= side;
    crowd.halfHeight *= side;
    auto add = [&](float radius, bool big) {
        GameObject& o = scene.CreateObject(big ? "big" : "small");
        o.transform().SetPosition({Random::Range(-crowd.halfWidth, crowd.halfWidth),
                                   Random::Range(-crowd.halfHeight, crowd.halfHeight), 0.0f});
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetRadius(radius);
        crowd.all.push_back(&c);
        if (big) crowd.big.push_back(&c);
    };
    // At scale 1 this makes 221 big and 200 small circles, 421 in all; at 100 it makes 42,100. The
    // order of the two loops is part of the seeded layout, as each circle takes its draws from the
    // same generator.
    for (int i = 0; i < 221 * scale; ++i)
        add(Random::Range(1.0f, 3.0f), true);
    for (int i = 0; i < 200 * scale; ++i)
        add(0.3f, false);
    return crowd;
}

void BM_PhysicsFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    // A class-wide setting, so it is chosen before the scene is loaded and put back to Grid at the
    // end for whatever runs next in the process.
    PhysicsWorld::defaultBroadphase =
        state.range(1) == 0 ? PhysicsWorld::Broadphase::Grid : PhysicsWorld::Broadphase::Tree;
    // The library may call this function several times to settle its iteration count. Seeding here
    // starts each call from the same draws, so grid and tree are compared on the same crowd.
    Random::InitState(1);
    SceneServices::Install();  // no engine here: the scene's world is all this measures
    SceneManager::Register("bench", [](Scene&) {});
    SceneManager::LoadSceneNow("bench");
    Scene& scene = *SceneManager::GetActiveScene();
    Crowd crowd = Build(scene, scale);
    // Shared by all the queries, with room for ten results each. Only the returned counts are
    // used.
    std::array<Collider2D*, 10> buffer{};
    std::size_t found = 0;

    auto frame = [&] {
        for (CircleCollider2D* c : crowd.all) {
            Transform& t = c->transform();
            glm::vec3 p = t.position() +
                          glm::vec3(Random::Range(-0.1f, 0.1f), Random::Range(-0.1f, 0.1f), 0.0f);
            // Without the clamp the random steps would carry circles out of the arena, and the
            // density would fall as the run goes on.
            p.x = std::clamp(p.x, -crowd.halfWidth, crowd.halfWidth);
            p.y = std::clamp(p.y, -crowd.halfHeight, crowd.halfHeight);
            t.SetPosition(p);
        }
        // Stepped once, after the last move and before the first query, so no query falls between
        // two circles' moves.
        scene.physics().Step();
        for (CircleCollider2D* c : crowd.big) {
            found += static_cast<std::size_t>(
                Physics2D::OverlapCollider(*c, ContactFilter2D::NoFilter(), buffer));
        }
    };
    for (int i = 0; i < 10; ++i)
        frame();  // warm: tree and buffers at their steady size

    std::size_t allocations = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        bench::CountAllocations counting;
        frame();
        allocations += counting.count();
        ++frames;
    }
    // Nothing else reads the sum; this keeps the compiler from treating the queries' results as
    // unused.
    benchmark::DoNotOptimize(found);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["colliders"] = static_cast<double>(crowd.all.size());
    SceneManager::ClearRegistry();
    PhysicsWorld::defaultBroadphase = PhysicsWorld::Broadphase::Grid;
}

}  // namespace

// Args: crowd multiplier, broadphase (0 our grid, 1 Box2D's tree); the tree stays as the yardstick.
BENCHMARK(BM_PhysicsFrame)
    ->ArgNames({"crowd", "tree"})
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

/*
 * Fills a 100 by 60 field with forty circles that turn back at its edges, and logs their trigger
 * entries once a second. The circles and the logging coroutine never refer to each other; they
 * meet in one counter struct, which the match report also reads through demoStats().
 */
#include "app/DemoScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/TriggerListener.h"
#include "engine/routine/Routine.h"

namespace app {

namespace {

using namespace engine;

// Lives outside the scene, so it can still be read after the scene is gone; BuildDemo zeroes it,
// so a rebuilt scene starts counting afresh.
DemoStats gStats;

constexpr float kHalfWidth = 50.0f;
constexpr float kHalfHeight = 30.0f;
constexpr int kWanderers = 40;

class Wanderer : public Component, public TriggerListener {
public:
    float speed = 4.0f;

    void Start() override { transform().SetEulerZ(Random::Range(0.0f, 360.0f)); }
    void Update() override {
        transform().Translate({0, speed * Time::deltaTime, 0});
        glm::vec3 p = transform().position();
        if (p.x < -kHalfWidth || p.x > kHalfWidth || p.y < -kHalfHeight || p.y > kHalfHeight) {
            transform().Rotate(180.0f);
            // Puts the circle back on the edge after its half turn. At x = 50.06 it returns to 50,
            // which the strict comparison accepts; left outside, it could turn again next frame
            // and stay stuck.
            transform().SetPosition(glm::clamp(p, glm::vec3(-kHalfWidth, -kHalfHeight, 0),
                                               glm::vec3(kHalfWidth, kHalfHeight, 0)));
        }
    }
    void OnTriggerEnter2D(Collider2D&) override { ++gStats.contacts; }
};

class Reporter : public Component {
public:
    void Start() override { StartCoroutine(Report()); }

private:
    Routine Report() {
        for (;;) {
            // Waiting comes first, so report n appears about n seconds in and the count can be
            // printed as seconds.
            co_await WaitForSeconds(1.0f);
            ++gStats.reports;
            Log::Line("demo: " + std::to_string(gStats.reports) + " s, " +
                      std::to_string(gStats.contacts) + " contacts");
        }
    }
};

void BuildDemo(Scene& scene) {
    gStats = {};
    scene.CreateObject("Reporter").AddComponent<Reporter>();
    Prefab wanderer{"Wanderer", [](GameObject& root) {
                        root.AddComponent<Wanderer>().speed = Random::Range(2.0f, 6.0f);
                        root.AddComponent<CircleCollider2D>().SetRadius(Random::Range(0.5f, 2.0f));
                    }};
    for (int i = 0; i < kWanderers; ++i) {
        // Braces evaluate left to right, so x is drawn before y.
        Instantiate(wanderer, {Random::Range(-kHalfWidth, kHalfWidth),
                               Random::Range(-kHalfHeight, kHalfHeight), 0});
    }
}

}  // namespace

void RegisterDemoScene() {
    SceneManager::Register(kDemoSceneName, BuildDemo);
}

const DemoStats& demoStats() {
    return gStats;
}

}  // namespace app

/*
 * Lets a test run real engine frames without a window. The fixture resets the engine's shared
 * state, a test loads a scene from a builder and steps frames by hand, and input queued beforehand
 * reaches the engine through the platform's polling.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/EngineResets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"

namespace enginetest {

// A platform without a window: each frame runs the queued input actions due on that frame.
class TestPlatform : public engine::Platform {
public:
    using Action = std::function<void(engine::InputState&)>;
    void PollInput(engine::InputState& input) override {
        for (auto& [frame, action] : actions_) {
            // Entries stay queued after they run, and since the match is exact, one queued for a
            // frame already past never runs.
            if (frame == engine::Time::frameCount) action(input);
        }
    }
    void At(std::uint64_t frame, Action action) { actions_.emplace_back(frame, std::move(action)); }

private:
    std::vector<std::pair<std::uint64_t, Action>> actions_;
};

// A clean engine per test: every class-wide value as a fresh process finds it.
class EngineFixture {
public:
    EngineFixture() : engine(platform) {
        engine::EngineResets::ResetAll(1);
        engine::Log::SetEcho(false);
    }
    ~EngineFixture() {
        engine::SceneManager::ClearRegistry();
        engine::Log::SetEcho(true);
    }

    engine::Scene& Load(std::function<void(engine::Scene&)> builder,
                        const std::string& name = "Test") {
        engine::SceneManager::Register(name, std::move(builder));
        engine::SceneManager::LoadSceneNow(name);
        return *engine::SceneManager::GetActiveScene();
    }
    void Frames(int n) {
        // The step is fixed, so simulated time does not depend on how fast the test runs.
        for (int i = 0; i < n; ++i)
            engine.Frame(engine::Time::kDefaultStep);
    }

    // Declared before engine, which is constructed from it, so it is also destroyed after it.
    TestPlatform platform;
    engine::Engine engine;
};

}  // namespace enginetest

#pragma once

#include <optional>

#include "src/flow/ScreenFlow.h"

namespace engine {
struct Prefab;
}  // namespace engine

// The match scene, "Play", and the templates it copies.
namespace scenes {

inline constexpr const char* kPlaySceneName = flow::kPlayName;

enum class JoystickKind { move, multitouch, pointer };

struct PlaySceneOptions {
    bool autopilot = false;   // a headless player steers the player's Body
    float arenaScale = 1.0f;  // side length factor of the arena (benchmarks grow it with the crowd)
    JoystickKind joystick = JoystickKind::move;
    std::optional<float> matchSeconds = std::nullopt;  // a shorter match clock, for tests
};

void RegisterPlayScene(const PlaySceneOptions& options = {});

engine::Prefab MakeBodyTemplate();
engine::Prefab MakeItemTemplate();

}  // namespace scenes

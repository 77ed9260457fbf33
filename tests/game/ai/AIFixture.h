#pragma once

#include <cmath>

#include "../GameFixture.h"
#include "BodyAIProbe.h"
#include "src/match/BodyAIManager.h"

namespace aitest {

using Chances3 = BodyAIManager::BehaviourChances;
using Chances4 = BodyAIManager::AttackChances;

// Tables with one certain outcome, for steering a controller into one behaviour or target kind.
inline constexpr Chances3 kOnlyWander{100, 0, 0};
inline constexpr Chances3 kOnlyCollect{0, 100, 0};
inline constexpr Chances4 kOnlyNear{100, 0, 0, 0};
inline constexpr Chances4 kOnlyMyBody{0, 0, 0, 100};

// The Play scene with its 100 x 60 arena, the match running and the player's Body standing still
// in a corner; computer Bodies are added one by one.
class AIFixture : public gametest::PlayFixture {
protected:
    static constexpr float kStep = 5.0f * engine::Time::kDefaultStep;  // full speed, one frame

    MapManager& Arena(int items = 0) {
        MapManager& map = Play(items, 0);
        Place(StillPlayer(), {-45, -25});
        return map;
    }
    // A computer Body whose controller has started but has not run yet.
    BodyAIManager& Rival(MapManager& map, glm::vec2 at) {
        map.CreateAIBody();
        Body& body = *map.gameBodyList.back();
        Place(body, at);
        // One frozen frame: the starts run, no Body moves.
        MapManager::instance->course.SetFrozen(true);
        Frames(1);
        MapManager::instance->course.SetFrozen(false);
        return *body.AIManager;
    }
    Item& ItemAt(MapManager& map, glm::vec2 at) {
        map.CreateRandomItem();
        Item& item = *map.itemList.back();
        Place(item, at);
        return item;
    }
    static Body& BodyOf(BodyAIManager& ai) { return *ai.linkedBody; }
    static glm::vec2 Pos(const engine::Component& c) { return glm::vec2(c.transform().position()); }
    // The Body's own up axis points along the heading: 0 is +y, 90 is -x.
    static void ExpectFacing(const engine::Component& c, float degrees) {
        const float r = glm::radians(degrees);
        const glm::vec3 up = c.transform().up();
        EXPECT_NEAR(up.x, -std::sin(r), 1e-4f) << degrees;
        EXPECT_NEAR(up.y, std::cos(r), 1e-4f) << degrees;
    }
};

}  // namespace aitest

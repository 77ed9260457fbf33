#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class RankBar;

// The results panel: ranks every Body of the match, living and dead, and pays the reward.
class GameoverPanelManager : public engine::Component {
public:
    std::vector<RankBar*> barList;
    engine::GameObject* barObject = nullptr;
    engine::Image* gameoverImage = nullptr;
    engine::Image* gameoverTextImage = nullptr;

    void InitData();
    void InitOverData();

    // Times the panel was filled and the coins its rows credited, for the run's summary.
    int fills = 0;
    int creditedCoins = 0;

private:
    int myBodyIndex = 0;
};

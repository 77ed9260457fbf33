#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One row of the results panel; the player's own row also pays the reward.
class RankBar : public engine::Component {
public:
    engine::Image* head = nullptr;
    engine::Text* rankText = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Image* rewardImage = nullptr;

    void InitData(const std::string& skinName, int rankIndex, const std::string& name,
                  const std::string& score, bool isMyBody, bool isDeath);
    // Coins this row credited, for the run's summary.
    int credited = 0;
};

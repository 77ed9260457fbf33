#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One row of the results panel, with the reward of its place; the match pays it, not the row.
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
};

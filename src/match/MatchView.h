#pragma once

#include <string>
#include <vector>

#include "src/data/SharedTypes.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// What the arena and the Bodies show of the match. The HUD implements it, so neither of them
// depends on the HUD; a scene without one shows nothing.
class MatchView {
public:
    // The player's share of health left, in [0, 1].
    virtual void UpdateHealBar(float fill) = 0;
    virtual void ShowHintPanel(const std::string& str) = 0;
    // The recharge image of a skill; none for a skill that shows none.
    virtual engine::Image* SkillImage(SkillState skill) const = 0;
    virtual const std::vector<engine::Button*>& SkillButtons() const = 0;

protected:
    ~MatchView() = default;
};

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class RankBar;
class UiFlight;
class MatchState;

// The results panel: shows the match's final ranking, living and dead, with the places' rewards.
class GameoverPanelManager : public engine::Component {
public:
    std::vector<RankBar*> barList;
    engine::GameObject* barObject = nullptr;
    engine::Image* gameoverImage = nullptr;
    engine::Image* gameoverTextImage = nullptr;
    // The panel's own buttons. They take no input for inputGrace seconds after the panel shows,
    // so a tap meant for the match (a skill at the moment of death) does not leave the results.
    std::vector<engine::Button*> buttons;
    float inputGrace = 0.5f;
    // How the match ended for the player (the place, or defeated), and the coins this match
    // credited with the balance it left.
    engine::Text* headingText = nullptr;
    engine::Text* coinsText = nullptr;
    // Coins from the player's row to the balance when the match paid; the head's burst when the
    // player is out.
    UiFlight* coinFlight = nullptr;
    UiFlight* defeatBurst = nullptr;

    void InitData();
    void InitOverData();
    void OnEnable() override;

    // Times the panel was filled.
    int fills = 0;

private:
    engine::Routine TakeInputAfterGrace();
    void ShowOutcome(int place, const MatchState& course);

    int myBodyIndex = 0;
};

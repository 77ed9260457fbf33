#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "src/data/SharedTypes.h"
#include "src/data/Texts.h"
#include "src/match/MatchState.h"
#include "src/match/MatchView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class GameoverPanelManager;

// The match HUD: countdown, clock, live ranking, item counter, hints, health bar, skill buttons
// and the end of the match. It runs the match's course, which the arena keeps (`MatchState`).
class UIManager : public engine::Component, public MatchView {
public:
    static inline UIManager* instance = nullptr;

    // Scene links.
    engine::Image* speedImage = nullptr;
    engine::Image* bigImage = nullptr;
    engine::Image* changeGroupImage = nullptr;
    std::vector<engine::Button*> skillButtons;
    engine::GameObject* leadershipPanel = nullptr;
    GameoverPanelManager* gameoverPanel = nullptr;
    engine::Image* hintPanel = nullptr;
    engine::Image* healthInbar = nullptr;
    std::vector<engine::Text*> rankText;
    engine::Text* scoreText = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* startPlayTimeCutdownText = nullptr;
    engine::Text* hintText = nullptr;

    float timeSec = 120.0f;
    std::string minString;
    std::string secString;
    std::string hintLine;  // the kill hint, formatted in place
    int myItemCount = 0;
    int cutTime = 3;

    void Awake() override { instance = this; }
    void Start() override { StartCoroutine(StartRoutine()); }
    // Shows what the match's rules did this frame: the player's health, a rival's death.
    void LateUpdate() override;
    void OnDestroy() override;

    // Buttons.
    void ToBigger();
    void SpeedUp();
    void Attack();
    void ChangeState();
    void RestartGame();
    void GotoScens(const std::string& name);
    void GotoScens(int index);

    // Called by the Bodies.
    void UpdateHealBar(float fill) override;
    void ShowHintPanel(const std::string& str) override;
    // Ends the match, for the player's death when the player's Body died, else for the clock.
    void ShowGameoverPanel() override;
    engine::Image* SkillImage(SkillState skill) const override;
    const std::vector<engine::Button*>& SkillButtons() const override { return skillButtons; }

    // Live ranking.
    void AddRankText();
    void RefreshRankText();
    void RefreshItemCount();
    void ChangePossibleArray();
    // The words on screen again, in the language just chosen.
    void Relabel();

private:
    // What the countdown shows while it is not a number.
    TextId countdownWord_ = TextId::countdownReady;
    bool countdownNumber_ = false;

    engine::Routine StartRoutine();
    engine::Routine ShowTimeCutDown();
    engine::Routine UpdateTimeText();
    engine::Routine UpdateRank();
    engine::Routine UpdateItemCount();
    engine::Routine ShowHintPanel_contie();
    void Pulse(engine::Text* text);
    void SetTextNumber(engine::Text* text, int value);
    void EndMatch(MatchEnd why);
};

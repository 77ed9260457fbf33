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
// and the results. It shows the match's course, which the arena runs and keeps (`MatchState`),
// and reacts to the frame's events.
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

    std::string minString;
    std::string secString;
    std::string hintLine;  // the kill hint, formatted in place

    void Awake() override { instance = this; }
    void Start() override;
    // Shows what the match state holds (countdown, clock, ranking, counter) and reacts to what
    // the rules did this frame (the player's health, a rival's death, the end).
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
    // Ends the match now, for the player's death when the player's Body died, else for the clock,
    // and shows the results.
    void ShowGameoverPanel();
    engine::Image* SkillImage(SkillState skill) const override;
    const std::vector<engine::Button*>& SkillButtons() const override { return skillButtons; }

    // Live ranking: the rows in the order the match last ranked the Bodies.
    void AddRankText();
    void RefreshRankText();
    void RefreshItemCount();
    // The words on screen again, in the language just chosen.
    void Relabel();

private:
    // What the countdown shows while it is not a number.
    TextId countdownWord_ = TextId::countdownReady;
    bool countdownNumber_ = false;

    // What was last shown of the match state.
    Countdown shownCountdown_ = Countdown::ready;
    std::uint32_t shownTicks_ = 0;
    std::uint32_t shownRankings_ = 0;
    std::uint32_t shownCounts_ = 0;
    bool resultsShown_ = false;

    void ShowCountdown(Countdown beat);
    void ShowTime(float left);
    // The results panel, the report of the match's end and the feedback question, once.
    void ShowResults(const MatchState& course);
    engine::Routine ShowHintPanel_contie();
    void Pulse(engine::Text* text);
    void SetTextNumber(engine::Text* text, int value);
};

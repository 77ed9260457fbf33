#pragma once

#include <string_view>

// Why a match ended.
enum class MatchEnd { none = 0, clock = 1, death = 2 };

// The match report's name of an end: "", "clock" or "death".
std::string_view MatchEndText(MatchEnd why);

// The course of one match: when play started, whether and why it ended, and what it paid. The arena
// owns it, so every loaded scene starts a fresh one; the HUD runs the course and shows it, the
// Bodies and the app read it without knowing the HUD.
class MatchState {
public:
    // Play starts (the countdown is over) at scene time `time`.
    void Begin(double time);
    // Ends the match. Only the first end counts: a death in the clock's last second and the
    // clock's own end are one end, with the death's reason. True when this call ended it.
    bool End(MatchEnd why);

    bool started() const { return startTime_ >= 0.0; }
    bool over() const { return why_ != MatchEnd::none; }
    MatchEnd why() const { return why_; }
    // Scene time at which play started; -1 before.
    double startTime() const { return startTime_; }
    // The coins the match's end paid the player; 0 until then.
    int reward() const { return reward_; }
    void SetReward(int coins) { reward_ = coins; }
    // The balance just before and just after the payment: what the results panel says was
    // credited (a balance at its limit takes less than the reward).
    int coinsBefore() const { return coinsBefore_; }
    int coinsAfter() const { return coinsAfter_; }
    void SetBalance(int before, int after) {
        coinsBefore_ = before;
        coinsAfter_ = after;
    }

private:
    double startTime_ = -1.0;
    MatchEnd why_ = MatchEnd::none;
    int reward_ = 0;
    int coinsBefore_ = 0;
    int coinsAfter_ = 0;
};

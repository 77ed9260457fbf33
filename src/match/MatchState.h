#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The start countdown's beats: "Ready", 3, 2, then "Go!" (the 1 gives way to it at once), then
// play.
enum class Countdown : std::uint8_t { ready, three, two, go, over };

// Why a match ended.
enum class MatchEnd { none = 0, clock = 1, death = 2 };

// The match report's name of an end: "", "clock" or "death".
std::string_view MatchEndText(MatchEnd why);

// The course of one match: the countdown, the clock, when play started, whether and why it ended,
// and what it paid. The arena owns it and its step runs it, so every loaded scene starts a fresh
// one; the HUD, the Bodies and the app read it.
class MatchState {
public:
    static constexpr float kMatchSeconds = 120.0f;

    // Counting down before play, or over: the rules stand still.
    bool frozen() const { return frozen_; }
    void SetFrozen(bool frozen) { frozen_ = frozen; }
    Countdown countdown() const { return countdown_; }
    void SetCountdown(Countdown beat) { countdown_ = beat; }

    // The clock: whole seconds left, counted down once a second from the start of play.
    float timeLeft() const { return timeLeft_; }
    void SetTimeLeft(float seconds) { timeLeft_ = seconds; }
    // How often the clock has ticked: a view shows the time again when this changes.
    std::uint32_t ticks() const { return ticks_; }
    void Tick() { ++ticks_; }

    // How often the ranking (the arena's gameBodyList) was put in order, twice a second.
    std::uint32_t rankings() const { return rankings_; }
    void Ranked() { ++rankings_; }
    // The player's followers as last counted (twice a second), and how often it was counted.
    int counter() const { return counter_; }
    std::uint32_t counts() const { return counts_; }
    void Count(int followers) {
        counter_ = followers;
        ++counts_;
    }

    // The player's Body died (the end's reason may still be the clock's: see End).
    bool playerDied() const { return playerDied_; }
    void SetPlayerDied(bool died) { playerDied_ = died; }
    // Skills the player started, by SkillState number.
    std::array<int, 5>& skillsUsed() { return skillsUsed_; }
    const std::array<int, 5>& skillsUsed() const { return skillsUsed_; }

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
    bool frozen_ = true;
    Countdown countdown_ = Countdown::ready;
    float timeLeft_ = kMatchSeconds;
    std::uint32_t ticks_ = 0;
    std::uint32_t rankings_ = 0;
    int counter_ = 0;
    std::uint32_t counts_ = 0;
    bool playerDied_ = false;
    std::array<int, 5> skillsUsed_{};
    double startTime_ = -1.0;
    MatchEnd why_ = MatchEnd::none;
    int reward_ = 0;
    int coinsBefore_ = 0;
    int coinsAfter_ = 0;
};

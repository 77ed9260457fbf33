#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Ref.h"

class Body;
class Item;

// What the rules did, in the order they did it. The rules write; sound, haptics and the HUD read
// after the frame's updates and never write back, so a match plays out the same whoever listens.
enum class MatchEventKind : std::uint8_t {
    matchStarted,  // the arena is set for the match, in the GameMode numbered by detail
    captured,      // body took a free item
    stolen,        // body took item from other's swarm
    hit,           // body lost amount of health; other is the toucher, when one is known
    healed,        // body gained amount of health
    died,          // body's death was handled; it goes at the end of the frame
    skillStarted,  // body started skill
    skillEnded,    // the effect of body's skill is over (its recharge may still run)
    phaseChanged,  // the match entered phase
    matchEnded,    // the match is over, for the reason in phase
};

// The course of a match as its phases.
enum class MatchPhase : std::uint8_t { play, rivalsBolder };

struct MatchEvent {
    MatchEventKind kind = MatchEventKind::captured;
    engine::Ref<Body> body = nullptr;
    engine::Ref<Body> other = nullptr;
    Item* item = nullptr;  // items live as long as the match
    float amount = 0.0f;
    // The skill, the phase, the end's reason or the mode, by kind.
    int detail = 0;
};

// One frame's events, owned by the match. Room is made once for the most one frame can hold, so a
// steady frame allocates nothing; the list is emptied once the frame's readers have read it.
class MatchEvents {
public:
    // Room for a frame of `bodies` Bodies, each touching at most `touches` others or items.
    void Reserve(std::size_t bodies, std::size_t touches);
    void Add(const MatchEvent& event) { events_.push_back(event); }
    void Clear() { events_.clear(); }
    std::span<const MatchEvent> all() const { return events_; }
    std::size_t size() const { return events_.size(); }

    // The running match's list; none outside a match.
    static MatchEvents* Current();
    // Writes into the running match's list, if there is one.
    static void Write(const MatchEvent& event) {
        if (MatchEvents* events = Current()) events->Add(event);
    }

private:
    std::vector<MatchEvent> events_;
};

/*
 * Names a match's end for the report, notes when play starts, and lets only the first end set the
 * reason; later ones get false.
 */
#include "src/match/MatchState.h"

#include <cassert>

std::string_view MatchEndText(MatchEnd why) {
    switch (why) {
        case MatchEnd::clock:
            return "clock";
        case MatchEnd::death:
            return "death";
        case MatchEnd::none:
            break;
    }
    return "";
}

void MatchState::Begin(double time) {
    startTime_ = time;
}

bool MatchState::End(MatchEnd why) {
    assert(why != MatchEnd::none && "a match ends for a reason");
    if (over()) return false;
    why_ = why;
    return true;
}

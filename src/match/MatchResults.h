#pragma once

class MapManager;

// The end of a match in the rules, apart from the results panel that shows it: every Body is
// ranked, living and dead, and the player is paid.
namespace MatchResults {

// The coins for the player at `place` (1 = first): the place's reward once for each results row
// that shows the player in the first four, its row among the first four and its own row, so twice
// the place's reward; nothing for a dead player or a place past the fourth.
int Reward(int place, bool dead);

// Run once, as the match ends. Sorts the living Bodies by followers, appends them to the arena's
// deathBodyInfo and ranks every record (the living first, best first, then the dead, the latest
// death first), then credits the player's whole reward in one change of the profile (one save),
// so that a stop at any moment leaves either all of it or none. The match's course keeps what
// was paid.
void Settle(MapManager& map);

}  // namespace MatchResults

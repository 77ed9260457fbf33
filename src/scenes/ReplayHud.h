#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

// The controls of a watched replay on a canvas of their own, over the match HUD (whose own
// controls it hides and whose presses it takes): pause, the speeds, the timeline and leave. A tap
// on the arena follows the Body tapped.
void BuildReplayHud(engine::Scene& scene);

// Where the player goes from a replay: back to the welcome screen. The one scene change of the
// replay screen.
void LeaveReplay();
// The match the results panel shows, watched from its start (the one just played, or the one
// being watched).
void WatchAgain();

}  // namespace scenes

#pragma once

#include <optional>
#include <string_view>

// Every change of screen is decided here, as a small game's screen loop does: a screen says how
// it finished, one table says where that leads, and only this file loads a scene. The HUD, the
// welcome screen, the pause menu and the restart key ask; none of them knows the way.
namespace flow {

enum class Screen { welcome, play };

// How a screen can finish.
enum class Finish {
    startMatch,  // a mode button on the welcome screen
    again,       // the restart key or the results' "again": the same screen from its start
    back,        // the results' or the pause menu's way back to the welcome screen
};

inline constexpr const char* kWelcomeName = "Welcome";
inline constexpr const char* kPlayName = "Play";

const char* NameOf(Screen screen);
std::optional<Screen> ScreenNamed(std::string_view sceneName);

// The table: where `from` finishing `how` leads; nothing for a pair with no way out.
std::optional<Screen> Next(Screen from, Finish how);

// The active screen finished `how`: the next one loads at the end of the frame. A pair the table
// does not hold, or an active scene that is no screen, is logged and changes nothing (false).
bool Finished(Finish how);

// A way to a screen given by its scene name or build index, for the callers that name their
// target: it is read as the finish that leads there from the active screen and goes through the
// table like any other. An unknown target is logged and changes nothing.
bool GoTo(std::string_view sceneName);
bool GoTo(int buildIndex);

}  // namespace flow

#pragma once

#include <optional>
#include <string>

#include "src/data/SharedTypes.h"
#include "src/match/JoystickData.h"
#include "src/replay/ReplayFile.h"

// The one seam between the player and the match. Every match records what reaches it here; a
// match being watched takes the same from its replay instead, and leaves the profile alone.
namespace replay {

// What the player's controls ask of the player's Body: written by the joystick or the autopilot
// (or, while watching, by the replay), read by the match each frame.
inline JoystickData intent{0.0f, 0.0f, 0.0f, 0.0f};

// The seed the run was started with, for the replay's report (the generator's state is what
// plays the match).
void SetSeed(std::uint64_t seed);
// Closes the recording of the match now: ended if its course is over, else cut short.
void Close();

// The match's scene is being built: the recording starts (the generator's state, the settings),
// or, while watching, the replay's starting state is put back. matchSeconds: the clock's length
// the run set, if any. Returns the length the match plays with (a watched one, its own).
std::optional<float> BeginMatch(bool autopilot, std::optional<float> matchSeconds = std::nullopt);
// The first component of the match's updates, once per played frame.
void OnFrame();
// What the player's Body steers by this frame.
const JoystickData& Joystick(const JoystickData& live);
// A skill button reached the match. False when watching and the press is not the replay's.
bool Skill(SkillButton button);
// A press of a skill button: recorded, then the skill starts on the player's Body if it can.
void PressSkill(SkillButton button);
// The formation that the player's formation button forms (the mode's HUD picks it).
void SetFormation(GroupStyle style);
// The scene of the match goes (restart, leaving, the end of the program): a recording not yet
// closed is closed as cut short.
void EndScene();

// The player's name and skin for the match's Body.
std::string PlayerName();
std::string PlayerSkin(const std::string& fromProfile);
bool RandomSkin(bool fromProfile);

// While watching: no coins, analytics, questions or saves.
bool Watching();

// The replay recorded so far (closed once the match ended or was cut short).
const Replay& Recorded();
bool RecordingClosed();
// Called with the closed recording, once per match.
using ClosedHandler = void (*)(const Replay&);
void SetClosedHandler(ClosedHandler handler);

// Watching: the match built next plays this replay. Stop: back to playing.
void Watch(Replay replay);
void StopWatching();
const Replay* Watched();
// Frames played of the watched match so far.
std::uint32_t Frame();
// The presses a tap would make before the frame's physics: call after the frame's input, before
// its events and physics.
void ApplyPressesBeforePhysics();
// The autopilot's presses, from the component in its place.
void ApplyPressesDuringUpdates();

}  // namespace replay

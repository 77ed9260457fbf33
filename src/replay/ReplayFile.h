#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What determines a match, as it was played: the state it started from and the player's input as
// it reached the match, frame by frame (frames count from 1, paused frames not at all).
namespace replay {

// A float's bits and back, as a replay stores them (the web's C++ library has no std::bit_cast).
inline std::uint32_t BitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float FloatOf(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 2 added the paused frames; a format 1 file reads with none. 3 added the frames before the match
// and the clock's length; older files read with none and the game's own clock.
inline constexpr std::uint32_t kFormatVersion = 3;
inline constexpr std::uint32_t kOldestFormatVersion = 1;
// Bounds of a file from outside: a match is two minutes and a bit; these leave room for a slow
// or a fast screen without letting a damaged count ask for gigabytes.
inline constexpr std::size_t kMaxBytes = 4u << 20;
inline constexpr std::uint32_t kMaxFrames = 1u << 17;
inline constexpr std::uint32_t kMaxSkillPresses = 1u << 14;
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr float kMaxMatchSeconds = 3600.0f;

struct JoystickChange {
    std::uint32_t frame = 0;  // the first frame the player's Body read this value
    float angle360 = 0.0f;
    float power = 0.0f;
};

enum class SkillButton : std::uint8_t { toBigger = 1, speedUp = 2, attack = 3, changeState = 4 };

struct SkillPress {
    std::uint32_t frame = 0;
    SkillButton button = SkillButton::toBigger;
    // False: pressed before the frame's physics (a tap on the button); true: during the frame's
    // updates (the headless autopilot), after the first component and before the Bodies.
    bool duringUpdates = false;
};

enum class Ending : std::uint8_t { ended = 0, cut = 1 };  // cut: restarted or left before its end

struct Replay {
    std::string gameVersion;
    std::uint8_t mode = 0;  // GameMode: 0 relaxing, 1 battle
    std::uint64_t seed = 0;
    std::array<std::uint32_t, 4> random{};  // the generator's state as the match was built
    bool autopilot = false;
    bool randomSkin = false;
    std::uint8_t language = 0;
    std::string playerName;
    std::string skin;
    std::int64_t startedAt = 0;  // seconds since 1970, for the list of replays
    Ending ending = Ending::ended;
    std::uint32_t place = 0;  // the summary for the list; playback recomputes it
    std::uint32_t followers = 0;
    std::vector<float> steps;  // one unscaled frame time per frame
    std::vector<JoystickChange> joystick;
    std::vector<SkillPress> skills;
    // Frames between the first and the last played one in which the match stood still (paused):
    // the match's report counts them among its frames.
    std::uint32_t pausedFrames = 0;
    // Frames the run played before the match's first (a match started from the welcome screen):
    // the report counts them too.
    std::uint32_t leadFrames = 0;
    // The match clock's length when the run set one (a test page's short match); else the game's.
    std::optional<float> matchSeconds;

    std::uint32_t frames() const { return static_cast<std::uint32_t>(steps.size()); }
};

// Appends the file's bytes to out (cleared first); out keeps its capacity.
void Encode(const Replay& replay, std::string& out);

struct DecodeResult {
    std::optional<Replay> replay;
    std::string error;  // names the problem when there is no replay
};
// Reads a file's bytes. Never throws; every field is checked. expectedVersion: the game version
// that may play it (another one is refused, naming the file's).
[[nodiscard]] DecodeResult Decode(std::string_view bytes, std::string_view expectedVersion);

// The game version this build writes and plays.
std::string_view GameVersion();

}  // namespace replay

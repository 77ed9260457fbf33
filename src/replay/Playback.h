#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// How a watched replay is played back: paused or not, its speed, a seek under way. The scene of
// the match comes and goes (a seek back builds it afresh); this stays.
namespace replay::playback {

inline constexpr std::array<float, 4> kSpeeds{0.5f, 1.0f, 2.0f, 4.0f};
inline constexpr std::size_t kNormalSpeed = 1;
// A slow display frame plays no more than this many recorded ones: the match slows down instead.
inline constexpr std::uint32_t kMaxFramesPerDisplayFrame = 8;

// Back to playing at 1x from the start: a new replay is watched.
void Reset();

std::size_t SpeedIndex();
float Speed();
void SetSpeed(std::size_t index);
bool Paused();
void SetPaused(bool paused);

// Seeking to a frame: the match is played there undrawn (from its start if it lies behind).
void SeekTo(std::uint32_t frame);
std::optional<std::uint32_t> SeekTarget();
void SeekDone();
// Display frames the seek under way has taken so far (progress is shown after the first).
std::uint32_t SeekDisplayFrames();
void CountSeekDisplayFrame();

// How many recorded frames a display frame of realSeconds plays at the speed: as many of the
// replay's own frame times (from frame `next` on) as the real time times the speed covers, the
// rest carried to the next display frame. None while paused.
std::uint32_t FramesFor(double realSeconds, const float* steps, std::uint32_t next,
                        std::uint32_t total);

}  // namespace replay::playback

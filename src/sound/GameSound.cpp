#include "src/sound/GameSound.h"

#include <algorithm>
#include <array>

#include "engine/core/Time.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SoundService.h"

namespace {

struct Effect {
    std::string_view name;
    double minGap;  // seconds of real time before the same effect sounds again
};

constexpr std::array<Effect, static_cast<std::size_t>(Sfx::count)> kEffects = {{
    {"Sounds/capture", 0.06},
    {"Sounds/hit", 0.3},
    {"Sounds/death", 0.0},
    {"Sounds/skill", 0.0},
    {"Sounds/button", 0.0},
    {"Sounds/countdown", 0.0},
    {"Sounds/go", 0.0},
    {"Sounds/end", 0.0},
    {"Sounds/refuse", 0.15},
    {"Sounds/steal", 0.08},
    {"Sounds/defeat", 0.0},
    {"Sounds/reward", 0.0},
    {"Sounds/purchase", 0.0},
}};

constexpr double kNever = -1e9;
std::array<double, kEffects.size()> gLastPlayed = [] {
    std::array<double, kEffects.size()> at{};
    at.fill(kNever);
    return at;
}();

}  // namespace

std::string_view GameSound::Name(Sfx effect) {
    return kEffects[static_cast<std::size_t>(effect)].name;
}

void GameSound::Play(Sfx effect) {
    const auto i = static_cast<std::size_t>(effect);
    // Real time: a paused or frozen match must not hold back the sound of a button.
    const double now = engine::Time::unscaledTime;
    // A clock that went back is a new run, not a moment ago.
    if (now >= gLastPlayed[i] && now - gLastPlayed[i] < kEffects[i].minGap) return;
    gLastPlayed[i] = now;
    engine::SoundService::Current().PlayEffect(kEffects[i].name);
}

void GameSound::StartMusic() {
    engine::SoundService::Current().PlayMusic(kMusic);
}

void GameSound::ApplySettings() {
    engine::SoundService& sound = engine::SoundService::Current();
    sound.SetVolume(static_cast<float>(VolumePercent()) / 100.0f);
    sound.SetMuted(Muted());
}

bool GameSound::Muted() {
    return engine::PrefsStore::Current().GetInt(kKeyMuted, 0) != 0;
}

void GameSound::SetMuted(bool muted) {
    engine::PrefsStore::Current().SetInt(kKeyMuted, muted ? 1 : 0);
    engine::SoundService::Current().SetMuted(muted);
}

int GameSound::VolumePercent() {
    // A hand-edited or damaged store must not make the game deafening or negative.
    return std::clamp(engine::PrefsStore::Current().GetInt(kKeyVolume, kDefaultVolume), 0, 100);
}

void GameSound::SetVolumePercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    engine::PrefsStore::Current().SetInt(kKeyVolume, percent);
    engine::SoundService::Current().SetVolume(static_cast<float>(percent) / 100.0f);
}

void GameSound::Reset() {
    gLastPlayed.fill(kNever);
}

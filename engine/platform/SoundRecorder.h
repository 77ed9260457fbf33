#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SoundService.h"

namespace engine {

// Plays nothing and remembers what it was asked to play: the sound of headless runs and tests.
// Keeps the most recent effects in a ring of strings made with room for any effect's name, so a
// long run neither grows nor allocates.
class SoundRecorder final : public SoundService {
public:
    static constexpr std::size_t kCapacity = 256;
    static constexpr std::size_t kNameRoom = 48;

    SoundRecorder();

    void PlayEffect(std::string_view name) override;
    void PlayMusic(std::string_view name) override { music_.assign(name); }
    void StopMusic() override { music_.clear(); }
    void SetVolume(float volume) override { volume_ = volume; }
    void SetMuted(bool muted) override { muted_ = muted; }

    // The recent effects, oldest first (at most kCapacity), and how often one was asked for.
    std::vector<std::string> effects() const;
    int Count(std::string_view name) const;
    // The track that plays, empty when none.
    const std::string& music() const { return music_; }
    float volume() const { return volume_; }
    bool muted() const { return muted_; }
    void Clear();

    // The one behind SoundService::Current() while no other is installed.
    static SoundRecorder& Fallback();

private:
    std::vector<std::string> ring_ = std::vector<std::string>(kCapacity);
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    std::string music_;
    float volume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace engine

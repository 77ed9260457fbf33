#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SoundService.h"

struct Mix_Chunk;
// NOLINTNEXTLINE(bugprone-reserved-identifier,modernize-use-using): SDL_mixer's declaration.
typedef struct _Mix_Music Mix_Music;

namespace sdl {

// Sound through SDL_mixer: effects from the resources' WAV files, the music streamed from Ogg
// Vorbis (or WAV) read into memory; no file over Resources::kMaxSoundBytes is read. Opens the audio
// device itself and closes it when it goes; with no device (no sound card, SDL_AUDIODRIVER=dummy, a
// failing open) it stays silent, said in one log line. Needs a started SdlSystem; installs itself
// as the current SoundService while it lives.
class SdlSound final : public engine::SoundService {
public:
    SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;
    ~SdlSound() override;

    void PlayEffect(std::string_view name) override;
    void PlayMusic(std::string_view name) override;
    void StopMusic() override;
    void SetVolume(float volume) override;
    void SetMuted(bool muted) override;

    // The device is open: sounds are heard.
    bool audible() const { return open_; }
    std::size_t effectsLoaded() const;
    bool musicPlaying() const;

    // Of the volume, the share the music plays at: it sits under the effects.
    static constexpr float kMusicShare = 0.45f;

private:
    struct Effect {
        std::string name;
        Mix_Chunk* chunk = nullptr;  // none when the file was missing or unreadable
    };

    bool Open(std::string& why);
    void PreloadEffects();
    Mix_Chunk* Find(std::string_view name);
    void ApplyVolume();

    bool subsystem_ = false;
    bool open_ = false;
    std::vector<Effect> effects_;
    Mix_Music* music_ = nullptr;
    std::string musicBytes_;  // the music's file, read whole (bounded): music_ streams from it
    std::string musicName_;
    float volume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace sdl

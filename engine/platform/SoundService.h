#pragma once

#include <string_view>

namespace engine {

// Short effects and one looping music track, named as resources ("Sounds/capture"). Playing never
// fails for the caller: a missing sound or a missing audio device stays silent and is logged.
// Presentation only: nothing the rules decide may depend on it.
class SoundService {
public:
    virtual ~SoundService() = default;

    virtual void PlayEffect(std::string_view name) = 0;
    // Loops until stopped; asking again for the track that plays lets it play on.
    virtual void PlayMusic(std::string_view name) = 0;
    virtual void StopMusic() = 0;
    // 0 (silent) to 1, over effects and music alike.
    virtual void SetVolume(float volume) = 0;
    virtual void SetMuted(bool muted) = 0;

    // The installed service. Until one is installed, a process-wide SoundRecorder: headless runs
    // and tests hear nothing, and can ask what would have been played. The caller keeps ownership
    // of what it installs; SetCurrent(nullptr) goes back to the recorder.
    static SoundService& Current();
    static void SetCurrent(SoundService* service);
};

}  // namespace engine

#include "platform/sdl/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"

namespace sdl {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSamples = 1024;  // about 23 ms: a capture is heard as it happens
constexpr int kVoices = 16;          // effects that may sound at once
constexpr const char* kEffectsFolder = "Sounds";

// Sound libraries below SDL (ALSA) write their complaints about a missing card straight to
// stderr. While the log is not echoed, the terminal stays quiet: the reason is in the log line.
class QuietStderr {
public:
    QuietStderr() {
        if (engine::Log::echo()) return;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) Restore();
        if (null >= 0) close(null);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    ~QuietStderr() { Restore(); }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
};

// A driver that opens but plays nowhere: there is nothing to hear, so nothing is loaded. (The
// "disk" driver, which writes what would be heard to a file, is taken at its word.)
bool SilentDriver(const char* driver) {
    return driver && std::strcmp(driver, "dummy") == 0;
}

// The file's bytes, read with a bound and never from a FIFO or device (a link to /dev/zero, a
// huge sparse file); nullopt after one log line when they cannot be used.
std::optional<std::string> SoundBytes(const std::filesystem::path& file) {
    engine::Files::BoundedRead read =
        engine::Files::ReadAtMost(file, engine::Resources::kMaxSoundBytes);
    switch (read.status) {
        case engine::Files::ReadStatus::ok:
            return std::move(read.text);
        case engine::Files::ReadStatus::tooLarge:
            engine::Log::Line("sound: cannot read " + file.string() + ": larger than " +
                              std::to_string(engine::Resources::kMaxSoundBytes) + " bytes");
            break;
        case engine::Files::ReadStatus::notRegular:
            engine::Log::Line("sound: cannot read " + file.string() + ": not a regular file");
            break;
        case engine::Files::ReadStatus::missing:
            engine::Log::Line("sound: cannot read " + file.string() + ": no such file");
            break;
        case engine::Files::ReadStatus::failed:
            break;  // said by Files
    }
    return std::nullopt;
}

// An effect decoded whole into memory; null after one log line.
Mix_Chunk* LoadChunk(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = SoundBytes(file);
    if (!bytes) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, /*freesrc=*/1) : nullptr;
    if (!chunk) engine::Log::Line("sound: cannot read " + file.string() + ": " + Mix_GetError());
    return chunk;
}

}  // namespace

SdlSound::SdlSound() {
    std::string why;
    if (Open(why)) {
        PreloadEffects();
        ApplyVolume();
        engine::Log::Line(std::string("sound: ") + SDL_GetCurrentAudioDriver() + ", " +
                          std::to_string(effectsLoaded()) + " effects");
    } else {
        engine::Log::Line("sound: off, " + why);
    }
    engine::SoundService::SetCurrent(this);
}

SdlSound::~SdlSound() {
    if (&engine::SoundService::Current() == this) engine::SoundService::SetCurrent(nullptr);
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);  // before musicBytes_, which it streams from
    for (Effect& e : effects_) {
        if (e.chunk) Mix_FreeChunk(e.chunk);
    }
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::Open(std::string& why) {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio device (") + SDL_GetError() + ")";
        return false;
    }
    subsystem_ = true;
    if (SilentDriver(SDL_GetCurrentAudioDriver())) {
        why = std::string("the audio driver '") + SDL_GetCurrentAudioDriver() + "' plays nowhere";
        return false;
    }
    // Without the Ogg decoder the effects still play; the music then needs a WAV.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        engine::Log::Line(std::string("sound: no Ogg Vorbis decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kChunkSamples) != 0) {
        why = std::string("the audio device does not open (") + Mix_GetError() + ")";
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(kVoices);
    open_ = true;
    return true;
}

// Every WAV of the effects folder, so the first capture does not wait for a file.
void SdlSound::PreloadEffects() {
    const std::filesystem::path folder = engine::Resources::Root() / kEffectsFolder;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".wav" && entry.path().stem() != "music")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        Mix_Chunk* chunk = LoadChunk(file);
        effects_.push_back({std::string(kEffectsFolder) + "/" + file.stem().string(), chunk});
    }
}

bool SdlSound::musicPlaying() const {
    return open_ && music_ && Mix_PlayingMusic() != 0;
}

std::size_t SdlSound::effectsLoaded() const {
    return static_cast<std::size_t>(std::count_if(
        effects_.begin(), effects_.end(), [](const Effect& e) { return e.chunk != nullptr; }));
}

Mix_Chunk* SdlSound::Find(std::string_view name) {
    for (const Effect& e : effects_) {
        if (e.name == name) return e.chunk;
    }
    // Loaded on first use and remembered, found or not: a missing sound is logged once.
    Effect effect{std::string(name), nullptr};
    if (const auto file = engine::Resources::FindSound(name)) effect.chunk = LoadChunk(*file);
    effects_.push_back(std::move(effect));
    return effects_.back().chunk;
}

void SdlSound::PlayEffect(std::string_view name) {
    if (!open_ || muted_) return;
    Mix_Chunk* chunk = Find(name);
    // All voices busy: this one is dropped, which in a crowd nobody hears.
    if (chunk) Mix_PlayChannel(-1, chunk, 0);
}

void SdlSound::PlayMusic(std::string_view name) {
    if (!open_) return;
    if (music_ && musicName_ == name) {
        if (!Mix_PlayingMusic()) Mix_PlayMusic(music_, -1);
        return;
    }
    StopMusic();
    musicName_.assign(name);
    const auto file = engine::Resources::FindSound(name);
    if (!file) return;
    std::optional<std::string> bytes = SoundBytes(*file);
    if (!bytes) return;
    musicBytes_ = std::move(*bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, /*freesrc=*/1) : nullptr;
    if (!music_) {
        musicBytes_.clear();
        engine::Log::Line("sound: cannot read " + file->string() + ": " + Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(music_, -1) != 0)
        engine::Log::Line(std::string("sound: the music does not play: ") + Mix_GetError());
}

void SdlSound::StopMusic() {
    if (open_) Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
    musicName_.clear();
}

void SdlSound::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void SdlSound::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

void SdlSound::ApplyVolume() {
    if (!open_) return;
    const float level = muted_ ? 0.0f : volume_;
    Mix_Volume(-1, static_cast<int>(level * MIX_MAX_VOLUME + 0.5f));
    Mix_VolumeMusic(static_cast<int>(level * kMusicShare * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace sdl

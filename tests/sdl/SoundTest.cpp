#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SoundRecorder.h"
#include "platform/sdl/SdlSound.h"
#include "src/sound/GameSound.h"

namespace sdltest {
namespace {

// The game's own sounds through SDL_mixer. The "disk" driver writes what a speaker would play to
// a file, so what is heard can be read back.
class SdlSoundTest : public SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        engine::Resources::SetRoot(std::filesystem::path(SWARM_TEST_ASSETS_DIR) / "Resources");
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        engine::Resources::SetRoot(resources);
        SdlFixture::TearDown();
    }
    std::filesystem::path Disk(const char* name) {
        std::filesystem::path file = resources / name;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        return file;
    }
    // Plays the effect and the music for a moment; what the speaker got.
    static std::vector<char> Heard(const std::filesystem::path& file, bool muted) {
        {
            sdl::SdlSound sound;
            EXPECT_TRUE(sound.audible());
            sound.SetMuted(muted);
            sound.PlayMusic("Sounds/music");
            sound.PlayEffect("Sounds/end");
            SDL_Delay(300);
        }
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static int SoundLines() {
        int n = 0;
        for (const std::string& line : engine::Log::Lines())
            n += line.starts_with("sound: ") ? 1 : 0;
        return n;
    }
};

bool AllSilent(const std::vector<char>& bytes) {
    for (char b : bytes) {
        if (b != 0) return false;
    }
    return true;
}

TEST_F(SdlSoundTest, WithoutADeviceTheGamePlaysSilentlyAfterOneLogLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        sdl::SdlSound sound;
        EXPECT_FALSE(sound.audible());
        EXPECT_EQ(&engine::SoundService::Current(), &sound);
        sound.PlayMusic("Sounds/music");
        sound.PlayEffect("Sounds/capture");
        sound.SetVolume(0.5f);
        sound.SetMuted(true);
        EXPECT_FALSE(sound.musicPlaying());
        EXPECT_EQ(SoundLines(), 1);
        EXPECT_TRUE(engine::Log::Contains("sound: off"));
    }
    EXPECT_EQ(&engine::SoundService::Current(), &engine::SoundRecorder::Fallback());
}

TEST_F(SdlSoundTest, EffectsAndMusicReachTheSpeakerUnlessMuted) {
    {
        Disk("preload.raw");
        sdl::SdlSound sound;
        ASSERT_TRUE(sound.audible());
        EXPECT_EQ(sound.effectsLoaded(), static_cast<std::size_t>(Sfx::count))
            << "every effect is loaded before the first frame";
        sound.PlayMusic("Sounds/music");
        EXPECT_TRUE(sound.musicPlaying());
        // A sound that is not there is said once and then silently skipped.
        sound.PlayEffect("Sounds/none");
        sound.PlayEffect("Sounds/none");
        int missing = 0;
        for (const std::string& line : engine::Log::Lines())
            missing += line.find("Sounds/none") != std::string::npos ? 1 : 0;
        EXPECT_EQ(missing, 1);
    }
    const std::vector<char> loud = Heard(Disk("loud.raw"), false);
    ASSERT_FALSE(loud.empty());
    EXPECT_FALSE(AllSilent(loud));
    const std::vector<char> muted = Heard(Disk("muted.raw"), true);
    ASSERT_FALSE(muted.empty());
    EXPECT_TRUE(AllSilent(muted));
}

}  // namespace
}  // namespace sdltest

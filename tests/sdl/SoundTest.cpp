#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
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

// A sound file that is a link to an endless device, a sparse file declaring a gigabyte of samples
// or a FIFO (whose open would wait for a writer) is refused before it is read, in one log line;
// the other sounds load and the game plays on without it.
TEST_F(SdlSoundTest, UnboundedSoundFilesAreRefusedAndTheOthersPlay) {
    namespace fs = std::filesystem;
    const fs::path sounds = resources / "Sounds";
    fs::create_directories(sounds);
    const fs::path shipped = fs::path(SWARM_TEST_ASSETS_DIR) / "Resources" / "Sounds";
    for (const auto& entry : fs::directory_iterator(shipped))
        fs::copy_file(entry.path(), sounds / entry.path().filename());
    fs::remove(sounds / "hit.wav");
    fs::create_symlink("/dev/zero", sounds / "hit.wav");
    fs::remove(sounds / "skill.wav");
    ASSERT_EQ(::mkfifo((sounds / "skill.wav").c_str(), 0644), 0);
    // The header of a real effect, with its sizes made a gigabyte: the samples are holes.
    std::string header(44, '\0');
    std::ifstream(sounds / "death.wav", std::ios::binary).read(header.data(), 44);
    const auto little = [&header](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>(value >> (8 * i));
    };
    little(4, (1u << 30) - 8);
    little(40, (1u << 30) - 44);
    for (const char* name : {"death.wav", "music.ogg"}) {
        std::ofstream(sounds / name, std::ios::binary | std::ios::trunc) << header;
        fs::resize_file(sounds / name, std::uintmax_t{1} << 30);
    }
    engine::Resources::SetRoot(resources);
    Disk("refused.raw");
    engine::Log::Clear();
    {
        sdl::SdlSound sound;
        ASSERT_TRUE(sound.audible());
        EXPECT_EQ(sound.effectsLoaded(), static_cast<std::size_t>(Sfx::count) - 3)
            << "every effect but the three refused";
        sound.PlayEffect("Sounds/hit");
        sound.PlayEffect("Sounds/skill");
        sound.PlayEffect("Sounds/end");
        sound.PlayMusic("Sounds/music");
        EXPECT_FALSE(sound.musicPlaying());
    }
    const std::string bound = std::to_string(engine::Resources::kMaxSoundBytes);
    struct Case {
        const char* file;
        std::string why;
    };
    const Case cases[] = {
        {"hit.wav", "not a regular file"},
        {"skill.wav", "not a regular file"},
        {"death.wav", "larger than " + bound + " bytes"},
        {"music.ogg", "larger than " + bound + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int lines = 0;
        for (const std::string& line : engine::Log::Lines())
            lines += line.find(c.file) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(engine::Log::Contains("sound: cannot read " + (sounds / c.file).string() +
                                          ": " + c.why));
    }
}

}  // namespace
}  // namespace sdltest

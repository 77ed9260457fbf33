/*
 * Checks that a running match draws without touching the heap, and that the built game can write a
 * picture of itself. The fixture tests load the play scene, step it past the countdown and draw
 * once uncounted, so that textures and text made on first use exist before a CountAllocations
 * object is put around the next draw. The last test shares none of that: it starts the game as a
 * separate process through the shell, then loads the PNG it wrote and counts its colours.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "AllocationCounter.h"
#include "SdlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/hud/FirstRunHints.h"
#include "src/match/MapManager.h"
#include "src/scenes/PlayScene.h"

namespace sdltest {

namespace {

class MatchDraw : public SdlFixture {
protected:
    void SetUp() override {
        // The base goes first, so the root, store and data path set below stand over whatever it
        // has set.
        SdlFixture::SetUp();
        // The game's own art, its profile in the test's folder.
        engine::Resources::SetRoot(std::filesystem::path(SWARM_TEST_ASSETS_DIR) / "Resources");
        engine::PrefsStore::SetCurrent(&prefs);
        engine::Files::SetDataPath(resources / "data");
    }
    void TearDown() override {
        SdlFixture::TearDown();
        // The current store is a plain pointer to a member of this fixture, so it must be dropped
        // before the fixture is destroyed. The base tear-down still runs with the store in place.
        engine::PrefsStore::SetCurrent(nullptr);
    }
    engine::MemoryPrefsStore prefs;
};

}  // namespace

TEST_F(MatchDraw, SteadyMatchFrameDrawsWithoutAllocating) {
    scenes::RegisterPlayScene();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName));
    Frames(240);  // past the countdown, every texture made
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    // This draw may allocate for anything made on first use; the same scene is drawn again below
    // to measure the steady cost.
    platform->drawer().Draw(scene);
    bench::CountAllocations counting;
    platform->drawer().Draw(scene);
    EXPECT_EQ(counting.count(), 0u);
}

// A first match in English: the steering hint comes up after the countdown and neither the frames
// that show it nor its drawing, once its text is made, touch the heap.
TEST_F(MatchDraw, FirstRunHintShowsWithoutAllocating) {
    Texts::SetLanguage(Language::en);
    scenes::RegisterPlayScene();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName));
    Frames(200);  // the countdown, no hint yet
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    const engine::GameObject* panel = scene.Find("FirstRunHint", true);
    ASSERT_NE(panel, nullptr);
    const FirstRunHints* hints =
        panel->transform().parent()->gameObject().GetComponent<FirstRunHints>();
    ASSERT_NE(hints, nullptr);
    // TextId::count stands for no hint at all, so the hint must come up within the counted frames
    // below.
    ASSERT_EQ(hints->showing(), TextId::count);
    {
        // The inner scope ends this count before the draw that makes the hint's text.
        bench::CountAllocations counting;
        for (int i = 0; i < 120; ++i)
            engine->Frame(engine::Time::kDefaultStep, false);
        EXPECT_EQ(counting.count(), 0u) << "frames showing the first hint";
    }
    const TextId shown = hints->showing();
    EXPECT_TRUE(shown == TextId::hintSteerKeys || shown == TextId::hintSteerTouch);
    EXPECT_TRUE(panel->activeInHierarchy());
    platform->drawer().Draw(scene);  // makes the hint's text
    bench::CountAllocations counting;
    platform->drawer().Draw(scene);
    EXPECT_EQ(counting.count(), 0u) << "a frame drawn with the hint";
    Texts::Reset();
}

// The real binary, as a person would start it, drawing offscreen.
TEST(WindowBinary, ScreenshotIsWrittenAndNotBlank) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("swarm-sdl-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "shot.png";
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen '") + SWARM_ARENA_BIN +
                                "' --software --frames 240 --screenshot '" + shot.string() +
                                "' --data-dir '" + dir.string() + "' > '" +
                                (dir / "log.txt").string() + "' 2>&1";
    // A failure returns from the test here, before the folder is removed, so log.txt stays there
    // to be read.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Whatever format the PNG loads in, each pixel is now 32 bits wide, as the Uint32 reads below
    // need.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    // Every fourth pixel each way gives 320 x 180 = 57,600 samples; a blank picture would leave a
    // single colour in the set.
    std::set<Uint32> colours;
    for (int y = 0; y < image->h; y += 4) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                                          y * image->pitch);
        for (int x = 0; x < image->w; x += 4)
            colours.insert(row[x]);
    }
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 50u);
    // With an error code remove_all reports a failure instead of throwing, so a leftover folder
    // does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace sdltest

/*
 * Gives each test a real offscreen window, an engine and a temporary resource folder, then lets it
 * check what was drawn. SetUp builds the folder before the window, Load swaps in a one-off scene,
 * and Frames advances the engine and copies the screen into picture. Pixel and CountUnlike read
 * only that copy, so a change to the scene shows up after the next Frames call. The engine is
 * built on the platform, so wherever both are torn down the engine goes first.
 */
#include "SdlFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "platform/sdl/SdlSystem.h"
#include "src/scenes/GameResets.h"

namespace sdltest {

namespace {

// Started once per process, before the first window; the offscreen driver needs no display.
sdl::SdlSystem& System() {
    // Never deleted, so no static destructor shuts SDL down at exit. The driver variable has to be
    // set before the constructor runs, because SDL reads it when video starts.
    static sdl::SdlSystem* system = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return new sdl::SdlSystem();
    }();
    return *system;
}

}  // namespace

void SdlFixture::SetUp() {
    ASSERT_TRUE(System().ok()) << System().error();
    GameResets::ResetAll(1);
    engine::Log::SetEcho(false);
    // The process id keeps test programs running in parallel out of each other's files.
    resources =
        std::filesystem::temp_directory_path() / ("swarm-sdl-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(resources);
    engine::Resources::SetRoot(resources);
    OpenWindow(std::nullopt);
}

void SdlFixture::OpenWindow(const std::optional<std::filesystem::path>& font) {
    engine.reset();
    platform.reset();
    sdl::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.software = true;
    settings.font = font;
    std::string error;
    platform = sdl::SdlPlatform::Create(settings, error);
    // Returning here on failure keeps the null platform from being dereferenced below.
    ASSERT_TRUE(platform) << error;
    engine.emplace(*platform);
}

void SdlFixture::TearDown() {
    engine::SceneManager::UnloadActive();
    engine::SceneManager::ClearRegistry();
    engine.reset();
    platform.reset();
    engine::Resources::SetRoot(std::filesystem::path(SWARM_TEST_ASSETS_DIR) / "Resources");
    // The error_code overload reports a failed removal instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(resources, ignored);
    engine::Log::SetEcho(true);
}

engine::Scene& SdlFixture::Load(std::function<void(engine::Scene&)> builder) {
    engine::SceneManager::Register("Test", std::move(builder));
    engine::SceneManager::LoadSceneNow("Test");
    return *engine::SceneManager::GetActiveScene();
}

void SdlFixture::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine->Frame(engine::Time::kDefaultStep);
    // Sized before the read, which writes 160 * 4 = 640 bytes for each of the 120 rows.
    picture.assign(static_cast<std::size_t>(kWidth * kHeight), 0);
    SDL_RenderReadPixels(platform->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, picture.data(),
                         kWidth * 4);
}

SDL_Color SdlFixture::Pixel(int x, int y) const {
    // Outside the window, or before the first picture, the result is all zeros. Near ignores
    // alpha, so it takes that for black.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || picture.empty()) return SDL_Color{};
    // Rows are stored top first while y counts from the bottom: Pixel(0, 0) reads row 119, index
    // 19040.
    const Uint32 argb = picture[static_cast<std::size_t>((kHeight - 1 - y) * kWidth + x)];
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), 255};
}

int SdlFixture::CountUnlike(int x0, int y0, int x1, int y1, SDL_Color colour) const {
    int count = 0;
    // The upper bounds are exclusive, so 0 to 160 covers a full row.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            count += Near(Pixel(x, y), colour) ? 0 : 1;
    }
    return count;
}

void SdlFixture::WriteResource(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = resources / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // frame looks for it.
    std::ofstream(file) << text;
}

void AddCamera(engine::Scene& scene) {
    engine::GameObject& o = scene.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = o.AddComponent<engine::Camera>();
    camera.orthographicSize = 6.0f;  // 120 pixels tall: 10 pixels per unit
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Each channel may differ by up to and including the tolerance; alpha is not compared.
bool Near(SDL_Color a, SDL_Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace sdltest

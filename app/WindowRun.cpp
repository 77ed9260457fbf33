#include "app/WindowRun.h"

#include "app/MatchRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GameScenes.h"
#include "app/ReplayRun.h"
#include "app/ReplayWatch.h"
#include "app/Services.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/ThreadFileWriter.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlSound.h"
#include "platform/sdl/SdlSystem.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/input/JoystickMove.h"
#include "src/match/MatchInput.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/ReplayList.h"
#include "src/scenes/WelcomeScene.h"

namespace app {

namespace {

// Without vsync the loop would spin; this keeps it near 120 frames a second.
constexpr Uint32 kFrameFloorMs = 8;
constexpr Uint32 kMinimisedSleepMs = 50;

// The arrow keys and WASD steer as a drag of the move joystick in that direction would.
void SteerWithKeys(float angle360) {
    JoystickMove::joystickData.angle360 = angle360;
    JoystickMove::joystickData.angle = angle360 > 180.0f ? angle360 - 360.0f : angle360;
    JoystickMove::joystickData.radians = JoystickMove::joystickData.angle * 0.01745329f;
    JoystickMove::joystickData.power = 1.0f;
}

// A person starts at the welcome screen unless --scene says otherwise.
const char* WindowStartScene(const Options& o) {
    return o.sceneGiven ? StartScene(o) : scenes::kWelcomeSceneName;
}

// --replay FILE: the match watched, else the welcome screen with the reason it is not (also on
// stderr).
const char* WatchOrStart(const Options& o) {
    if (!o.replay) return WindowStartScene(o);
    LoadedReplay loaded = LoadReplay(*o.replay);
    if (!loaded.replay) {
        std::fprintf(stderr, "swarm-arena: replay %s: %s\n", o.replay->c_str(),
                     loaded.error.c_str());
        scenes::ShowReplayNotice(
            Texts::Formatted(TextId::replayRefused, {{Slot::reason, loaded.error}}));
        return scenes::kWelcomeSceneName;
    }
    replay::Watch(std::move(*loaded.replay));
    return scenes::kPlaySceneName;
}

sdl::WindowSettings SettingsFor(const Options& o) {
    sdl::WindowSettings settings;
    settings.software = o.software;
    settings.font = o.font;
    settings.title = Texts::Get(TextId::title);
    // A scripted screenshot must not stop when the window happens not to have the focus.
    settings.pauseWhenInactive = !o.screenshot;
    return settings;
}

// The language of the messages, in POSIX's order of precedence.
std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// --frames fixed steps, then the last frame as a PNG. Logs how long a frame and its drawing took.
int RunScreenshot(const Options& o, engine::Engine& engine, sdl::SdlPlatform& platform) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (std::uint64_t i = 0; i < o.frames && !platform.quitRequested(); ++i) {
        // Presented, so the renderer's queued commands do not pile up over the run.
        if (i > 0) platform.Present();
        if (!WatchFrame(engine, engine::Time::kDefaultStep))
            engine.Frame(engine::Time::kDefaultStep);
    }
    SDL_RenderFlush(platform.renderer());
    const double frameMs = Milliseconds(Clock::now() - start) /
                           static_cast<double>(std::max<std::uint64_t>(o.frames, 1));
    // Drawn once more on its own: the renderer queues its commands, the flush runs them.
    const auto drawStart = Clock::now();
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) platform.Render(*scene);
    SDL_RenderFlush(platform.renderer());
    const double drawMs = Milliseconds(Clock::now() - drawStart);
    std::string error;
    if (!platform.SavePng(*o.screenshot, error)) {
        std::fprintf(stderr, "swarm-arena: %s\n", error.c_str());
        return 1;
    }
    engine::Log::Line("screenshot: " + o.screenshot->string() + " after " +
                      std::to_string(o.frames) + " frames at " +
                      std::to_string(engine::Screen::width) + "x" +
                      std::to_string(engine::Screen::height) + " (" + platform.rendererName() +
                      "): " + std::to_string(frameMs) + " ms a frame on average, " +
                      std::to_string(drawMs) + " ms to draw the last one");
    return 0;
}

void RunInteractive(engine::Engine& engine, sdl::SdlPlatform& platform) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!platform.quitRequested()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) / frequency;
        if (!WatchFrame(engine, real)) engine.MeasuredFrame(real);
        last = now;
        platform.Present();
        if (platform.minimised()) {
            SDL_Delay(kMinimisedSleepMs);
        } else if (!platform.vsync()) {
            const double spentMs =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency * 1000.0;
            if (spentMs < kFrameFloorMs) SDL_Delay(kFrameFloorMs - static_cast<Uint32>(spentMs));
        }
    }
}

}  // namespace

int RunWindow(const Options& options) {
    // The log goes to its file (RunServices); the terminal stays for the player's own messages.
    engine::Log::SetEcho(options.verbose);
    sdl::SdlSystem system;
    // A screenshot needs no display; playing does.
    const bool noDisplay = system.ok() && system.fellBackToNoDisplay() && !options.screenshot;
    if (!system.ok() || noDisplay) {
        std::fprintf(stderr,
                     "swarm-arena: cannot open a window (%s).\n"
                     "  Without a display, play headless with --headless, or draw offscreen with "
                     "SDL_VIDEODRIVER=offscreen and --screenshot FILE.\n",
                     noDisplay ? "no display" : system.error().c_str());
        return 1;
    }
    RunServices services(options, /*logToFile=*/true);
    // A match's replay is written off the frame; on the way out (after the services, whose log
    // its failures go to) what is queued is still written whole.
    engine::ThreadFileWriter fileWriter;
    engine::FileWriter::Install(&fileWriter);
    ResetGameState(options, options.seed);
    // --lang holds for this run only; else the player's choice, on a first start the system's.
    if (options.lang.empty())
        Texts::SetLanguage(Texts::Choose(engine::PrefsStore::Current(), SystemLocale()));
    // Silent, with its one log line, where there is no audio device.
    sdl::SdlSound sound;

    std::string error;
    std::unique_ptr<sdl::SdlPlatform> platform =
        sdl::SdlPlatform::Create(SettingsFor(options), error);
    if (!platform) {
        std::fprintf(
            stderr,
            "swarm-arena: %s\n  Try --software, --headless, or SDL_VIDEODRIVER=offscreen.\n",
            error.c_str());
        return 1;
    }
    platform->SetSteerHook(SteerWithKeys);
    if (options.inputScript) {
        engine::InputScriptResult loaded = engine::LoadInputScript(*options.inputScript);
        if (!loaded.script) {
            std::fprintf(stderr, "swarm-arena: %s\n", loaded.error.c_str());
            return 2;
        }
        platform->SetScript(std::move(*loaded.script));
    }
    engine::Engine engine(*platform);
    RegisterGameScenes(options);
    if (!engine::SceneManager::LoadSceneNow(WatchOrStart(options))) {
        std::fprintf(stderr, "swarm-arena: unknown scene '%s'\n", options.scene.c_str());
        return 2;
    }
    int code = 0;
    if (options.screenshot) {
        code = RunScreenshot(options, engine, *platform);
    } else {
        RunInteractive(engine, *platform);
    }
    if (options.json)
        std::printf("%s\n", ReportJson(options, options.seed, engine::Time::frameCount, 0).c_str());
    // The scene goes before the platform whose dialog and services it may still call.
    engine::SceneManager::UnloadActive();
    engine::SceneManager::ClearRegistry();
    return code;
}

}  // namespace app

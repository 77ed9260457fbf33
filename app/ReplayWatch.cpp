#include "app/ReplayWatch.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Pause.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/replay/Playback.h"
#include "src/scenes/PlayScene.h"

namespace app {

namespace {

namespace playback = replay::playback;
using Clock = std::chrono::steady_clock;

// A frame in which the match stands still: input, the UI and the drawing only. The replay's
// presses wait for a played frame.
void StillFrame(engine::Engine& engine, double realSeconds, bool draw = true) {
    const bool held = engine::Pause::heldBy(engine::Pause::Holder::playback);
    engine::Pause::Hold(engine::Pause::Holder::playback, true);
    engine::Engine::afterInput = nullptr;
    engine.Frame(static_cast<float>(realSeconds), draw);
    engine::Pause::Hold(engine::Pause::Holder::playback, held);
}

void PlayedFrame(engine::Engine& engine, float step, bool draw) {
    engine::Engine::afterInput = &replay::ApplyPressesBeforePhysics;
    engine.Frame(step, draw);
    engine::Engine::afterInput = nullptr;
}

bool Over() {
    return MapManager::instance && MapManager::instance->course.over();
}

// The seek under way since its first display frame (a drag's later targets continue it): the
// log says how long the player waited, the figure a seek's speed is measured by. Only timing;
// nothing the match reads.
struct SeekTiming {
    bool running = false;
    Clock::time_point start;
    std::uint32_t from = 0;
    std::uint32_t displayFrames = 0;
};
SeekTiming seekTiming;

void SeekBegins() {
    if (!seekTiming.running) seekTiming = {true, Clock::now(), replay::Frame(), 0};
    ++seekTiming.displayFrames;
}

void SeekEnds() {
    SeekTiming& t = seekTiming;
    t.running = false;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t.start).count();
    char line[128];
    std::snprintf(line, sizeof line, "replay: seek from frame %u to %u in %.0f ms, %u frames drawn",
                  t.from, replay::Frame(), ms, t.displayFrames);
    engine::Log::Line(line);
}

}  // namespace

bool WatchFrame(engine::Engine& engine, double realSeconds) {
    const replay::Replay* watched = replay::Watched();
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!watched || !scene || scene->name() != scenes::kPlaySceneName) return false;
    const std::uint32_t total = watched->frames();
    // The player's menu or a window without the focus holds the match still as in a match.
    if (engine::Pause::held()) {
        StillFrame(engine, realSeconds);
        return true;
    }
    const std::optional<std::uint32_t> target = playback::SeekTarget();
    if (!target) seekTiming.running = false;  // none under way, or one given up (a new replay)
    if (target) {
        SeekBegins();
        if (*target < replay::Frame()) {
            // Behind: the match is built afresh (at this frame's end) and played there.
            engine::SceneManager::LoadScene(scenes::kPlaySceneName);
            StillFrame(engine, realSeconds, false);
            return true;
        }
        const auto until = Clock::now() + std::chrono::duration<double>(kSeekSliceSeconds);
        while (replay::Frame() < *target && replay::Frame() < total && !Over() &&
               Clock::now() < until) {
            PlayedFrame(engine, watched->steps[replay::Frame()], false);
        }
        const bool done = replay::Frame() >= *target || replay::Frame() >= total || Over();
        if (done) {
            playback::SeekDone();
        } else {
            playback::CountSeekDisplayFrame();
        }
        StillFrame(engine, realSeconds);
        if (done) SeekEnds();
        return true;
    }
    // Its frames played and its match over: the results panel as after the match.
    if (replay::Frame() >= total && Over()) {
        engine.MeasuredFrame(realSeconds);
        return true;
    }
    const std::uint32_t n =
        playback::FramesFor(realSeconds, watched->steps.data(), replay::Frame(), total);
    if (n == 0) {
        StillFrame(engine, realSeconds);
        return true;
    }
    for (std::uint32_t i = 0; i < n; ++i)
        PlayedFrame(engine, watched->steps[replay::Frame()], i + 1 == n);
    return true;
}

}  // namespace app

/*
 * Lays playback controls over a watched match and keeps them in step with it. BuildReplayHud hides
 * the match's own controls, makes the widgets and hands pointers to them to one component, which
 * redraws them from the playback state on each update. Buttons and timeline only send requests to
 * the playback; the next refresh shows what came of them. Taps outside the bar land on a stretched
 * layer that moves the camera to a nearby Body. Leaving, or watching the match just played,
 * changes screen through flow::Finished.
 */
#include "src/scenes/ReplayHud.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/flow/ScreenFlow.h"
#include "src/match/Body.h"
#include "src/match/CameraControl.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/replay/Playback.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/UiBuild.h"
#include "src/scenes/WelcomeScene.h"

namespace scenes {

using engine::GameObject;
using namespace scenes::ui;
namespace playback = replay::playback;

namespace {

// A tap this close to a Body (world units) follows it.
constexpr float kTapReach = 3.0f;
// Tints of the speed buttons: the first marks the speed in use, the second the others.
constexpr glm::vec4 kChosen{1.0f, 0.92156863f, 0.4f, 1.0f};
constexpr glm::vec4 kPlain{1.0f, 1.0f, 1.0f, 1.0f};

// Without a camera control or a main camera the old target stays. The offset has no x or y and
// takes the camera's present z as its depth.
void Follow(engine::GameObject& target) {
    CameraControl* control = CameraControl::instance;
    engine::Camera* camera = engine::Camera::main();
    if (!control || !camera) return;
    control->targetPlayer = &target;
    control->mainCamera = camera;
    control->viewOffset = {0.0f, 0.0f, camera->transform().position().z};
}

// The arena under the controls: a tap follows the nearest Body.
class ArenaTap : public engine::Component, public engine::PointerClickHandler {
public:
    // Distance is measured in x and y only. The search starts from the reach itself, so a Body
    // exactly 3 units away is not taken, and of two equally near the earlier in the list wins.
    // With Bodies 2.5 and 2 units away the second replaces the first; with none in reach the
    // camera keeps its target.
    void OnPointerClick(const engine::PointerEventData& data) override {
        engine::Camera* camera = engine::Camera::main();
        MapManager* map = MapManager::instance;
        if (!camera || !map) return;
        const glm::vec3 at = camera->ScreenToWorldPoint(data.position);
        Body* nearest = nullptr;
        float best = kTapReach;
        for (Body* b : map->gameBodyList) {
            const glm::vec3 p = b->transform().position();
            const float d = std::hypot(p.x - at.x, p.y - at.y);
            if (d < best) {
                best = d;
                nearest = b;
            }
        }
        if (nearest) Follow(nearest->gameObject());
    }
};

// The timeline: a press or a drag seeks to its place.
class Timeline : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::DragHandler {
public:
    void OnPointerDown(const engine::PointerEventData& data) override { Seek(data.position); }
    void OnDrag(const engine::PointerEventData& data) override { Seek(data.position); }

private:
    // Turns a screen x into a frame by its share of the line's width. On a line from x 100, 200
    // wide, a press at 150 is 0.25, which is frame 150 of 600. A drag past either end is held to
    // the first or last frame, and a line without width is left before the division.
    void Seek(glm::vec2 screen) {
        const replay::Replay* watched = replay::Watched();
        if (!watched) return;
        const engine::Rect r = engine::RectTransform::Of(gameObject()).worldRect();
        if (r.size.x <= 0.0f) return;
        const float at = std::clamp((screen.x - r.min.x) / r.size.x, 0.0f, 1.0f);
        playback::SeekTo(
            static_cast<std::uint32_t>(std::lround(at * static_cast<float>(watched->frames()))));
    }
};

// BuildReplayHud fills in the pointers, and all of them must be set before the first update,
// because Refresh uses them unchecked. The entries of speeds follow the order of
// playback::kSpeeds.
class ReplayControls : public engine::Component {
public:
    GameObject* bar = nullptr;
    GameObject* arena = nullptr;
    engine::RectTransform* fill = nullptr;
    // Length of the played part, in canvas units, when the last frame is reached.
    float fillWidth = 0.0f;
    engine::Text* clock = nullptr;
    engine::Text* pauseLabel = nullptr;
    engine::Text* progress = nullptr;
    GameObject* progressBox = nullptr;
    std::array<engine::Image*, playback::kSpeeds.size()> speeds{};

    void Update() override { Refresh(); }
    // Pausing must not freeze the controls: the pause label, the chosen speed and a seek's
    // progress still change then.
    void UpdateWhilePaused() override { Refresh(); }

private:
    const replay::Replay* counting_ = nullptr;  // the replay whose played time seconds_ holds
    // How many steps seconds_ already includes, and so the index of the next one to add.
    std::uint32_t counted_ = 0;
    double seconds_ = 0.0;

    void Refresh() {
        const replay::Replay* watched = replay::Watched();
        if (!watched) return;
        // Without a map manager the match counts as not over. Bar and arena are shown just while
        // it is not, so activeSelf() equal to over means the state is stale and has to flip.
        const bool over = MapManager::instance && MapManager::instance->course.over();
        // The results panel takes the screen and its own buttons at the end.
        if (bar->activeSelf() == over) bar->SetActive(!over);
        if (arena->activeSelf() == over) arena->SetActive(!over);
        // A followed Body that is gone: back to the player's.
        if (CameraControl* control = CameraControl::instance;
            control && !control->targetPlayer && MapManager::myBody())
            Follow(MapManager::myBody()->gameObject());
        // At least 1, so a replay of no frames does not divide by zero. Frame 300 of 1200 draws a
        // quarter of fillWidth, 55.5 of 222 units.
        const std::uint32_t total = std::max<std::uint32_t>(watched->frames(), 1);
        const std::uint32_t now = std::min(replay::Frame(), total);
        fill->SetSizeDelta(
            {fillWidth * static_cast<float>(now) / static_cast<float>(total), fill->sizeDelta.y});
        // A running total: summing every step on every frame grew with the match.
        if (now < counted_ || watched != counting_) {
            // After a seek back, or with another replay, the sum no longer fits: it restarts at
            // step 0 and the loop below adds up to the current frame again.
            counting_ = watched;
            counted_ = 0;
            seconds_ = 0.0;
        }
        // Adds only the steps since the last refresh: from 100 to 103 these are steps 100, 101 and
        // 102. After a seek forward it catches up on all that were skipped.
        for (; counted_ < now; ++counted_)
            seconds_ += static_cast<double>(watched->steps[counted_]);
        // Fractions are cut off, not rounded: 75.9 seconds show as 1:15.
        const int s = static_cast<int>(seconds_);
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
        if (clock->text != text) clock->text = text;
        // The label shows what a press will do: resume while paused, pause while running.
        const char* pause = playback::Paused() ? ">" : "||";
        if (pauseLabel->text != pause) pauseLabel->text = pause;
        for (std::size_t i = 0; i < speeds.size(); ++i)
            speeds[i]->color = i == playback::SpeedIndex() ? kChosen : kPlain;
        // Progress counts from frame 0, not from where the seek began: frame 450 on the way to 600
        // reads 75%. A target of 0 divides by 1 instead, and the figure is capped at 100.
        const std::optional<std::uint32_t> target = playback::SeekTarget();
        const bool showProgress = target && playback::SeekDisplayFrames() > 0;
        if (progressBox->activeSelf() != showProgress) progressBox->SetActive(showProgress);
        if (showProgress) {
            const int percent =
                static_cast<int>(100.0f * static_cast<float>(replay::Frame()) /
                                 static_cast<float>(std::max<std::uint32_t>(*target, 1)));
            std::snprintf(text, sizeof text, "%d%%", std::min(percent, 100));
            progress->text = Texts::Get(TextId::replaySeeking) + " " + text;
        }
    }
};

// Hides every object of that name, not just the first. A name the scene lacks is passed over.
void HideByName(engine::Scene& scene, const char* name) {
    for (const auto& o : scene.objects()) {
        if (o->name == name) o->SetActive(false);
    }
}

}  // namespace

// Watching stops first, so the screen that follows no longer finds a replay being watched.
void LeaveReplay() {
    replay::StopWatching();
    flow::Finished(flow::Finish::back);
}

// While a replay is on, the scene stays and the playback is sent back to its start. Otherwise the
// recorded match is watched in a new run of the flow, set before flow::Finished so that the next
// scene finds it.
void WatchAgain() {
    if (replay::Watching()) {
        playback::Reset();
        // If the frame reads 0 after this request, the target is already reached and the seek is
        // ended here.
        playback::SeekTo(0);
        // The seek back builds the match afresh.
        if (replay::Frame() == 0) playback::SeekDone();
        return;
    }
    // A recording that is still open cannot be watched yet, so the call does nothing.
    if (!replay::RecordingClosed()) return;
    replay::Watch(replay::Recorded());
    flow::Finished(flow::Finish::again);
}

// Call it once the match HUD is built: HideByName finds only objects that already exist.
void BuildReplayHud(engine::Scene& scene) {
    // The match's own controls steer nothing here; the replay's take their place at the bottom.
    for (const char* name : {"JoystickRing", "JoystickBase", "PauseButton", "BiggerButton",
                             "SpeedButton", "ThrowButton", "FormationButton", "FirstRunHint"})
        HideByName(scene, name);
    GameObject& canvas = scene.CreateObject("ReplayCanvas");
    canvas.AddComponent<engine::Canvas>().referenceHeight = 540.0f;
    ReplayControls& controls = canvas.AddComponent<ReplayControls>();

    // Under the controls and over the match HUD: its presses land here.
    GameObject& arena = scene.CreateObject("ArenaTap", &canvas.transform());
    // Anchors in opposite corners and no extra size make the layer as large as the canvas,
    // whatever its shape.
    engine::RectTransform& stretched = engine::RectTransform::Of(arena);
    stretched.anchorMin = {0.0f, 0.0f};
    stretched.anchorMax = {1.0f, 1.0f};
    stretched.sizeDelta = {0.0f, 0.0f};
    arena.AddComponent<engine::Graphic>();  // hit, never drawn
    arena.AddComponent<ArenaTap>();
    controls.arena = &arena;

    GameObject& bar = Widget(scene, canvas, "ReplayBar", {{0.5f, 0}, {0.5f, 0}, {920, 84}, {0, 8}});
    AddImage(bar, "UI/PanelDark");
    controls.bar = &bar;
    // 68 units tall and 18 apart: touch targets of 48 CSS pixels, 12 apart, on a phone.
    float x = 10.0f;
    // Places widgets from left to right, x being the left edge of the next one. The first, 72
    // wide, covers 10 to 82, so the second starts at 100. The eight together end at 902 of the
    // bar's 920 units; a wider one pushes all after it.
    const auto next = [&](const char* name, float width) -> GameObject& {
        GameObject& o = Widget(scene, bar, name, {{0, 0.5f}, {0, 0.5f}, {width, 68}, {x, 0}});
        x += width + 18.0f;
        return o;
    };
    engine::Button& pause = AddButton(scene, next("PlayPause", 72), "UI/Button", "||", 26);
    pause.onClick.AddListener([] { playback::SetPaused(!playback::Paused()); });
    controls.pauseLabel =
        pause.gameObject().transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    // Names and labels run parallel to playback::kSpeeds: the index that picks them is also the
    // one SetSpeed gets. A speed added there needs an entry in both arrays.
    const char* const speedNames[] = {"SpeedHalf", "Speed1", "Speed2", "Speed4"};
    const char* const speedLabels[] = {"0.5×", "1×", "2×", "4×"};
    for (std::size_t i = 0; i < playback::kSpeeds.size(); ++i) {
        GameObject& o = next(speedNames[i], 68);
        engine::Button& b = AddButton(scene, o, "UI/Button", speedLabels[i], 24);
        b.onClick.AddListener([i] { playback::SetSpeed(i); });
        // The image AddButton put on this object, which Refresh tints.
        controls.speeds[i] = o.GetComponent<engine::Image>();
    }
    GameObject& clock = next("Time", 72);
    controls.clock = &AddLine(clock, "0:00", 24);
    controls.clock->color = kPaper;
    GameObject& line = next("Timeline", 230);
    // Tinted as the settings' sliders are: untinted, the played part is white on white.
    AddImage(line, "UI/BarBack", {0.25f, 0.27f, 0.33f, 1});
    line.AddComponent<Timeline>();
    // Anchor and pivot are on the left edge, so the part grows to the right from zero width. It
    // takes no presses itself, which leaves them to the line.
    GameObject& fill = Widget(scene, line, "Played", {{0, 0.5f}, {0, 0.5f}, {0, 20}, {4, 0}});
    AddImage(fill, "UI/BarFill", {0.2f, 0.6f, 0.95f, 1}).raycastTarget = false;
    controls.fill = &engine::RectTransform::Of(fill);
    // The line's 230 units less 4 at each end, matching the fill's offset of 4.
    controls.fillWidth = 222.0f;
    engine::Button& leave =
        AddButton(scene, next("Leave", 120), "UI/Button", TextId::replayLeave, 24);
    leave.onClick.AddListener([] { LeaveReplay(); });

    // Below the middle, where the countdown's word stands while a seek passes it.
    GameObject& progress =
        Widget(scene, canvas, "SeekProgress", {{0.5f, 0.5f}, {0.5f, 0.5f}, {360, 60}, {0, -150}});
    AddImage(progress, "UI/PanelDark").raycastTarget = false;
    GameObject& progressText =
        Widget(scene, progress, "Text", {{0.5f, 0.5f}, {0.5f, 0.5f}, {340, 50}, {0, 0}});
    controls.progress = &AddLine(progressText, TextId::replaySeeking, 26);
    controls.progress->color = kPaper;
    controls.progressBox = &progress;
    progress.SetActive(false);
}

}  // namespace scenes

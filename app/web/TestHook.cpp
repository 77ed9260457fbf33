// What the page's test hook (window.swarmTest) reads: the game's state as JSON, for the browser
// tests and the measuring script. Reading only; nothing here changes the game.

#include <emscripten.h>

#include <SDL_render.h>
#include <SDL_video.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/web/WebRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Pause.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/UiDrawer.h"
#include "platform/web/PageBridge.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/frontend/SettingsPanel.h"
#include "src/hud/FirstRunHints.h"
#include "src/hud/GameoverPanelManager.h"
#include "src/hud/HandLayout.h"
#include "src/hud/PauseMenu.h"
#include "src/hud/UIManager.h"
#include "src/match/Body.h"
#include "src/match/CameraControl.h"
#include "src/match/Item.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/replay/Playback.h"
#include "src/sound/GameSound.h"
#include "src/sound/Haptics.h"

namespace {

// Where a person would steer next: the nearest creature that follows no one.
nlohmann::json NearestFreeItem(const Body& me) {
    const MapManager* map = MapManager::instance;
    if (!map) return nullptr;
    const glm::vec3 from = me.transform().position();
    const Item* nearest = nullptr;
    float best = 0.0f;
    for (const Item* item : map->itemList) {
        if (item->hasFollowed() || item->followedBody()) continue;
        const glm::vec3 d = item->transform().position() - from;
        const float d2 = d.x * d.x + d.y * d.y;
        if (!nearest || d2 < best) {
            nearest = item;
            best = d2;
        }
    }
    if (!nearest) return nullptr;
    const glm::vec3 p = nearest->transform().position();
    return {{"x", p.x}, {"y", p.y}};
}

// The nearest rival, to steer into for a hit.
nlohmann::json NearestRival(const Body& me) {
    const MapManager* map = MapManager::instance;
    if (!map) return nullptr;
    const glm::vec3 from = me.transform().position();
    const Body* nearest = nullptr;
    float best = 0.0f;
    for (const Body* body : map->gameBodyList) {
        if (body == &me) continue;
        const glm::vec3 d = body->transform().position() - from;
        const float d2 = d.x * d.x + d.y * d.y;
        if (!nearest || d2 < best) {
            nearest = body;
            best = d2;
        }
    }
    if (!nearest) return nullptr;
    const glm::vec3 p = nearest->transform().position();
    return {{"x", p.x}, {"y", p.y}};
}

// CSS pixels a canvas pixel: the backing store may be smaller or larger than the CSS size.
float CssPerPixel(sdl::SdlPlatform& platform) {
    glm::ivec2 output{1};
    glm::ivec2 window{1};
    SDL_GetRendererOutputSize(platform.renderer(), &output.x, &output.y);
    SDL_GetWindowSize(platform.window(), &window.x, &window.y);
    return output.x > 0 ? static_cast<float>(window.x) / static_cast<float>(output.x) : 1.0f;
}

const char* Answer(const nlohmann::json& j) {
    static std::string text;
    text = j.dump();
    return text.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* swarm_test_state() {
    nlohmann::json j;
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    j["scene"] = scene ? scene->name() : "";
    j["frame"] = engine::Time::frameCount;
    j["time"] = engine::Time::time;
    j["paused"] = engine::Pause::held();
    const PauseMenu* menu = scene ? PauseMenu::Of(*scene) : nullptr;
    j["pauseMenu"] = menu && menu->paused();
    j["coins"] = GameData::GetCoins();
    j["playerName"] = GameData::GetPlayerName();
    if (const Body* me = MapManager::myBody()) {
        const glm::vec3 p = me->transform().position();
        j["body"] = {{"x", p.x},
                     {"y", p.y},
                     {"skill", static_cast<int>(me->skillState)},
                     {"followers", me->ItemList.size()}};
        j["nearestItem"] = NearestFreeItem(*me);
        j["nearestRival"] = NearestRival(*me);
    }
    // The settings as stored, and whether the panel is up.
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    const SettingsPanel* settings = scene ? SettingsPanel::Of(*scene) : nullptr;
    j["settings"] = {{"open", settings && settings->open()},
                     {"volume", GameSound::VolumePercent()},
                     {"muted", GameSound::Muted()},
                     {"vibration", Haptics::Enabled()},
                     {"leftHanded", HandLayout::LeftHanded()},
                     {"language", Texts::Code(Texts::Current())},
                     {"hintsSeen", prefs.GetInt(SettingsPanel::kKeyHintsSeen, -1)}};
    const HandLayout* layout = scene ? HandLayout::Of(*scene) : nullptr;
    j["hudMirrored"] = layout && layout->mirrored();
    // The names over the Bodies, as drawn: CSS pixels of their font.
    const engine::Camera* camera = engine::Camera::main();
    web::WebRun* web = web::CurrentRun();
    if (const Body* me = MapManager::myBody(); me && me->nameText && camera && web) {
        const float pixels =
            me->nameText->characterSize * camera->pixelsPerUnit() *
            glm::length(glm::vec3(me->nameText->transform().localToWorldMatrix()[1]));
        j["namePx"] = pixels * CssPerPixel(web->platform());
    }
    // Where each Body is on the page, in CSS pixels from the top left: a finger's target.
    if (const MapManager* map = MapManager::instance; map && camera && web) {
        const float css = CssPerPixel(web->platform());
        nlohmann::json bodies = nlohmann::json::array();
        for (const Body* b : map->gameBodyList) {
            const glm::vec2 at = camera->WorldToScreenPoint(b->transform().position());
            bodies.push_back({{"x", at.x * css},
                              {"y", (static_cast<float>(engine::Screen::height) - at.y) * css},
                              {"me", b == MapManager::myBody()}});
        }
        j["bodiesOnPage"] = std::move(bodies);
    }
    if (const UIManager* hud = UIManager::instance) {
        const MapManager* map = MapManager::instance;
        j["started"] = map && map->course.started();
        j["matchEnded"] = map && map->course.over();
        j["clock"] = map ? map->course.timeLeft() : 0.0f;
        const GameoverPanelManager* results = hud->gameoverPanel;
        j["results"] = results && results->gameObject().activeInHierarchy();
        // The results' heading and coins line as the player reads them.
        if (results && results->headingText) j["heading"] = results->headingText->text;
        if (results && results->coinsText) j["coinsLine"] = results->coinsText->text;
        if (map) j["credited"] = map->course.reward();
    }
    // The first-run hint on screen by its text's key, or null.
    const engine::GameObject* hintPanel = scene ? scene->Find("FirstRunHint", true) : nullptr;
    const engine::Transform* hintParent = hintPanel ? hintPanel->transform().parent() : nullptr;
    const FirstRunHints* hints =
        hintParent ? hintParent->gameObject().GetComponent<FirstRunHints>() : nullptr;
    if (hints && hints->showing() != TextId::count)
        j["hint"] = std::string(Texts::Key(hints->showing()));
    else
        j["hint"] = nullptr;
    // A watched replay: where it is, its controls' state, and whether the camera follows the
    // player's Body.
    if (const replay::Replay* watched = replay::Watched()) {
        namespace playback = replay::playback;
        const CameraControl* control = CameraControl::instance;
        const Body* me = MapManager::myBody();
        j["replay"] = {
            {"frame", replay::Frame()},
            {"frames", watched->frames()},
            {"paused", playback::Paused()},
            {"speed", playback::Speed()},
            {"seeking", playback::SeekTarget().has_value()},
            {"followsPlayer", control && me && control->targetPlayer.get() == &me->gameObject()}};
    } else {
        j["replay"] = nullptr;
    }
    // The welcome screen's list of replays when it is up: its rows and its notice.
    const engine::GameObject* list = scene ? scene->Find("ReplaysPanel") : nullptr;
    if (list) {
        int rows = 0;
        for (const auto& o : scene->objects())
            rows += o->name == "ReplayRow" && o->activeInHierarchy() ? 1 : 0;
        const engine::Transform* panel = list->transform().Find("Panel");
        const engine::Transform* notice = panel ? panel->Find("Notice") : nullptr;
        const engine::Text* text =
            notice ? notice->gameObject().GetComponent<engine::Text>() : nullptr;
        j["replayList"] = {{"rows", rows}, {"notice", text ? text->text : ""}};
    } else {
        j["replayList"] = nullptr;
    }
    if (web::WebRun* run = web::CurrentRun()) j["renderer"] = run->platform().rendererName();
    return Answer(j);
}

// The named widget's rectangle in the canvas's CSS pixels from its top left, or null when the
// active scene has no such active widget.
EMSCRIPTEN_KEEPALIVE const char* swarm_test_rect(const char* name) {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    web::WebRun* run = web::CurrentRun();
    const engine::GameObject* o = scene && run ? scene->Find(name) : nullptr;
    const auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return Answer(nullptr);
    sdl::SdlPlatform& platform = run->platform();
    glm::ivec2 output{1};
    glm::ivec2 window{1};
    SDL_GetRendererOutputSize(platform.renderer(), &output.x, &output.y);
    SDL_GetWindowSize(platform.window(), &window.x, &window.y);
    const SDL_Rect r = sdl::ToWindowRect(sdl::UiDrawer::RectQuad(*rect), output, window);
    nlohmann::json j = {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
    // A button that takes no press yet (the results' short grace after they show).
    if (const auto* button = o->GetComponent<engine::Button>())
        j["interactable"] = button->interactable;
    // A text's font (its own, or its label's) in CSS pixels, as asked before any fitting.
    const engine::Text* text = o->GetComponent<engine::Text>();
    if (!text) {
        if (const engine::Transform* label = o->transform().Find("Label"))
            text = label->gameObject().GetComponent<engine::Text>();
    }
    if (text) {
        const glm::mat4& m = text->transform().localToWorldMatrix();
        j["fontPx"] = static_cast<float>(text->fontSize) * glm::length(glm::vec2(m[1])) *
                      static_cast<float>(window.x) / static_cast<float>(std::max(output.x, 1));
    }
    return Answer(j);
}

EMSCRIPTEN_KEEPALIVE const char* swarm_frame_stats() {
    nlohmann::json j;
    if (web::WebRun* run = web::CurrentRun()) {
        const web::FrameTimes::Summary s = run->frameTimes().Summarise();
        const web::FrameTimes::Summary p = run->presentTimes().Summarise();
        const web::FrameTimes::Summary q = run->steadyTimes().Summarise();
        j = {{"count", s.count},
             {"median", s.median},
             {"p99", s.p99},
             {"max", s.max},
             {"over4ms", s.over4ms},
             {"present", {{"median", p.median}, {"p99", p.p99}, {"max", p.max}}},
             {"withoutNewTextures",
              {{"count", q.count}, {"median", q.median}, {"p99", q.p99}, {"max", q.max}}}};
    }
    return Answer(j);
}

EMSCRIPTEN_KEEPALIVE void swarm_frame_stats_reset() {
    if (web::WebRun* run = web::CurrentRun()) {
        run->frameTimes().Clear();
        run->presentTimes().Clear();
        run->steadyTimes().Clear();
    }
}

}  // extern "C"

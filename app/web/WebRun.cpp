#include "app/web/WebRun.h"

#include <emscripten.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameScenes.h"
#include "app/ReplayRun.h"
#include "app/ReplayWatch.h"
#include "app/Services.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Url.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/web/PageBridge.h"
#include "src/data/Texts.h"
#include "src/hud/PauseMenu.h"
#include "src/scenes/ReplayList.h"
#include "src/scenes/WelcomeScene.h"

namespace web {

namespace {

// A new tab keeps the game's tab, and the match in it, where it was.
EM_JS(void, OpenInNewTab, (const char* address), {
    const opened = window.open(UTF8ToString(address), "_blank", "noopener");
    if (!opened) console.log("open url: the browser blocked the new tab");
});

// The page hides its loading notice and notes the time: the first frame is on the screen.
EM_JS(void, FirstFrameDrawn, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// The page's editable element over the field: a phone's keyboard opens only for one.
EM_JS(void, PageBeginTextEntry, (int x, int y, int w, int h, const char* text), {
    if (Module.beginTextEntry) Module.beginTextEntry(x, y, w, h, UTF8ToString(text));
});
EM_JS(void, PageEndTextEntry, (), {
    if (Module.endTextEntry) Module.endTextEntry();
});

// The page saves a file's bytes from the data folder as a download, and shows its file picker.
EM_JS(void, PageDownload, (const char* path, const char* name), {
    if (Module.downloadFile) Module.downloadFile(UTF8ToString(path), UTF8ToString(name));
});
EM_JS(void, PagePickReplay, (), {
    if (Module.pickReplay) Module.pickReplay();
});

void DownloadNewestReplay() {
    const std::vector<app::StoredReplay> kept = app::ListReplays();
    if (kept.empty()) return;
    const std::string path = kept.front().file.string();
    const std::string name = "swarm-arena-" + kept.front().file.filename().string();
    engine::Log::Line("replay: download " + path);
    PageDownload(path.c_str(), name.c_str());
}

engine::InputField* FocusedField() {
    const engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

sdl::WindowSettings WindowSettingsFor(const PageSettings& s) {
    sdl::WindowSettings w;
    w.software = s.software;
    // Focus comes and goes with the address bar and other windows; only a hidden page pauses.
    w.pauseWhenInactive = false;
    return w;
}

}  // namespace

std::unique_ptr<WebRun> WebRun::Start(const PageSettings& settings, std::string& error) {
    std::unique_ptr<WebRun> run(new WebRun(settings));
    run->system_ = std::make_unique<sdl::SdlSystem>();
    if (!run->system_->ok()) {
        error = run->system_->error();
        return nullptr;
    }
    run->services_ = std::make_unique<app::RunServices>(run->options_);
    app::ResetGameState(run->options_, run->options_.seed);
    // The player's choice, on a first visit the browser's language.
    Texts::SetLanguage(Texts::Choose(engine::PrefsStore::Current(), PageLanguage()));
    run->platform_ = sdl::SdlPlatform::Create(WindowSettingsFor(settings), error);
    if (!run->platform_) return nullptr;
    run->platform_->SetTextEntryHook({[](const SDL_Rect& at, const std::string& text) {
                                          PageBeginTextEntry(at.x, at.y, at.w, at.h, text.c_str());
                                      },
                                      [] { PageEndTextEntry(); }});
    engine::Url::SetOpener([](std::string_view address) {
        const std::string url(address);
        engine::Log::Line("open url: " + url);
        OpenInNewTab(url.c_str());
    });
    run->engine_ = std::make_unique<engine::Engine>(*run->platform_);
    app::RegisterGameScenes(run->options_);
    // Each match's replay kept in the data folder, as a window's are: the welcome list, the
    // download and a reload find them there.
    app::RecordFirstMatchTo(std::nullopt, true);
    scenes::SetReplaySharing(&DownloadNewestReplay, [] { PagePickReplay(); });
    if (!engine::SceneManager::LoadSceneNow(scenes::kWelcomeSceneName)) {
        error = "the welcome scene is missing";
        return nullptr;
    }
    return run;
}

WebRun::WebRun(const PageSettings& settings) {
    options_.dataDir = kDataPath;
    options_.seed = settings.seed;
    options_.matchSeconds = settings.matchSeconds;
}

WebRun::~WebRun() {
    // The scene goes before the platform whose dialog and services it may still call.
    engine::SceneManager::UnloadActive();
    engine::SceneManager::ClearRegistry();
    engine::Url::SetOpener({});
}

void WebRun::Frame() {
    const double start = emscripten_get_now();
    // After a pause the first step is a plain one: the time away is not played.
    const double step =
        restartClock_ ? engine::Time::kDefaultStep : (start - lastFrameMs_) / 1000.0;
    restartClock_ = false;
    lastFrameMs_ = start;
    const std::uint64_t texturesBefore = platform_->drawer().createdTextures();
    if (!app::WatchFrame(*engine_, step)) engine_->MeasuredFrame(step);
    const double presentStart = emscripten_get_now();
    platform_->Present();
    const double end = emscripten_get_now();
    frameTimes_.Add(end - start);
    presentTimes_.Add(end - presentStart);
    if (platform_->drawer().createdTextures() == texturesBefore) steadyTimes_.Add(end - start);
    // The page's own notices follow the game's language, also when the player switches it.
    if (const int language = static_cast<int>(Texts::Current()); language != pageLanguage_) {
        pageLanguage_ = language;
        TellPageLanguage(Texts::Code(Texts::Current()));
    }
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        FirstFrameDrawn();
    }
}

// A hidden page is a minimised window; a phone held upright, a window without the focus.
void WebRun::SetHidden(bool hidden) {
    pause_.SetMinimised(hidden);
    restartClock_ = true;
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (PauseMenu* menu = hidden && scene ? PauseMenu::Of(*scene) : nullptr) menu->Pause();
}

void WebRun::EnterText(const std::string& text, bool done) {
    engine::InputField* field = FocusedField();
    if (!field) return;
    // Cut to the field's own bound, as typing on a desktop is.
    field->SetText(text);
    if (done) field->DeactivateInputField();
}

bool WebRun::OpenReplay(const std::string& file) {
    if (scenes::OpenReplayFile(file)) return true;
    // A file that does not play is not kept among the replays.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
}

bool WebRun::Back() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    PauseMenu* menu = scene ? PauseMenu::Of(*scene) : nullptr;
    if (!menu) return false;
    menu->Toggle();
    return true;
}

void WebRun::SetUpright(bool upright) {
    pause_.SetFocused(!upright);
    restartClock_ = true;
}

}  // namespace web

// Every screen of the game, at phone and desktop shapes, through the screen check; and the check
// itself on small screens that carry the faults it must catch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScreenCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlSystem.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"
#include "src/frontend/DisplayItem.h"
#include "src/frontend/SettingsPanel.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/hud/HandLayout.h"
#include "src/hud/PauseMenu.h"
#include "src/hud/UIManager.h"
#include "src/match/Body.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInput.h"
#include "src/replay/Playback.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/ReplayList.h"
#include "src/scenes/WelcomeScene.h"

namespace sdltest {

namespace {

using engine::GameObject;

// The SDL system is built on the first call and kept behind a static pointer that is never
// deleted, so every fixture in the process shares one and no destructor runs for it at exit.
sdl::SdlSystem& System() {
    static sdl::SdlSystem* system = [] {
        // SDL reads this variable when it starts its video part, so it has to be set before the
        // SdlSystem is constructed. The last argument, 1, replaces a driver already named in the
        // environment, so the tests open no real window.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return new sdl::SdlSystem();
    }();
    return *system;
}

// The window's input, and drawing only when asked: the check draws the frame it looks at.
class QuietPlatform final : public engine::Platform {
public:
    // Only the address is kept: the window must outlive this platform, which the fixture ensures
    // by its order of building and resetting.
    explicit QuietPlatform(sdl::SdlPlatform& window) : window_(&window) {}
    void PollInput(engine::InputState& input) override { window_->PollInput(input); }
    // The scene is ignored, but the dialog still gets its tick on each frame; without it a
    // question over the screen would get no time from the engine's frames.
    void Render(engine::Scene&) override { window_->dialog().Tick(); }

private:
    sdl::SdlPlatform* window_;
};

// A name far longer than anyone types, with wide and narrow letters.
std::string LongName(const std::string& head) {
    // Each pass adds 13 code points, 3 Chinese characters and 10 ASCII ones. With "玩家" the count
    // goes from 2 to 197 after 15 passes and 210 after 16, and is then cut to 200; with "Rival" 15
    // passes land on 200 exactly. Counting code points rather than bytes matters because a Chinese
    // character takes three bytes.
    std::string name = head;
    while (engine::utf8::CountCodePoints(name) < 200)
        name += "长名字Wide-Name_";
    engine::utf8::Truncate(name, 200);
    return name;
}

// One game in one hidden window, with its own data folder and preferences. Much of what it sets up
// is global (time, input, log, scene registry, current store), so only one fixture may be alive at
// a time: the constructor clears what an earlier test left, and the destructor takes its own
// pointers and callbacks out again.
class ScreenFixture {
public:
    // autopilot: the player's Body gathers a swarm by itself, as in the README's match picture.
    explicit ScreenFixture(glm::ivec2 size, bool autopilot = false) {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Log::Clear();
        engine::Log::SetEcho(false);
        engine::SceneManager::ClearRegistry();
        // The process id keeps test programs running side by side out of each other's folders.
        // Only the width is in the name, so two fixtures of one width in the same process share a
        // path.
        data_ = std::filesystem::temp_directory_path() /
                ("swarm-screen-" + std::to_string(::getpid()) + "-" + std::to_string(size.x));
        // An earlier fixture of the same width, or a run that ended early under the same process
        // id, may have left files here; the game must start from an empty folder.
        std::filesystem::remove_all(data_);
        engine::Files::SetDataPath(data_);
        engine::Resources::SetRoot(std::filesystem::path(SWARM_TEST_ASSETS_DIR) / "Resources");
        // The global store now points at a member of this fixture, so no saved preference on the
        // machine is read or changed. The destructor has to clear the pointer before the member
        // goes.
        engine::PrefsStore::SetCurrent(&prefs_);
        GameData::Init();
        MapManager::InitStatics();
        // A fixed seed makes the matches play out alike from run to run, so a fault found on a
        // screen can be found again.
        engine::Random::InitState(3);
        sdl::WindowSettings settings;
        settings.width = size.x;
        settings.height = size.y;
        settings.software = true;
        // The frames are driven by the test, and an offscreen window may never count as active; a
        // pause on that ground would stop the game under it.
        settings.pauseWhenInactive = false;
        std::string error;
        window_ = sdl::SdlPlatform::Create(settings, error);
        // A constructor cannot return failure, so it records the error and leaves quiet_ and
        // engine_ empty. Callers must assert ok() before Load, Frames or Check, which dereference
        // them without looking.
        if (!window_) {
            ADD_FAILURE() << error;
            return;
        }
        // Built from the inside out: the quiet platform points at the window, and the engine is
        // handed the quiet platform. The destructor resets them in the opposite order.
        quiet_.emplace(*window_);
        engine_.emplace(*quiet_);
        scenes::RegisterWelcomeScene();
        scenes::PlaySceneOptions options;
        options.autopilot = autopilot;
        scenes::RegisterPlayScene(options);
    }
    // Also runs after a failed construction, when resetting the empty members does nothing. The
    // replay state and the callbacks go first because they are global and would otherwise reach
    // the next test's screens.
    ~ScreenFixture() {
        replay::StopWatching();
        replay::playback::Reset();
        scenes::SetReplaySource(nullptr, nullptr);
        scenes::SetReplaySharing(nullptr, nullptr);
        // The scene is unloaded while the engine, the window and the preferences still exist, so
        // that its objects can use them as they are destroyed.
        engine::SceneManager::UnloadActive();
        engine::SceneManager::ClearRegistry();
        engine_.reset();
        quiet_.reset();
        window_.reset();
        // prefs_ is destroyed after this body ends; the global pointer must not be left aimed at
        // it.
        engine::PrefsStore::SetCurrent(nullptr);
        // The overload taking an error code does not throw on a file it cannot remove, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
        engine::Log::SetEcho(true);
    }

    bool ok() const { return window_ != nullptr; }
    // Every frame advances the game by the same fixed step, whatever the machine's speed, so a
    // count of frames is a length of game time: the 1500 frames used below for 25 s make it 60 a
    // second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->Frame(engine::Time::kDefaultStep);
    }
    // Loads at once instead of waiting for a frame, then runs two frames, so callers that look up
    // objects or singletons next find a scene that has already been updated.
    void Load(const char* scene) {
        engine::SceneManager::LoadSceneNow(scene);
        Frames(2);
    }
    // Looks at the active scene as it stands after the last frame. With no sizes given, the
    // minimum sizes for phones are not asked for, as the last test on small buttons shows.
    std::vector<std::string> Check(std::optional<ScreenCheck::Sizes> sizes = std::nullopt) {
        return ScreenCheck::Run(*window_, *engine::SceneManager::GetActiveScene(), sizes);
    }
    sdl::SdlPlatform& window() { return *window_; }

private:
    std::filesystem::path data_;
    engine::MemoryPrefsStore prefs_;
    std::unique_ptr<sdl::SdlPlatform> window_;
    std::optional<QuietPlatform> quiet_;
    std::optional<engine::Engine> engine_;
};

// Long names everywhere a name is shown: the player's, and every computer player's; or, for the
// README's pictures, names a person would give.
void UseNames(bool longNames) {
    // The short branch sets the player's name only and leaves the computer players' names as the
    // game has them.
    if (!longNames) {
        GameData::SetPlaterName("小明");
        return;
    }
    GameData::SetPlaterName(LongName("玩家"));
    std::vector<std::string> names;
    names.reserve(5);
    for (int i = 0; i < 5; ++i)
        names.push_back(LongName("Rival" + std::to_string(i)));
    GameData::playNames = names;
}

// The scene is loaded before the names are set, so what it shows at first is the old name;
// InitNameAndHead then brings the new one onto the screen.
void Welcome(ScreenFixture& s, bool longNames) {
    s.Load(scenes::kWelcomeSceneName);
    UseNames(longNames);
    WelcomeUIManager::instance->InitNameAndHead();
    s.Frames(2);
}

void Shop(ScreenFixture& s, bool longNames) {
    Welcome(s, longNames);
    WelcomeUIManager::instance->ShowSkinPanel();
    // Gives the panel a frame to come up before its tiles are touched. The eighth tile is taken
    // with at(), so a shop with fewer tiles fails loudly instead of reading past the end.
    s.Frames(1);
    // A locked tile touched: its price is on the buy button too.
    SkinPanelManager::instance->tiles().at(7)->OnPointerDown(engine::PointerEventData{});
    s.Frames(30);
}

// Goes by way of the welcome screen, as a player would, and sets the names and the mode between
// the two loads, so that the play scene is built with both already in place.
void StartMatch(ScreenFixture& s, GameMode mode, bool longNames) {
    s.Load(scenes::kWelcomeSceneName);
    UseNames(longNames);
    GameData::gameMode = mode;
    s.Load(scenes::kPlaySceneName);
}

void Countdown(ScreenFixture& s, bool longNames) {
    StartMatch(s, GameMode::battle, longNames);
    s.Frames(70);  // "3", pulsing
}

void Match(ScreenFixture& s, GameMode mode, bool longNames) {
    StartMatch(s, mode, longNames);
    // The ten seconds that follow must not kill the player, or the results would cover the match;
    // health of a billion outlasts them. The original health is raised with it so the two stay
    // equal.
    if (Body* me = MapManager::myBody()) me->bodyCurrentHealth = me->bodyOriginalHealth = 1e9f;
    s.Frames(600);
    // A computer player's death is announced.
    const std::vector<Body*>& bodies = MapManager::instance->gameBodyList;
    // The hint is shown directly rather than by waiting for a death, whose moment would depend on
    // the fight. Everyday pictures name the last body in the list; with long names, or when fewer
    // than two bodies exist, a 200-character name stands in.
    UIManager::instance->ShowHintPanel(Texts::Formatted(
        TextId::killHint,
        {{Slot::name,
          longNames || bodies.size() < 2 ? LongName("Rival") : bodies.back()->playerName}}));
    s.Frames(20);
}

// The match ended by the clock (the player alive: reward labels and coins show) or by the
// player's death; with the feedback question over the panel or without it.
void Results(ScreenFixture& s, bool byClock, bool asked, bool longNames) {
    StartMatch(s, GameMode::battle, longNames);
    if (byClock) {
        // The clock runs out on a living player: reward labels and coins show.
        MapManager::instance->course.SetTimeLeft(12.0f);
    } else if (Body* me = MapManager::myBody()) {
        // Five seconds of play first, so the match has something to show. The damage is far beyond
        // a body's ordinary health, so one call is enough.
        s.Frames(300);
        me->ChangeHealth(-2e9f);
    }
    // Stops at the first frame on which the match is over and gives up after 1200, which is 20 s:
    // enough for the 12 s left on the clock, and a bound that keeps a match that never ends from
    // hanging the test.
    for (int i = 0; i < 1200 && !MapManager::instance->course.over(); ++i)
        s.Frames(1);
    // A fatal assertion in a helper returns from the helper only. The calling test carries on with
    // its check, so its later messages may just follow from this one.
    ASSERT_TRUE(MapManager::instance->course.over());
    s.Frames(90);  // the panel's entrance is over
    engine::OverlayDialog& dialog = s.window().dialog();
    // The game may have put the question up by itself; a second one is added only when none is
    // open, so that exactly the wanted state is checked.
    if (asked && dialog.openQuestions() == 0)
        dialog.ShowSelectDialog("", Texts::Get(TextId::feedbackQuestion),
                                Texts::Get(TextId::dialogYes), Texts::Get(TextId::dialogNo),
                                nullptr);
    // Answers no until nothing is open, since more than one question can be waiting.
    while (!asked && dialog.openQuestions() > 0)
        dialog.Respond(false);
    s.Frames(2);
}

// Escape in the middle of a match: the menu over the frozen match.
void Paused(ScreenFixture& s, bool longNames) {
    Match(s, GameMode::battle, longNames);
    // The menu is found by its object's name, so renaming that object in the play scene breaks
    // this screen and SettingsPaused, which starts from it.
    engine::GameObject* canvas = engine::SceneManager::GetActiveScene()->Find("PauseCanvas");
    ASSERT_TRUE(canvas);
    canvas->GetComponent<PauseMenu>()->Pause();
    s.Frames(2);
}

// The settings over the welcome screen, and over the pause menu.
void Settings(ScreenFixture& s, bool longNames) {
    Welcome(s, longNames);
    SettingsPanel::Of(*engine::SceneManager::GetActiveScene())->Open();
    s.Frames(2);
}

void SettingsPaused(ScreenFixture& s, bool longNames) {
    Paused(s, longNames);
    SettingsPanel::Of(*engine::SceneManager::GetActiveScene())->Open();
    s.Frames(2);
}

// A battle played a while, then watched from its start: its controls over the match, at 2x.
void Watching(ScreenFixture& s, bool longNames) {
    StartMatch(s, GameMode::battle, longNames);
    s.Frames(400);
    // The recording is taken while the battle's scene is still up, and handed to Watch before the
    // play scene is loaded again, so that this second load opens as a replay rather than a new
    // match.
    replay::Replay recorded = replay::Recorded();
    s.Load(scenes::kWelcomeSceneName);
    replay::Watch(std::move(recorded));
    s.Load(scenes::kPlaySceneName);
    replay::playback::SetSpeed(2);
    s.Frames(200);
}

// The same, paused, with a seek's progress over it.
void ReplaySeeking(ScreenFixture& s, bool longNames) {
    Watching(s, longNames);
    // Paused first, so the two frames at the end do not play the replay on while the seek's
    // progress is on show.
    replay::playback::SetPaused(true);
    replay::playback::SeekTo(390);
    replay::playback::CountSeekDisplayFrame();
    s.Frames(2);
}

// The welcome screen's list of kept replays, open: a full one with a refused file's reason and
// the web's buttons, or an empty one.
std::vector<scenes::ReplayEntry> FullList() {
    // Twenty rows whose values all vary: the second falls by 3600 a row and the last grows from
    // 1000 to 19563. The arithmetic is unsigned, but the largest amount taken away is 3600 * 19 =
    // 68400, so it cannot wrap.
    std::vector<scenes::ReplayEntry> list;
    for (std::uint32_t i = 0; i < 20; ++i)
        list.push_back({"replay-" + std::to_string(i) + ".swrp", 1767000000 - 3600 * i,
                        static_cast<std::uint8_t>(i % 2), i % 7, 1000 + 977 * i});
    return list;
}

// The source, the sharing buttons and the notice are set before Welcome loads the scene, so the
// list is built with them there. They are global, and the fixture's destructor takes the source
// and sharing callbacks away again.
void ReplayList(ScreenFixture& s, bool longNames, bool full) {
    if (full) {
        scenes::SetReplaySource(&FullList, nullptr);
        // The web's two buttons beside the close one.
        scenes::SetReplaySharing([] {}, [] {});
        scenes::ShowReplayNotice(Texts::Formatted(
            TextId::replayRefused,
            {{Slot::reason, longNames ? LongName("a replay of version ") : "version 0.9"}}));
    } else {
        scenes::SetReplaySource([] { return std::vector<scenes::ReplayEntry>{}; }, nullptr);
    }
    Welcome(s, longNames);
    // The panel starts hidden, so the search is told to look at inactive objects too; the list is
    // then opened by switching it on rather than by pressing its button.
    engine::GameObject* list = engine::SceneManager::GetActiveScene()->Find("ReplaysPanel", true);
    ASSERT_TRUE(list);
    list->SetActive(true);
    s.Frames(2);
}

struct Screen {
    // Used in test names and in picture files. GoogleTest accepts only letters, digits and
    // underscores in test names, so keep to those, and keep names unique.
    const char* name;
    // Brings a fresh fixture to this screen and leaves it there, ready for the check. The flag
    // picks the longest names or everyday ones.
    std::function<void(ScreenFixture&, bool longNames)> show;
};

// Every screen of the game; a new one is one more row.
const Screen kScreens[] = {
    {"Welcome", Welcome},
    {"Shop", Shop},
    {"Countdown", Countdown},
    {"MatchRelaxing", [](ScreenFixture& s, bool n) { Match(s, GameMode::relaxing, n); }},
    {"MatchBattle", [](ScreenFixture& s, bool n) { Match(s, GameMode::battle, n); }},
    {"Results", [](ScreenFixture& s, bool n) { Results(s, false, false, n); }},
    {"ResultsAsked", [](ScreenFixture& s, bool n) { Results(s, true, true, n); }},
    {"ResultsByClock", [](ScreenFixture& s, bool n) { Results(s, true, false, n); }},
    {"Paused", Paused},
    {"Settings", Settings},
    {"SettingsPaused", SettingsPaused},
    {"Replay", Watching},
    {"ReplaySeeking", ReplaySeeking},
    {"ReplayList", [](ScreenFixture& s, bool n) { ReplayList(s, n, true); }},
    {"ReplayListEmpty", [](ScreenFixture& s, bool n) { ReplayList(s, n, false); }},
};

// 16:9, 20:9 and 4:3, and the desktop windows the faults were first seen in.
const glm::ivec2 kSizes[] = {{1280, 720}, {1600, 720}, {960, 720}, {800, 600}, {1920, 1080}};

// Chinese, and English with its longer words.
const Language kLanguages[] = {Language::zh, Language::en};

// The parameters are indices into kScreens, kSizes and kLanguages, which makes 15 * 5 * 2 = 150
// cases. The chosen language is global, so it is put back after each one, even when an assertion
// ended the test early.
class EveryScreen : public ::testing::TestWithParam<std::tuple<int, int, int>> {
protected:
    void TearDown() override { Texts::Reset(); }
};

TEST_P(EveryScreen, IsReadableAndPressable) {
    ASSERT_TRUE(System().ok()) << System().error();
    const Screen& screen = kScreens[std::get<0>(GetParam())];
    const glm::ivec2 size = kSizes[std::get<1>(GetParam())];
    const Language language = kLanguages[std::get<2>(GetParam())];
    ScreenFixture fixture(size);
    ASSERT_TRUE(fixture.ok());
    // After the fixture has reset the game and before the screen is built, because labels take
    // their words as they are made.
    Texts::SetLanguage(language);
    screen.show(fixture, true);
    // Faults are reported one by one without stopping, so a single run lists everything wrong with
    // a screen and still saves its picture below.
    const std::vector<std::string> faults = fixture.Check();
    for (const std::string& fault : faults)
        ADD_FAILURE() << screen.name << " at " << size.x << "x" << size.y << " in "
                      << Texts::Code(language) << ": " << fault;
    // SWARM_SCREENSHOTS=DIR keeps each checked frame as a picture (the README's come from here).
    if (const char* dir = std::getenv("SWARM_SCREENSHOTS")) {
        // For example Shop-1280x720.png in Chinese and Shop-1280x720-en.png in English. The folder
        // must already exist, as nothing here creates it.
        const std::filesystem::path file =
            std::filesystem::path(dir) /
            (std::string(screen.name) + "-" + std::to_string(size.x) + "x" +
             std::to_string(size.y) + (language == Language::zh ? "" : "-en") + ".png");
        std::string error;
        EXPECT_TRUE(fixture.window().SavePng(file, error)) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EveryScreen,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kScreens))),
                       ::testing::Range(0, static_cast<int>(std::size(kSizes))),
                       ::testing::Range(0, static_cast<int>(std::size(kLanguages)))),
    [](const ::testing::TestParamInfo<std::tuple<int, int, int>>& p) {
        // Gives names such as Shop_1280x720_en. The language is joined by an underscore, not the
        // hyphen of the file names, because a hyphen is not allowed in a test name.
        const glm::ivec2 size = kSizes[std::get<1>(p.param)];
        const Language language = kLanguages[std::get<2>(p.param)];
        return std::string(kScreens[std::get<0>(p.param)].name) + "_" + std::to_string(size.x) +
               "x" + std::to_string(size.y) + (language == Language::zh ? "" : "_en");
    });

// A phone 844 x 390 CSS pixels at a device pixel ratio of 3, in both hands' layouts: besides the
// check above, every text a player reads is at least 12 CSS pixels and every button at least 48,
// with room between them.
class PhoneScreen : public ::testing::TestWithParam<std::tuple<int, bool, int>> {
protected:
    void TearDown() override { Texts::Reset(); }
};

TEST_P(PhoneScreen, HasTextsAndTargetsForThumbs) {
    ASSERT_TRUE(System().ok()) << System().error();
    const Screen& screen = kScreens[std::get<0>(GetParam())];
    const bool leftHanded = std::get<1>(GetParam());
    const Language language = kLanguages[std::get<2>(GetParam())];
    // The phone's 844 x 390 CSS pixels times 3.
    ScreenFixture fixture({2532, 1170});
    ASSERT_TRUE(fixture.ok());
    Texts::SetLanguage(language);
    // Written after the fixture has put its own store in place, or it would go elsewhere, and
    // before the screen is built, so that the layout finds it. Both hands are written out, so
    // neither case leans on the default.
    engine::PrefsStore::Current().SetInt(HandLayout::kKeyLeftHanded, leftHanded ? 1 : 0);
    screen.show(fixture, true);
    // Not every screen has a hand layout; those without one skip this and go straight to the
    // check.
    if (const HandLayout* layout = HandLayout::Of(*engine::SceneManager::GetActiveScene())) {
        EXPECT_EQ(layout->mirrored(), leftHanded);
    }
    ScreenCheck::Sizes phone;
    // At 3 pixels to a CSS pixel, the 12 wanted for text become 36 on this window, and the 48
    // wanted for a button become 144.
    phone.pixelsPerCss = 3.0f;
    for (const std::string& fault : fixture.Check(phone))
        ADD_FAILURE() << screen.name << (leftHanded ? " left-handed" : "") << " in "
                      << Texts::Code(language) << ": " << fault;
    if (const char* dir = std::getenv("SWARM_SCREENSHOTS")) {
        std::string error;
        EXPECT_TRUE(fixture.window().SavePng(
            std::filesystem::path(dir) /
                (std::string(screen.name) + "-phone" + (leftHanded ? "-left" : "") +
                 (language == Language::zh ? "" : "-en") + ".png"),
            error))
            << error;
    }
}

// 15 screens, two hands and two languages make 60 cases, named like Shop_left_en.
INSTANTIATE_TEST_SUITE_P(
    Phone, PhoneScreen,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kScreens))),
                       ::testing::Bool(),
                       ::testing::Range(0, static_cast<int>(std::size(kLanguages)))),
    [](const ::testing::TestParamInfo<std::tuple<int, bool, int>>& p) {
        return std::string(kScreens[std::get<0>(p.param)].name) +
               (std::get<1>(p.param) ? "_left" : "") +
               (kLanguages[std::get<2>(p.param)] == Language::zh ? "" : "_en");
    });

// A battle played by the autopilot for 25 s, watched to its 21st second with 2x chosen: the
// README's picture of a replay, a match going on under its controls.
void WatchingLater(ScreenFixture& s, bool longNames) {
    StartMatch(s, GameMode::battle, longNames);
    // 1500 frames are recorded and 1300 watched, about 21.7 s of the 25, so the picture is taken
    // before the replay runs out. Lengthening the second count past the first would show its end
    // instead.
    s.Frames(1500);
    replay::Replay recorded = replay::Recorded();
    s.Load(scenes::kWelcomeSceneName);
    replay::Watch(std::move(recorded));
    s.Load(scenes::kPlaySceneName);
    replay::playback::SetSpeed(2);
    s.Frames(1300);
}

// The README's pictures, with everyday names, when SWARM_README_SHOTS names a folder: each
// screen at 1280 x 720 (screenshot-NAME.png) and at 800 x 600 (screenshot-NAME-800x600.png), in
// Chinese and in English (the same names ending in -en).
TEST(ReadmeScreens, AreWrittenWhenAsked) {
    const char* dir = std::getenv("SWARM_README_SHOTS");
    if (!dir) GTEST_SKIP() << "SWARM_README_SHOTS is not set";
    ASSERT_TRUE(System().ok()) << System().error();
    // Screens are picked by their position in kScreens: 7 is ResultsByClock, 8 Paused and 9
    // Settings. A row inserted before one of these shifts the pictures without any error, so add
    // new rows at the end.
    const std::pair<const char*, std::function<void(ScreenFixture&, bool)>> shots[] = {
        {"welcome", kScreens[0].show}, {"shop", kScreens[1].show},  {"match", kScreens[4].show},
        {"results", kScreens[7].show}, {"pause", kScreens[8].show}, {"settings", kScreens[9].show},
        {"replay", WatchingLater}};
    for (const auto& [name, show] : shots) {
        for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(800, 600)}) {
            for (Language language : kLanguages) {
                // Made anew for each picture and destroyed at the end of the pass, before the next
                // one is built, so no picture carries over the state of the one before.
                ScreenFixture fixture(size, true);
                ASSERT_TRUE(fixture.ok());
                Texts::SetLanguage(language);
                show(fixture, false);
                // The pictures go through the same check as the tests, here with everyday names; a
                // fault fails the test but the picture is still written.
                for (const std::string& fault : fixture.Check())
                    ADD_FAILURE() << name << " in " << Texts::Code(language) << ": " << fault;
                const std::string suffix = std::string(size.x == 1280 ? "" : "-800x600") +
                                           (language == Language::zh ? "" : "-en");
                std::string error;
                EXPECT_TRUE(fixture.window().SavePng(
                    std::filesystem::path(dir) /
                        ("screenshot-" + std::string(name) + suffix + ".png"),
                    error))
                    << error;
            }
        }
    }
    // A plain TEST has no TearDown of its own, so the language is put back here.
    Texts::Reset();
}

// The faults once seen on the game's screens, built small, each of which the check must report.
class ScreenCheckFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(System().ok()) << System().error();
        fixture.emplace(glm::ivec2(960, 540));
        ASSERT_TRUE(fixture->ok());
        // Registered once and built many times: the scene's builder calls whatever the build
        // member holds at that moment. Faults changes the member and loads the scene again, so one
        // window serves all cases of a test.
        engine::SceneManager::Register("Fixture", [this](engine::Scene& scene) {
            scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
            GameObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            canvas_ = &canvas;
            build(scene, canvas);
        });
    }
    // Destroying the fixture unloads the scene and clears the registry, which holds a function
    // with a pointer to this object; that must happen before the object itself goes.
    void TearDown() override { fixture.reset(); }

    // The builder has to be stored before Load, which runs it. Loading replaces the last case's
    // scene, so its faults cannot show up in this one's list.
    std::vector<std::string> Faults(std::function<void(engine::Scene&, GameObject&)> b,
                                    std::optional<ScreenCheck::Sizes> sizes = std::nullopt) {
        build = std::move(b);
        fixture->Load("Fixture");
        return fixture->Check(sizes);
    }

    // Positions are offsets from the parent's middle. On the 960 x 540 canvas the visible range is
    // thus -480 to 480 across and -270 to 270 up and down, which the cases below rely on.
    static GameObject& Box(engine::Scene& scene, GameObject& parent, const char* name,
                           glm::vec2 size, glm::vec2 position) {
        GameObject& o = scene.CreateObject(name, &parent.transform());
        auto& rect = engine::RectTransform::Of(o);
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(position);
        return o;
    }
    static engine::Image& Panel(GameObject& o, glm::vec4 colour) {
        auto& image = o.AddComponent<engine::Image>();
        image.sprite = "UI/Panel";
        image.color = colour;
        return image;
    }
    static engine::Text& Label(GameObject& o, const std::string& text, int size, glm::vec4 colour) {
        auto& t = o.AddComponent<engine::Text>();
        t.text = text;
        t.fontSize = size;
        t.color = colour;
        // A label takes no touches, so that one lying on a button does not count as covering it.
        t.raycastTarget = false;
        return t;
    }

    // A creature of the world at the screen's centre with its name under it, seen by the camera.
    static engine::TextMesh& WorldName(engine::Scene& scene, const std::string& name,
                                       float maxWidth, glm::vec4 creature) {
        GameObject& camera = scene.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        // 540 / 27 makes the view 20 units tall and about 35.6 wide, so the 6 x 3 creature below
        // covers 162 x 81 pixels.
        camera.AddComponent<engine::Camera>();  // 27 pixels a unit at 960 x 540
        auto& body = scene.CreateObject("Body").AddComponent<engine::SpriteRenderer>();
        body.size = {6.0f, 3.0f};
        body.color = creature;
        GameObject& label = scene.CreateObject("NameText", &body.transform());
        auto& text = label.AddComponent<engine::TextMesh>();
        text.text = name;
        text.characterSize = 1.0f;
        // In world units, with 0 for no limit. The 5 units used by the passing case are 135
        // pixels, which stays within the creature's 162.
        text.maxWidth = maxWidth;
        return text;
    }

    static constexpr glm::vec4 kWhite{1, 1, 1, 1};
    static constexpr glm::vec4 kInk{0.1f, 0.1f, 0.15f, 1};
    static constexpr glm::vec4 kDark{0.1f, 0.12f, 0.16f, 1};
    std::optional<ScreenFixture> fixture;
    std::function<void(engine::Scene&, GameObject&)> build;
    GameObject* canvas_ = nullptr;
};

// Looks for a part of a message, so a case names only the kind of fault and not the objects or
// numbers that the message also carries.
bool Says(const std::vector<std::string>& faults, const std::string& what) {
    for (const std::string& f : faults) {
        if (f.find(what) != std::string::npos) return true;
    }
    return false;
}

// A small screen built to show one fault, or its repair.
struct FaultCase {
    const char* fault;
    const char* expected;  // "" for the repaired screen
    std::function<void(engine::Scene&, GameObject&)> build;
};

// The check names the case's fault, or finds nothing on its repair.
void ExpectVerdict(const FaultCase& c, const std::vector<std::string>& faults) {
    // All messages are gathered first, so a failure shows what the check did say and not only that
    // the expected words were absent.
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    // An empty string's first character is the terminator, which is false. A faulty screen may
    // bring other faults beside the expected one, but a repaired screen must bring none at all.
    if (*c.expected) {
        EXPECT_TRUE(Says(faults, c.expected))
            << c.fault << ": expected \"" << c.expected << "\", got:" << all;
    } else {
        EXPECT_TRUE(faults.empty()) << c.fault << ":" << all;
    }
}

TEST_F(ScreenCheckFaults, ReportsEachFaultAndPassesItsRepair) {
    // A skill button with its recharge shade, the shade as wide as asked, under its label.
    const auto shadedSkill = [](float shadeWidth) {
        // The width is captured by value because the returned function runs after this call has
        // ended. At 84 the shade matches the button's face exactly; at 90 it hangs over by 3
        // pixels on each side.
        return [shadeWidth](engine::Scene& s, GameObject& c) {
            GameObject& button = Box(s, c, "Skill", {84, 84}, {0, -150});
            Panel(button, {0.4f, 0.85f, 0.7f, 1});
            button.AddComponent<engine::Button>();
            Panel(Box(s, button, "Recharge", {shadeWidth, 84}, {0, 0}), {0, 0, 0, 0.55f});
            Label(Box(s, button, "Label", {84, 24}, {0, -30}), "Grow", 18, kWhite);
        };
    };
    const FaultCase cases[] = {
        {"the kill hint: white on a white box", "hard to read",
         [](engine::Scene& s, GameObject& c) {
             GameObject& hint = Box(s, c, "Hint", {420, 56}, {0, 180});
             Panel(hint, kWhite);
             Label(Box(s, hint, "HintText", {400, 48}, {0, 0}), "Rival被击杀了", 28, kWhite);
         }},
        {"the kill hint, repaired: white on a dark box", "",
         [](engine::Scene& s, GameObject& c) {
             GameObject& hint = Box(s, c, "Hint", {420, 56}, {0, 180});
             Panel(hint, {0.1f, 0.1f, 0.15f, 1});
             Label(Box(s, hint, "HintText", {400, 48}, {0, 0}), "Rival被击杀了", 28, kWhite);
         }},
        {"a mode button's icon over its label's first character", "text runs over",
         [](engine::Scene& s, GameObject& c) {
             GameObject& button = Box(s, c, "Mode", {256, 96}, {0, -150});
             Panel(button, {0.4f, 0.85f, 0.7f, 1});
             button.AddComponent<engine::Button>();
             // The icon spans -120 to -50 across the button. Four characters of size 32 are about
             // 128 wide, so a centred label begins near -64, under the icon's right edge.
             Panel(Box(s, button, "Icon", {70, 70}, {-85, 0}), kWhite);
             Label(Box(s, button, "Label", {256, 96}, {0, 0}), "休闲模式", 32, kInk);
         }},
        {"a skill button's recharge shade over its whole face, under its label", "",
         shadedSkill(84.0f)},
        {"a shade a little wider than its button, under the label", "text runs over",
         shadedSkill(90.0f)},
        {"a long name wrapped and clipped by its field", "leaves its box",
         [](engine::Scene& s, GameObject& c) {
             GameObject& field = Box(s, c, "NameInput", {320, 56}, {0, 0});
             Panel(field, kWhite);
             // Two lines at size 30 need some 60 pixels of height, and the box has 48.
             Label(Box(s, field, "Text", {300, 48}, {0, 0}), "a very long player name indeed", 30,
                   kInk);
         }},
        {"the same name fitted to its field", "",
         [](engine::Scene& s, GameObject& c) {
             GameObject& field = Box(s, c, "NameInput", {320, 56}, {0, 0});
             Panel(field, kWhite);
             Label(Box(s, field, "Text", {300, 48}, {0, 0}), LongName("a very long player name"),
                   30, kInk)
                 .fit = engine::TextFit::ShrinkLine;
         }},
        {"\"你被击败了！\" wrapped onto two lines in its row", "leaves its box",
         [](engine::Scene& s, GameObject& c) {
             GameObject& row = Box(s, c, "Row", {560, 50}, {0, 0});
             Panel(row, kWhite);
             // Six full-width characters at 24 are about 144 pixels wide, more than the 110 of the
             // box, so the text wraps; two lines then need about 48 pixels where there are 44.
             Label(Box(s, row, "Score", {110, 44}, {60, 0}), "你被击败了！", 24, kInk);
         }},
        {"ranking rows with no panel, \"10:\" over \"9:\"", "texts overlap",
         [](engine::Scene& s, GameObject& c) {
             // The rows are 26 tall but their centres lie only 14 apart, so the boxes share 12
             // pixels. There is no panel between them: the two texts themselves meet.
             Label(Box(s, c, "Row9", {220, 26}, {300, 0}), "9: Rival 3", 20, kWhite);
             Label(Box(s, c, "Row10", {220, 26}, {300, -14}), "10: Rival 2", 20, kWhite);
         }},
        {"a shop price white on a white tile", "hard to read",
         [](engine::Scene& s, GameObject& c) {
             GameObject& tile = Box(s, c, "Tile", {150, 190}, {0, 0});
             Panel(tile, kWhite);
             Label(Box(s, tile, "Price", {120, 30}, {0, -70}), "1200", 24, kWhite);
         }},
        {"the results' return button where a skill button was: its centre covered",
         "button covered",
         [](engine::Scene& s, GameObject& c) {
             GameObject& back = Box(s, c, "ReturnButton", {220, 64}, {300, -200});
             Panel(back, kWhite);
             back.AddComponent<engine::Button>();
             // A sibling made later is drawn on top. It shares the return button's centre but is
             // narrower, 84 against 220, so the button's ends stay visible while the middle, where
             // a player presses, is covered.
             Panel(Box(s, c, "SkillButton", {84, 84}, {300, -200}), {0.3f, 0.5f, 0.9f, 1});
         }},
        {"a button partly off the screen", "button off the screen",
         [](engine::Scene& s, GameObject& c) {
             // The right edge is at 420 + 110 = 530, 50 pixels past the screen's 480.
             GameObject& button = Box(s, c, "Button", {220, 64}, {420, 0});
             Panel(button, kWhite);
             button.AddComponent<engine::Button>();
         }},
        {"a text past the screen's edge", "leaves the screen",
         [](engine::Scene& s, GameObject& c) {
             // The box runs from 255 to 305 and the screen ends at 270, so the text crosses the
             // edge instead of lying wholly outside.
             Label(Box(s, c, "Clock", {200, 50}, {0, 280}), "02:00", 40, kWhite);
         }},
        {"a translucent white count on a grey box: 7:1 opaque, about 2:1 as seen", "hard to read",
         [](engine::Scene& s, GameObject& c) {
             GameObject& box = Box(s, c, "Count", {200, 60}, {0, 0});
             Panel(box, {0.35f, 0.35f, 0.35f, 1});
             // At an alpha of 0.3 the white mixes with the box to 0.3 + 0.7 * 0.35 = 0.545, a mid
             // grey. The check must therefore judge the blended colour, not the colour set on the
             // text.
             Label(Box(s, box, "Text", {180, 50}, {0, 0}), "128", 36, {1, 1, 1, 0.3f});
         }},
        {"the same count opaque", "",
         [](engine::Scene& s, GameObject& c) {
             GameObject& box = Box(s, c, "Count", {200, 60}, {0, 0});
             Panel(box, {0.35f, 0.35f, 0.35f, 1});
             Label(Box(s, box, "Text", {180, 50}, {0, 0}), "128", 36, kWhite);
         }},
        {"a long name over a creature with no width limit", "world text leaves the screen",
         [](engine::Scene& s, GameObject&) { WorldName(s, LongName("Rival"), 0.0f, kDark); }},
        {"the same name fitted to five units", "",
         [](engine::Scene& s, GameObject&) { WorldName(s, LongName("Rival"), 5.0f, kDark); }},
        {"a white name over a white creature", "world text hard to read",
         [](engine::Scene& s, GameObject&) { WorldName(s, "Rival", 5.0f, kWhite); }},
    };
    for (const FaultCase& c : cases)
        ExpectVerdict(c, Faults(c.build));
}

// At one pixel a CSS pixel (the fixture's 960 x 540 canvas is one unit a pixel).
TEST_F(ScreenCheckFaults, ReportsWhatIsTooSmallForAPhone) {
    // Passed by value into the cases that use it, as their functions are stored and called later
    // by the scene's builder.
    const auto button = [](engine::Scene& s, GameObject& c, glm::vec2 size, glm::vec2 at) {
        GameObject& b = Box(s, c, "Button", size, at);
        Panel(b, kWhite);
        b.AddComponent<engine::Button>();
    };
    const FaultCase cases[] = {
        {"a name field's text at 10 pixels", "text too small",
         [](engine::Scene& s, GameObject& c) {
             GameObject& field = Box(s, c, "NameInput", {320, 56}, {0, 0});
             Panel(field, kWhite);
             Label(Box(s, field, "Text", {300, 48}, {0, 0}), "Rival", 10, kInk);
         }},
        {"a long name shrunk below 12 pixels to fit", "text too small",
         [](engine::Scene& s, GameObject& c) {
             GameObject& field = Box(s, c, "NameInput", {320, 56}, {0, 0});
             Panel(field, kWhite);
             // The size asked for, 14, would pass. Shrinking 200 characters into 300 pixels leaves
             // about 1.5 pixels each, so the check has to measure the size as drawn and not the
             // one set.
             Label(Box(s, field, "Text", {300, 48}, {0, 0}), LongName("a long name"), 14, kInk)
                 .fit = engine::TextFit::ShrinkLine;
         }},
        {"the same field's text at 14 pixels", "",
         [](engine::Scene& s, GameObject& c) {
             GameObject& field = Box(s, c, "NameInput", {320, 56}, {0, 0});
             Panel(field, kWhite);
             Label(Box(s, field, "Text", {300, 48}, {0, 0}), "Rival", 14, kInk);
         }},
        {"a name over a creature a third of a unit tall", "text too small",
         [](engine::Scene& s, GameObject&) {
             // 0.35 of a unit at 27 pixels a unit is about 9.5 pixels, under the 12 wanted.
             WorldName(s, "Rival", 5.0f, kDark).characterSize = 0.35f;
         }},
        {"a button 44 pixels tall", "button too small",
         [button](engine::Scene& s, GameObject& c) {
             // Wide enough at 220 but 4 pixels short of 48 in height: one side that is too small
             // is enough.
             button(s, c, {220, 44}, {0, 0});
         }},
        {"two skill buttons 8 pixels apart", "buttons too close",
         [button](engine::Scene& s, GameObject& c) {
             // Centres 92 apart less the 84 of width leave a gap of 8; the passing pair below has
             // centres 100 apart and a gap of 16. The smallest gap allowed thus lies above 8 and
             // no higher than 16.
             button(s, c, {84, 84}, {-46, 0});
             button(s, c, {84, 84}, {46, 0});
         }},
        {"the same buttons 16 pixels apart", "",
         [button](engine::Scene& s, GameObject& c) {
             button(s, c, {84, 84}, {-50, 0});
             button(s, c, {84, 84}, {50, 0});
         }},
    };
    ScreenCheck::Sizes phone;
    phone.pixelsPerCss = 1.0f;
    for (const FaultCase& c : cases)
        ExpectVerdict(c, Faults(c.build, phone));
    // Without the phone's sizes the same small button passes: the desktop's check is as it was.
    EXPECT_FALSE(Says(Faults([button](engine::Scene& s, GameObject& c) {
                          button(s, c, {220, 44}, {0, 0});
                      }),
                      "too small"));
}

// The formula is (lighter + 0.05) / (darker + 0.05) on relative luminance, so the range runs from
// 1.05 / 0.05 = 21 down to 1 for equal colours. The unequal pairs give the darker colour first, so
// the function must itself put the lighter one on top.
TEST(ScreenCheckContrast, FollowsTheWcagFormula) {
    EXPECT_NEAR(ScreenCheck::Contrast({0, 0, 0}, {1, 1, 1}), 21.0f, 1e-3f);
    EXPECT_NEAR(ScreenCheck::Contrast({1, 1, 1}, {1, 1, 1}), 1.0f, 1e-6f);
    // #777777 on white is the classic just-failing grey, 4.48:1.
    EXPECT_NEAR(ScreenCheck::Contrast(glm::vec3(0x77 / 255.0f), {1, 1, 1}), 4.48f, 0.01f);
}

}  // namespace

}  // namespace sdltest

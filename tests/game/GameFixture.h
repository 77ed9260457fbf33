#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SoundRecorder.h"
#include "engine/platform/SoundService.h"
#include "engine/render/Drawing.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/analytics/AnalyticsOutbox.h"
#include "src/analytics/GameAnalyticsManager.h"
#include "src/analytics/UmengAnalyticsManager.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/input/JoystickMove.h"
#include "src/match/Body.h"
#include "src/match/BodyAIManager.h"
#include "src/match/Item.h"
#include "src/match/MapManager.h"
#include "src/match/MatchInvariants.h"
#include "src/scenes/GameResets.h"
#include "src/scenes/PlayScene.h"
#include "src/scenes/WelcomeScene.h"
#include "src/sound/GameSound.h"

namespace gametest {

// The real "Play" scene on the headless platform, from a clean class-wide state.
class PlayFixture : public ::testing::Test {
protected:
    PlayFixture() : engine(platform) {}

    void SetUp() override {
        GameResets::ResetAll(1);
        // Built as a window builds it, looks and effects too; a test of the headless match
        // turns this off before it plays.
        engine::Drawing::SetOn(true);
        engine::Log::SetEcho(false);
        engine::PrefsStore::SetCurrent(&prefs);
        scenes::RegisterWelcomeScene();
        scenes::RegisterPlayScene();
        // Analytics and files go to a folder of the test's own, never the user's.
        dataDir = std::filesystem::temp_directory_path() /
                  ("swarm-game-tests-" + std::to_string(::getpid()));
        engine::Files::SetDataPath(dataDir);
    }
    void TearDown() override {
        engine::SceneManager::ClearRegistry();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        engine::PrefsStore::SetCurrent(nullptr);
        engine::Drawing::SetOn(false);
        engine::Log::SetEcho(true);
        // Tests of a resize change the class-wide screen size.
        engine::Screen::width = 960;
        engine::Screen::height = 540;
    }

    // Loads "Play" with the given crowd and plays through the start countdown.
    MapManager& Play(int items, int bodies, std::uint64_t seed = 1) {
        GameData::itemCount = items;
        GameData::aiCount = bodies;
        engine::Random::InitState(seed);
        engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
        Frames(1);
        for (int i = 0; i < 600 && MapManager::Frozen(); ++i)
            Frames(1);
        return *MapManager::instance;
    }
    // Loads the welcome scene; its Start (the profile loader) runs on the first frame.
    void Welcome() {
        engine::SceneManager::LoadSceneNow(scenes::kWelcomeSceneName);
        Frames(1);
    }
    std::string SaveFile() const {
        return engine::Files::ReadAll(dataDir / "PlayData.txt").value_or("(none)");
    }
    void WriteSaveFile(const std::string& text) {
        std::filesystem::create_directories(dataDir);
        ASSERT_TRUE(engine::Files::WriteAtomic(dataDir / "PlayData.txt", text));
    }
    // Every frame of every game test also checks the follower caches against the objects.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(engine::Time::kDefaultStep);
            ExpectCaches();
        }
    }
    void ExpectCaches() {
        if (!MapManager::instance) return;
        std::vector<std::string> broken;
        MatchInvariants::CheckCaches(*MapManager::instance, broken);
        for (const std::string& v : broken)
            ADD_FAILURE() << "frame " << engine::Time::frameCount << ": " << v;
    }
    // A pointer event (pointer 0 is the mouse) that the next frame delivers.
    void Pointer(engine::ScriptEvent::Kind kind, glm::vec2 at, int pointerId = 0) {
        engine::ScriptEvent e;
        e.kind = kind;
        e.x = at.x;
        e.y = at.y;
        e.pointerId = pointerId;
        platform.Send(e);
    }
    // The player's Body standing still from now on.
    Body& StillPlayer() {
        JoystickMove::joystickData = JoystickData(0, 0, 90, 0);
        return *MapManager::myBody();
    }
    static void Place(engine::Component& c, glm::vec2 p) { c.transform().SetPosition({p, 0.0f}); }
    // A computer Body that stays where it is put.
    static Body& StillRival(MapManager& map, glm::vec2 at) {
        map.CreateAIBody();
        Body& b = *map.gameBodyList.back();
        b.AIManager->SetEnabled(false);
        Place(b, at);
        return b;
    }
    void ExpectInvariants() {
        for (const std::string& v : MatchInvariants::Check(*MapManager::instance))
            ADD_FAILURE() << v;
    }

    std::filesystem::path dataDir;
    engine::MemoryPrefsStore prefs;
    headless::HeadlessPlatform platform;
    engine::Engine engine;
};

// A match whose sounds are recorded, to hear what it plays and when.
class ListeningFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        engine::SoundService::SetCurrent(&sound);
        GameSound::Reset();
    }
    void TearDown() override {
        engine::SoundService::SetCurrent(nullptr);
        PlayFixture::TearDown();
    }
    engine::SoundRecorder sound;
};

}  // namespace gametest

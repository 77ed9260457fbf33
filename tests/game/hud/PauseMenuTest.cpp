/*
 * Pauses running matches by Escape or by the HUD button and checks that the match stands still,
 * then goes on as if there had been no pause. Snapshot copies the match's state, and two snapshots
 * are compared whole or field by field. The pause is global and outlives a scene, so the fixture
 * resets it after each test. Frame counts stand for time at 60 a second.
 */
#include "../GameFixture.h"
#include "../KeyTaps.h"

#include "engine/core/Pause.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/hud/PauseMenu.h"
#include "src/hud/UIManager.h"

namespace {

using gametest::PlayFixture;

// Where everything of the match stands: the arena's Bodies and Items, the clock, the HUD.
struct Snapshot {
    // Bodies come first and then Items, in list order, so an added, removed or reordered object
    // also makes two snapshots differ.
    std::vector<glm::vec3> places;
    std::vector<float> health;
    std::vector<std::size_t> followers;
    float timeSec = 0;
    double time = 0;
    std::string countdown;

    // Copies values, so later frames cannot alter a snapshot. It needs a loaded match, since both
    // manager instances are dereferenced unchecked.
    static Snapshot Take() {
        Snapshot s;
        const MapManager& map = *MapManager::instance;
        for (const Body* b : map.gameBodyList) {
            s.places.push_back(b->transform().position());
            s.health.push_back(b->bodyCurrentHealth);
            s.followers.push_back(b->ItemList.size());
        }
        for (const Item* item : map.itemList)
            s.places.push_back(item->transform().position());
        s.timeSec = MapManager::instance->course.timeLeft();
        s.time = engine::Time::time;
        s.countdown = UIManager::instance->startPlayTimeCutdownText->text;
        return s;
    }
    // Compares floats exactly, with no tolerance: a paused match must not move by even a rounding
    // error.
    bool operator==(const Snapshot&) const = default;
};

class PauseMenuTest : public PlayFixture {
protected:
    // A failed ASSERT can end a test while the match is held; without the reset the next test
    // would start paused.
    void TearDown() override {
        engine::Pause::Reset();
        PlayFixture::TearDown();
    }
    // Looked up afresh on each call, because loading a scene replaces the menu object. It works
    // while the play scene is active.
    static PauseMenu& Menu() {
        return *engine::SceneManager::GetActiveScene()
                    ->Find("PauseCanvas")
                    ->GetComponent<PauseMenu>();
    }
    // Also false when a parent of the panel is inactive, so it tells what is really on screen.
    static bool OverlayShown() { return Menu().panel->activeInHierarchy(); }
    static engine::Button& MenuButton(const char* name) {
        return *engine::SceneManager::GetActiveScene()->Find(name)->GetComponent<engine::Button>();
    }
    gametest::KeyTaps keys;
};

TEST_F(PauseMenuTest, EscapeHoldsEverythingStillUntilEscapeAgain) {
    Play(60, 6);
    Frames(120);  // two seconds of play: Bodies move, the clock runs
    EXPECT_FALSE(OverlayShown());
    keys.Tap(engine::KeyCode::Escape);
    ASSERT_TRUE(OverlayShown());
    const Snapshot paused = Snapshot::Take();
    keys.Frames(300);
    EXPECT_TRUE(Snapshot::Take() == paused) << "something moved during the pause";

    keys.Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(engine::Pause::held());
    // One frame more than a second, so the clock has passed one whole-second step. The five paused
    // seconds must not be taken off it.
    Frames(61);
    const Snapshot playing = Snapshot::Take();
    EXPECT_EQ(playing.timeSec, paused.timeSec - 1.0f) << "the clock goes on where it stood";
    // Shows that play really resumed; without it, a match stuck in its pause could go unnoticed.
    EXPECT_FALSE(playing.places == paused.places);
}

TEST_F(PauseMenuTest, APauseChangesNothingThatFollows) {
    // Plays the same match with or without a pause in the middle and returns its end state with
    // the next random number.
    auto run = [this](int pausedFrames) {
        Play(40, 5, 9);
        Frames(90);
        // The frame that reads the first Escape still plays; the one that reads the second does
        // not.
        if (pausedFrames > 0) {
            keys.Tap(engine::KeyCode::Escape);
            keys.Frames(pausedFrames);
            keys.Tap(engine::KeyCode::Escape);
        } else {
            // Matches the one played frame of the first Escape, so both runs play 90 + 1 + 600 =
            // 691 frames.
            Frames(1);
        }
        Frames(600);
        Snapshot s = Snapshot::Take();
        s.time = 0;  // the frames of the pause itself took real time
        // The next draw depends on how many came before it, so equal numbers show that the pause
        // used none.
        return std::make_pair(s, engine::Random::Range(0, 1000000));
    };
    const auto plain = run(0);
    const auto paused = run(240);
    EXPECT_TRUE(plain.first == paused.first);
    EXPECT_EQ(plain.second, paused.second) << "the random draws went on during the pause";
}

TEST_F(PauseMenuTest, TheCountdownWaitsAndTheButtonsResumeOrLeave) {
    GameData::itemCount = 0;
    GameData::aiCount = 0;
    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    // The match is still in its opening countdown here, so this covers a pause before play has
    // begun.
    Frames(70);  // "3" shows
    keys.Tap(engine::KeyCode::Escape);
    // Over three seconds, long enough for the countdown to have moved on if it were not held.
    keys.Frames(200);
    EXPECT_EQ(UIManager::instance->startPlayTimeCutdownText->text, "3");
    EXPECT_TRUE(MapManager::Frozen());
    MenuButton("ResumeButton").onClick.Invoke();
    EXPECT_FALSE(OverlayShown());
    // One more second brings "2": the countdown continues from where it stopped and does not skip
    // the paused time.
    Frames(60);
    EXPECT_EQ(UIManager::instance->startPlayTimeCutdownText->text, "2");

    keys.Tap(engine::KeyCode::Escape);
    MenuButton("BackButton").onClick.Invoke();
    // The scene is checked after a frame has run, which gives the change a chance to take place.
    keys.Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), scenes::kWelcomeSceneName);
    EXPECT_FALSE(engine::Pause::held()) << "the welcome screen must not start paused";
}

// A phone has no Escape key: a tap on the HUD's button pauses, as Escape does.
TEST_F(PauseMenuTest, TheHudButtonPausesByTouch) {
    Play(0, 0);
    engine::GameObject* button = engine::SceneManager::GetActiveScene()->Find("PauseButton");
    ASSERT_NE(button, nullptr);
    // The tap is aimed at the button's place on screen, so it must be found by position and not
    // just by its click handler.
    const glm::vec2 centre = engine::RectTransform::Of(*button).worldRect().center();
    using Kind = engine::ScriptEvent::Kind;
    Pointer(Kind::PointerDown, centre, 3);
    Frames(1);
    Pointer(Kind::PointerUp, centre, 3);
    Frames(1);
    ASSERT_TRUE(engine::Pause::held());
    EXPECT_TRUE(OverlayShown());
    const Snapshot paused = Snapshot::Take();
    Frames(30);
    EXPECT_TRUE(Snapshot::Take() == paused) << "nothing moves behind the menu";
    MenuButton("ResumeButton").onClick.Invoke();
    EXPECT_FALSE(engine::Pause::held());
}

TEST_F(PauseMenuTest, NothingToPauseOnceTheMatchHasEnded) {
    Play(0, 0);
    // Brings up the results directly, without playing a match to its end. Escape must then leave
    // the pause untouched.
    UIManager::instance->ShowGameoverPanel();
    keys.Tap(engine::KeyCode::Escape);
    EXPECT_FALSE(engine::Pause::held());
    EXPECT_FALSE(OverlayShown());
    // The HUD button's state is read one frame after the results appear, not at once.
    Frames(1);
    ASSERT_NE(Menu().hudButton, nullptr);
    EXPECT_FALSE(Menu().hudButton->activeSelf()) << "no pause button over the results";
}

}  // namespace

/*
 * Runs a scene frame by frame with and without a pause hold and compares what was counted. SetUp
 * overlaps a trigger with a collider and lets half a second pass, so updates, a routine and
 * contacts are already counting when a test takes its hold. Holds are static state that outlives a
 * test, so they must be released before the next one: TearDown does it for the fixture's tests,
 * and the last test, which has no fixture, resets at its start and ends on Time::Reset.
 */
#include <gtest/gtest.h>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Pause.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/TriggerListener.h"
#include "engine/routine/Routine.h"

using namespace engine;

namespace {

// Counts what a frame runs for it: its steps, a timed routine, trigger contacts.
struct Counts {
    int updates = 0;
    int lateUpdates = 0;
    int pausedUpdates = 0;
    int ticks = 0;
    int contacts = 0;
};

class Stepper : public Component, public TriggerListener, public Counts {
public:
    // When set, Escape pressed during a paused frame releases the player's hold from inside that
    // frame.
    bool pauseKeyLetsGo = false;

    void Start() override { StartCoroutine(Tick()); }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void UpdateWhilePaused() override {
        ++pausedUpdates;
        if (pauseKeyLetsGo && Input::GetKeyDown(KeyCode::Escape))
            Pause::Hold(Pause::Holder::player, false);
    }
    void OnTriggerStay2D(Collider2D&) override { ++contacts; }

private:
    // Never finishes: ticks grows by one for each 0.1 s wait, so it shows whether the routine was
    // resumed.
    Routine Tick() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            ++ticks;
        }
    }
};

class Late : public Component {
public:
    int starts = 0;
    void Start() override { ++starts; }
};

class PauseTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    // Belongs to object A in the loaded scene, so it must not be used once A is destroyed.
    Stepper* stepper = nullptr;
    void SetUp() override {
        Load([this](Scene& scene) {
            GameObject& a = scene.CreateObject("A");
            stepper = &a.AddComponent<Stepper>();
            a.AddComponent<CircleCollider2D>().isTrigger = true;
            scene.CreateObject("B").AddComponent<CircleCollider2D>();
        });
        Frames(30);  // half a second: routines and contacts under way
    }
    void TearDown() override { Pause::Reset(); }
};

TEST_F(PauseTest, APausedFrameRunsNoRuleAndTheClockStandsStill) {
    // Copies just the Counts base out of the component, a snapshot that stays put while the live
    // counters go on.
    const Counts before = *stepper;
    const double time = Time::time;
    const double unscaled = Time::unscaledTime;
    Pause::Hold(Pause::Holder::player, true);
    // A frame lasts 1/60 s, so these 60 add 1.0 s to unscaledTime and nothing to time.
    Frames(60);
    EXPECT_EQ(stepper->updates, before.updates);
    EXPECT_EQ(stepper->lateUpdates, before.lateUpdates);
    EXPECT_EQ(stepper->ticks, before.ticks) << "a routine resumed";
    EXPECT_EQ(stepper->contacts, before.contacts) << "the physics stepped";
    EXPECT_EQ(stepper->pausedUpdates, 60);
    EXPECT_EQ(Time::time, time);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_NEAR(Time::unscaledTime - unscaled, 1.0, 1e-6);

    Pause::Hold(Pause::Holder::player, false);
    Frames(30);
    EXPECT_EQ(stepper->updates, before.updates + 30);
    EXPECT_EQ(stepper->pausedUpdates, 60);
    // The routine goes on where it stood: 0.5 s more of scaled time, about five more ticks.
    EXPECT_NEAR(stepper->ticks, before.ticks + 5, 1);
    EXPECT_GT(stepper->contacts, before.contacts);
}

TEST_F(PauseTest, PausedFramesStillDestroyLoadScenesAndHearKeysButStartNothing) {
    Pause::Hold(Pause::Holder::player, true);
    // Created under the hold: its Start is put off, not lost, and runs once after the release.
    Late& late = SceneManager::GetActiveScene()->CreateObject("Late").AddComponent<Late>();
    Frames(5);
    EXPECT_EQ(late.starts, 0);

    stepper->pauseKeyLetsGo = true;
    // Scripts the key for the very frame that the next Frames(1) runs.
    platform.At(Time::frameCount + 1, [](InputState& input) { input.PressKey(KeyCode::Escape); });
    Frames(1);
    EXPECT_FALSE(Pause::held()) << "UpdateWhilePaused reads the frame's input";
    Frames(1);
    EXPECT_EQ(late.starts, 1);

    Pause::Hold(Pause::Holder::player, true);
    // The Ref turns false once its object is gone, which a plain reference could not show.
    Ref<GameObject> a(SceneManager::GetActiveScene()->Find("A"));
    Destroy(*a);
    Frames(1);
    EXPECT_FALSE(a) << "destruction waits for no one";
    bool built = false;
    SceneManager::Register("Next", [&built](Scene&) { built = true; });
    SceneManager::LoadScene("Next");
    Frames(1);
    EXPECT_TRUE(built);
}

TEST(PauseHolders, EachHolderLetsGoOnItsOwn) {
    Pause::Reset();
    Pause::Hold(Pause::Holder::focus, true);
    Pause::Hold(Pause::Holder::player, true);
    Pause::Hold(Pause::Holder::focus, false);
    EXPECT_TRUE(Pause::held());
    EXPECT_TRUE(Pause::heldBy(Pause::Holder::player));
    EXPECT_FALSE(Pause::heldBy(Pause::Holder::focus));
    Pause::Hold(Pause::Holder::player, false);
    EXPECT_FALSE(Pause::held());
    Pause::Hold(Pause::Holder::focus, true);
    Time::Reset();  // a new run starts unpaused
    EXPECT_FALSE(Pause::held());
}

}  // namespace

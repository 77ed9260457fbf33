/*
 * Tests coroutines run by components: on which frame their waits end, how they nest, and what ends
 * them early. The fixture loads a scene with one Waiter and runs a frame; each test then starts
 * routines and steps the engine by hand. The routines note the frame number or an event when they
 * resume, so the tests can compare exact frames. Since the fixture has already used frame 1, a
 * wait started right away ends at 1 plus its length in frames.
 */
#include <gtest/gtest.h>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

using namespace engine;

namespace {

// Holds the routines under test and what they record. They share resumedAt, so a test that runs
// several waits in turn has to clear it in between.
class Waiter : public Component {
public:
    std::vector<std::uint64_t> resumedAt;  // frame numbers
    int loops = 0;
    bool childDone = false;

    Routine WaitHalfSecond() {
        co_await WaitForSeconds(0.5f);
        resumedAt.push_back(Time::frameCount);
    }
    // A timed loop: one step, then a fresh run of itself.
    Routine Tick() {
        co_await WaitForSeconds(1.0f);
        ++loops;
        resumedAt.push_back(Time::frameCount);
        // The third run starts no other, so the loop ends by itself.
        if (loops < 3) StartCoroutine(Tick());
    }
    Routine Child() {
        co_await WaitForSeconds(0.1f);
        // The first wait ends in the middle of a frame; this one holds the routine until that same
        // frame closes.
        co_await WaitForEndOfFrame();
        childDone = true;
    }
    Routine Parent() {
        // Awaiting a routine runs it to its last line before the parent goes on.
        co_await Child();
        resumedAt.push_back(Time::frameCount);
    }
    Routine WaitFor(float seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt.push_back(Time::frameCount);
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        resumedAt.push_back(Time::frameCount);
    }
};

// Sees the order of LateUpdate and end-of-frame resumption.
class Order : public Component {
public:
    std::vector<std::string> log;
    void Start() override { StartCoroutine(AtEnd()); }
    void LateUpdate() override { log.push_back("late"); }
    Routine AtEnd() {
        co_await WaitForEndOfFrame();
        log.push_back("end");
    }
};

class Throws : public Component {
public:
    Routine Bad() {
        // The wait puts the throw into a later resumption by the scheduler, not into the
        // StartCoroutine call.
        co_await WaitForSeconds(0.0f);
        throw std::runtime_error("routine boom");
    }
};

class RoutineTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    void SetUp() override {
        scene = &Load([](Scene& s) { s.CreateObject("w").AddComponent<Waiter>(); });
        waiter = scene->Find("w")->GetComponent<Waiter>();
        Frames(1);  // frame 1: started
    }
    Scene* scene = nullptr;
    Waiter* waiter = nullptr;
};

// Half a second at 60 frames a second is 30 frames, so a wait begun on frame 1 ends on frame 31;
// after 29 more frames the count is only 30.
TEST_F(RoutineTest, HalfSecondWaitResumesThirtyFramesLater) {
    waiter->StartCoroutine(waiter->WaitHalfSecond());  // started at frame 1, time 1/60
    Frames(29);
    EXPECT_TRUE(waiter->resumedAt.empty());
    Frames(1);
    EXPECT_EQ(waiter->resumedAt, (std::vector<std::uint64_t>{31}));
}

// A wait of n nominal frames wakes on the n-th frame after it began, also where the float frame
// time lies below its nominal value (1/50 s) and the shortfall adds up over a long wait, and
// also late in a match; a wait a little longer than n frames takes n + 1.
TEST_F(RoutineTest, WaitsWakeOnTheFrameTheirNominalTimeIsReached) {
    struct Case {
        float step;
        float seconds;
        std::uint64_t frames;
    };
    // Frames are the seconds divided by the step, rounded up: 1.01 s at 1/50 s is 50.5, so 51. A
    // wait of 0 s still takes one frame.
    const Case cases[] = {
        {1.0f / 50, 1.0f, 50},     {1.0f / 50, 0.3f, 15}, {1.0f / 50, 60.0f, 3000},
        {1.0f / 50, 1.01f, 51},    {1.0f / 60, 1.0f, 60}, {1.0f / 60, 0.6f, 36},
        {1.0f / 60, 120.0f, 7200}, {0.1f, 1.0f, 10},      {1.0f / 50, 0.0f, 1},
    };
    for (const Case& c : cases) {
        // 6000 frames first put 100 s or more on the clock, where a float's steps are coarser.
        for (int warmUp : {0, 6000}) {
            for (int i = 0; i < warmUp; ++i)
                engine.Frame(c.step);
            waiter->resumedAt.clear();
            waiter->StartCoroutine(waiter->WaitFor(c.seconds));
            const std::uint64_t began = Time::frameCount;
            // Two spare frames let a late wake-up be recorded, so the failure shows by how much it
            // was late.
            for (std::uint64_t i = 0; i < c.frames + 2 && waiter->resumedAt.empty(); ++i)
                engine.Frame(c.step);
            ASSERT_EQ(waiter->resumedAt.size(), 1u);
            EXPECT_EQ(waiter->resumedAt[0] - began, c.frames)
                << c.seconds << " s at a step of " << c.step << " after " << warmUp << " frames";
        }
    }
}

TEST_F(RoutineTest, SelfRestartingLoopRunsOncePerPeriod) {
    waiter->StartCoroutine(waiter->Tick());
    Frames(200);
    EXPECT_EQ(waiter->loops, 3);
    EXPECT_EQ(waiter->resumedAt, (std::vector<std::uint64_t>{61, 121, 181}));
    // Three periods of 60 frames end on 61, 121 and 181. A fourth would end on 241, after this
    // test stops at 201, so the empty scheduler is what proves that none was started.
    EXPECT_EQ(scene->routines().activeCount(), 0u);
}

// 0.1 s is 6 frames, so the child's timed wait ends on frame 7. The parent resumes on that frame
// too, with no extra frame for the hand-over.
TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    waiter->StartCoroutine(waiter->Parent());
    Frames(5);
    EXPECT_FALSE(waiter->childDone);
    Frames(1);  // 0.1 s passed on frame 7; its end-of-frame wait ends that same frame
    EXPECT_TRUE(waiter->childDone);
    EXPECT_EQ(waiter->resumedAt, (std::vector<std::uint64_t>{7}));
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdate) {
    GameObject& o = CreateGameObject("o");
    Order& order = o.AddComponent<Order>();
    // One frame is enough for Start, LateUpdate and the end-of-frame wait, in that order.
    Frames(1);
    EXPECT_EQ(order.log, (std::vector<std::string>{"late", "end"}));
}

TEST_F(RoutineTest, RoutineOfDestroyedOrDeactivatedObjectNeverResumes) {
    waiter->StartCoroutine(waiter->WaitHalfSecond());
    Destroy(waiter->gameObject());
    Frames(1);
    EXPECT_EQ(scene->routines().activeCount(), 0u);

    // The first Waiter is destroyed, so the second half needs a new one.
    Waiter& other = CreateGameObject("other").AddComponent<Waiter>();
    other.StartCoroutine(other.WaitHalfSecond());
    other.gameObject().SetActive(false);
    // Switching the object on again must not revive the routine that switching it off ended; 60
    // frames are twice its wait.
    other.gameObject().SetActive(true);
    Frames(60);
    EXPECT_TRUE(other.resumedAt.empty());
}

TEST_F(RoutineTest, RoutinesEndWithTheirScene) {
    waiter->StartCoroutine(waiter->Tick());
    SceneManager::Register("Other", [](Scene&) {});
    SceneManager::LoadScene("Other");
    Frames(120);  // nothing may resume into the old scene's objects (ASan checks this)
    // The scene member still refers to the old scene, so the active one is asked instead.
    EXPECT_EQ(SceneManager::GetActiveScene()->routines().activeCount(), 0u);
}

// An exception in a routine must not leave the frame loop: it is logged with the object's name and
// its text, and the routine is dropped.
TEST_F(RoutineTest, FaultInRoutineIsLogged) {
    Throws& t = CreateGameObject("thrower").AddComponent<Throws>();
    t.StartCoroutine(t.Bad());
    Frames(2);
    EXPECT_TRUE(Log::Contains("fault in routine of thrower: routine boom"));
    EXPECT_EQ(scene->routines().activeCount(), 0u);
}

}  // namespace

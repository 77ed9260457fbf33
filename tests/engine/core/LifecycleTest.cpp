/*
 * Pins down when the engine calls a component's callbacks and in what order. Small components
 * append to one shared log as they are called; a test builds a scene, steps frames and compares
 * the log with the expected sequence. Hooks run from Update let a test create, destroy, disable or
 * throw in the middle of a frame. The cases cover creation, activation, destruction, references,
 * faults and components stepped in runs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "../TestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

// Shared by the recording components of all objects, so its order is the order of calls across the
// scene. SetUp empties it, or one test's calls would show up in the next.
std::vector<std::string> gCalls;

// Records every callback as "<object>.<callback>".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the hook runs, so the call is on record whatever the hook does to the
        // object.
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void(Recorder&)> onUpdate;

private:
    void Note(const char* what) { gCalls.push_back(gameObject().name + "." + what); }
};

// Reads in Awake what the template set, as a Body reads its health.
class Health : public Component {
public:
    float original = 80;
    float current = 0;
    Recorder* sibling = nullptr;
    void Awake() override {
        // The default is 80, so a template's 120 reaches current only if the template ran before
        // Awake.
        current = original;
        sibling = GetComponent<Recorder>();
    }
};

class Thrower : public Component {
public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count shows whether the engine calls the component
        // again after a fault.
        ++updates;
        throw std::runtime_error("boom");
    }
};

// A class the scene steps in runs, as it does the creatures of a crowd.
class Stepper final : public Component {
public:
    static constexpr bool kSteppedInRuns = true;
    void Update() override {
        // Logged before the hook, so an Update that throws still appears in the log.
        gCalls.push_back(gameObject().name + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    std::function<void(Stepper&)> onUpdate;
};

class LifecycleTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    void SetUp() override { gCalls.clear(); }
    // Gives one object's callbacks in call order with the name cut off: for "late", "late.Awake"
    // becomes "Awake". The dot in the prefix keeps an object named "o" from also matching
    // "old.Awake".
    std::vector<std::string> Calls(std::string_view object) {
        std::vector<std::string> out;
        for (auto& c : gCalls) {
            if (c.starts_with(std::string(object) + "."))
                out.push_back(c.substr(object.size() + 1));
        }
        return out;
    }
};

TEST_F(LifecycleTest, OrderAcrossTwoObjects) {
    Load([](Scene& s) {
        s.CreateObject("a").AddComponent<Recorder>();
        s.CreateObject("b").AddComponent<Recorder>();
    });
    // Scene building is one batch: both wake before either starts.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    // Drops the calls made while loading, so the next check sees the frame's calls alone.
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                                "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    Scene& scene = Load([](Scene& s) { s.CreateObject("spawner").AddComponent<Recorder>(); });
    scene.Find("spawner")->GetComponent<Recorder>()->onUpdate = [](Recorder& r) {
        // The hook runs every frame; the check on the frame number makes it spawn only once.
        if (Time::frameCount == 1) CreateGameObject("late").AddComponent<Recorder>();
        (void)r;
    };
    Frames(1);
    // The new object wakes within the frame that creates it, but gets no Start, Update or
    // LateUpdate until the next one.
    EXPECT_EQ(Calls("late"), (std::vector<std::string>{"Awake", "OnEnable"}));
    Frames(1);
    EXPECT_EQ(Calls("late"),
              (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateValuesAreSetBeforeAwake) {
    // An empty scene, so that there is an active one to instantiate into.
    Load([](Scene&) {});
    Prefab prefab{"body", [](GameObject& root) {
                      // Health goes in before Recorder on purpose: if it woke as soon as it was
                      // added, current would be 80 and sibling null.
                      root.AddComponent<Health>().original = 120;
                      root.AddComponent<Recorder>();
                  }};
    Health* h = Instantiate<Health>(prefab, {3, 4, 0});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->current, 120);
    EXPECT_NE(h->sibling, nullptr) << "Awake sees the components added after it";
    EXPECT_EQ(h->transform().position(), glm::vec3(3, 4, 0));
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameWithChildrenAndRefsReadNone) {
    Scene& scene = Load([](Scene& s) {
        GameObject& parent = s.CreateObject("parent");
        parent.AddComponent<Recorder>();
        s.CreateObject("child", &parent.transform()).AddComponent<Recorder>();
    });
    GameObject* parent = scene.Find("parent");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(scene.Find("child")->GetComponent<Recorder>());
    // Destroys the parent from its own Update, before the child has had its turn in that frame.
    parent->GetComponent<Recorder>()->onUpdate = [](Recorder& r) { Destroy(r.gameObject()); };
    Frames(1);
    // From here on the test asks the Refs, not the raw parent pointer, which cannot tell that its
    // object is gone.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.objectCount(), 0u);
    // Still updated in the frame of the request, gone afterwards.
    EXPECT_EQ(Calls("child"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update",
                                                        "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST_F(LifecycleTest, RefToReusedSlotStaysNone) {
    Scene& scene = Load([](Scene& s) { s.CreateObject("old"); });
    Ref<GameObject> old(scene.Find("old"));
    Destroy(*scene.Find("old"));
    // The frame carries out the destruction asked for above, which frees the slot.
    Frames(1);
    CreateGameObject("new");  // likely takes the freed slot
    // If the slot was reused, a reference that knew only the slot would now read the new object.
    EXPECT_FALSE(old);
    EXPECT_TRUE(old == nullptr);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivationAndSkipsUpdates) {
    Scene& scene = Load([](Scene& s) {
        GameObject& o = s.CreateObject("o");
        o.SetActive(false);
        o.AddComponent<Recorder>();
    });
    Frames(2);
    // An object that is inactive from the start gets no callback at all, not even Awake.
    EXPECT_TRUE(Calls("o").empty());
    scene.Find("o", true)->SetActive(true);
    Frames(1);
    EXPECT_EQ(Calls("o"),
              (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
    Scene& scene =
        Load([](Scene& s) { s.CreateObject("o").AddComponent<Recorder>().SetEnabled(false); });
    Frames(1);
    // Unlike an inactive object, a disabled component on an active object does wake; OnEnable and
    // everything after it wait for SetEnabled(true).
    EXPECT_EQ(Calls("o"), (std::vector<std::string>{"Awake"}));
    scene.Find("o")->GetComponent<Recorder>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Calls("o"),
              (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, FaultInOneCallbackIsLoggedAndTheFrameGoesOn) {
    Scene& scene = Load([](Scene& s) {
        s.CreateObject("bad").AddComponent<Thrower>();
        // Created after the throwing object, so its Update comes later in the same frame and would
        // be lost if the fault ended the frame.
        s.CreateObject("good").AddComponent<Recorder>();
    });
    Frames(2);
    // Two frames give two calls: a fault does not disable the component.
    EXPECT_EQ(scene.Find("bad")->GetComponent<Thrower>()->updates, 2);
    EXPECT_EQ(Calls("good").back(), "LateUpdate");
    // The logged line names the callback, the object and the exception's text.
    EXPECT_TRUE(Log::Contains("fault in Update of bad: boom"));
}

// Neighbours stepped in one run keep the scene's order among the others, and one that an earlier
// one disables or a fault interrupts is handled as the one-by-one step would.
TEST_F(LifecycleTest, ARunKeepsTheOrderAndSeesChangesMadeWithinIt) {
    Load([](Scene& s) {
        s.CreateObject("r1").AddComponent<Stepper>();
        s.CreateObject("r2").AddComponent<Stepper>();
        s.CreateObject("r3").AddComponent<Stepper>();
        // A Recorder is not stepped in runs, so it parts r1 to r3 from r4 and shows whether a run
        // jumps ahead of its neighbour.
        s.CreateObject("mid").AddComponent<Recorder>();
        s.CreateObject("r4").AddComponent<Stepper>();
    });
    // The first frame also delivers every Start; the log is then cleared so that a plain frame is
    // measured.
    Frames(1);
    gCalls.clear();
    Frames(1);
    std::vector<std::string> updates;
    for (const std::string& c : gCalls) {
        // The dot matters: "mid.LateUpdate" does not end with ".Update" and is left out.
        if (c.ends_with(".Update")) updates.push_back(c);
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"r1.Update", "r2.Update", "r3.Update",
                                                 "mid.Update", "r4.Update"}));
    Scene& scene = *SceneManager::GetActiveScene();
    Stepper* second = scene.Find("r2")->GetComponent<Stepper>();
    // r1 comes before r2 in the same run, so r2 is disabled after the run has begun but before its
    // own turn.
    scene.Find("r1")->GetComponent<Stepper>()->onUpdate = [second](Stepper&) {
        second->SetEnabled(false);
    };
    second->onUpdate = [](Stepper&) {};
    scene.Find("r3")->GetComponent<Stepper>()->onUpdate = [](Stepper&) {
        throw std::runtime_error("boom");
    };
    gCalls.clear();
    Frames(1);
    updates.clear();
    for (const std::string& c : gCalls) {
        if (c.ends_with(".Update")) updates.push_back(c);
    }
    // Only r2 is missing. r3 is listed because it logs before it throws, and mid and r4 show that
    // the fault ended neither the frame nor the later steps.
    EXPECT_EQ(updates,
              (std::vector<std::string>{"r1.Update", "r3.Update", "mid.Update", "r4.Update"}));
    EXPECT_TRUE(Log::Contains("fault in Update of r3: boom"));
}

}  // namespace

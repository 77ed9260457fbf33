/*
 * Checks two joystick components, Joysticks and JoyStickManager, from the press through the drag
 * to the release. Input reaches them by three routes: raw mouse state followed by a hand-made
 * Update, handlers called directly with pointer data, and events that a frame or the event system
 * delivers. The mouse state and the JoyStickManager result are static, so they are shared beyond
 * one object. Play comes first in each test, because objects are made or looked up in the scene it
 * leaves active; a test that needs another joystick kind registers its scene before that.
 */
#include "../GameFixture.h"

#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/input/JoyStickManager.h"
#include "src/input/Joysticks.h"

namespace {

using gametest::PlayFixture;

class ExtraJoysticksTest : public PlayFixture {
protected:
    // A base at (300, 200) with its knob, on the default 960-wide canvas (scale 1).
    Joysticks& MakeJoysticks(bool locked) {
        engine::GameObject& base = engine::CreateGameObject("base");
        base.transform().SetPosition({300, 200, 0});
        engine::GameObject& knob = engine::CreateGameObject("knob", &base.transform());
        Joysticks& j = base.AddComponent<Joysticks>();
        j.control = &knob;
        j.locked = locked;
        // Given in fractions of the screen: the left half over the full height, so at 960 wide a
        // press at x = 950 falls outside.
        j.touchArea = {0.0f, 0.0f, 0.5f, 1.0f};
        Frames(1);  // started
        return j;
    }
    // Writes all three button flags on each call, so a press edge from the step before can't
    // linger: no frame runs between these steps to clear it. The caller then runs Update itself.
    void Mouse(glm::vec2 p, bool down, bool held, bool up) {
        engine::InputState& in = engine::Input::State();
        in.mousePosition = p;
        in.mouseDown[0] = down;
        in.mouseHeld[0] = held;
        in.mouseUp[0] = up;
    }
};

TEST_F(ExtraJoysticksTest, FloatingBaseGradedPowerAndRelease) {
    Play(0, 0);
    Joysticks& j = MakeJoysticks(false);
    Mouse({100, 100}, true, true, false);
    j.Update();
    EXPECT_TRUE(j.isOnArea);
    EXPECT_EQ(j.transform().position(), glm::vec3(100, 100, 0)) << "the base jumps to the press";
    // The base now sits at (100, 100), so the offset is (0, -400). It is cut to the 200-unit
    // travel, which gives full power and a knob at local y = -200; the direction is -90 degrees,
    // or 270 once 360 is added.
    Mouse({100, -300}, false, true, false);  // 400 units straight below
    j.Update();
    EXPECT_FLOAT_EQ(j.data.power, 1.0f);
    EXPECT_NEAR(j.data.angle, -90.0f, 1e-4f);
    EXPECT_NEAR(j.data.angle360, 270.0f, 1e-4f);
    EXPECT_NEAR(j.data.radians, -1.5707964f, 1e-5f);
    EXPECT_NEAR(j.control->transform().localPosition().y, -200.0f, 1e-3f);
    // Offset (0, -100) over a travel of 200 gives 0.5.
    Mouse({100, 0}, false, true, false);  // half the radius: half power
    j.Update();
    EXPECT_NEAR(j.data.power, 0.5f, 1e-5f);
    // Release undoes the jump: the base returns to where it stood before the press and the knob to
    // its local origin.
    Mouse({100, 0}, false, false, true);
    j.Update();
    EXPECT_FALSE(j.isOnArea);
    EXPECT_EQ(j.transform().position(), glm::vec3(300, 200, 0));
    EXPECT_EQ(j.control->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(ExtraJoysticksTest, AreaAndLockedBase) {
    Play(0, 0);
    Joysticks& j = MakeJoysticks(true);
    Mouse({static_cast<float>(engine::Screen::width) - 10.0f, 100}, true, true,
          false);  // right half
    j.Update();
    EXPECT_FALSE(j.isOnArea);
    // A fresh press edge is needed, as the one outside the area was not taken. This press lies
    // (10, 5) off the knob, yet touchOrigin must be the knob's own place and not the pressed
    // point.
    Mouse({310, 205}, true, true, false);
    j.Update();
    EXPECT_TRUE(j.isOnArea);
    EXPECT_EQ(j.transform().position(), glm::vec3(300, 200, 0)) << "a locked base stays";
    EXPECT_EQ(j.touchOrigin, glm::vec3(300, 200, 0)) << "offsets from the knob at the press";
}

TEST_F(ExtraJoysticksTest, PointerKnobFollowsWithinItsRingAndSpringsBack) {
    Play(0, 0);
    engine::GameObject& ring = engine::CreateGameObject("ring");
    engine::RectTransform& ringRect = engine::RectTransform::Of(ring);
    ringRect.sizeDelta = {200, 200};
    ring.transform().SetPosition({300, 300, 0});
    engine::GameObject& knob = engine::CreateGameObject("knob");
    knob.transform().SetPosition({300, 300, 0});
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    // Both references are assigned before the batch closes, since the radius is expected right
    // after EndBatch with no frame run in between.
    scene.BeginBatch();
    JoyStickManager& m = ring.AddComponent<JoyStickManager>();
    m.background = &ringRect;
    m.pivotImage = &engine::RectTransform::Of(knob);
    scene.EndBatch();
    // Half of the ring's width of 200.
    EXPECT_EQ(m.radius, 100.0f);
    engine::PointerEventData e;
    e.position = {350, 300};
    m.OnPointerDown(e);
    EXPECT_EQ(knob.transform().position(), glm::vec3(350, 300, 0));
    // 200 below the centre is twice the radius, so the knob stops at y = 300 - 100 = 200.
    e.position = {300, 100};
    m.OnDrag(e);
    EXPECT_NEAR(knob.transform().position().y, 200.0f, 1e-3f);
    e.position = {400, 300};  // exactly on the ring
    m.OnDrag(e);
    EXPECT_EQ(knob.transform().position(), glm::vec3(400, 300, 0));
    // Ending the drag zeroes the power as well as centring the knob, unlike JoystickMove, which
    // keeps its power at 1.
    m.OnEndDrag(e);
    EXPECT_EQ(knob.transform().position(), glm::vec3(300, 300, 0));
    EXPECT_EQ(JoyStickManager::joyStickData.power, 0.0f);
    EXPECT_TRUE(engine::Log::Contains("pointdown(350.0, 300.0)ring"));
}

}  // namespace

// The pointer joystick as the match scene builds it: its rest and radius come from the laid-out
// knob and ring, and a press through the event system lands the knob under the pointer.
TEST_F(ExtraJoysticksTest, PointerJoystickOfTheMatchSceneRestsOnItsRing) {
    // The default scene registration has to be replaced before Play, which loads whatever is
    // registered at that moment.
    engine::SceneManager::ClearRegistry();
    scenes::PlaySceneOptions options;
    options.joystick = scenes::JoystickKind::pointer;
    scenes::RegisterPlayScene(options);
    Play(0, 0);
    JoyStickManager* m = nullptr;
    for (const auto& o : engine::SceneManager::GetActiveScene()->objects()) {
        if (auto* j = o->GetComponent<JoyStickManager>()) m = j;
    }
    ASSERT_NE(m, nullptr);
    const engine::GameObject& base = m->gameObject();
    const engine::GameObject& knob = base.transform().GetChild(0)->gameObject();
    const glm::vec3 centre = base.transform().position();
    EXPECT_EQ(m->knobRest(), centre);
    EXPECT_EQ(knob.transform().position(), centre);
    EXPECT_EQ(m->radius, 100.0f);
    engine::InputState& in = engine::Input::State();
    // One frame of the event system; the one-frame edges end with it.
    auto frame = [&in] {
        // Process has to run before BeginFrame, or the press and release edges would be gone
        // before the event system saw them.
        engine::EventSystem::current()->Process();
        in.BeginFrame();
    };
    in.PressMouse(0, glm::vec2(centre) + glm::vec2(30, 0));
    frame();
    EXPECT_EQ(knob.transform().position(), centre + glm::vec3(30, 0, 0));
    // 300 above the centre with a radius of 100: the knob is held at centre.y + 100.
    in.MoveMouse(glm::vec2(centre) + glm::vec2(0, 300));
    frame();
    EXPECT_NEAR(knob.transform().position().y, centre.y + 100.0f, 1e-3f);
    in.ReleaseMouse(0, glm::vec2(centre) + glm::vec2(0, 300));
    frame();
    EXPECT_EQ(knob.transform().position(), centre);
}

// After a window resize both extra joysticks come back to rest where the new layout puts their
// base (anchored 160, 160 canvas units from the bottom-left corner), not where it was.
TEST_F(ExtraJoysticksTest, ExtraJoysticksRestOnTheNewLayoutAfterAResize) {
    using Kind = engine::ScriptEvent::Kind;
    for (scenes::JoystickKind kind :
         {scenes::JoystickKind::multitouch, scenes::JoystickKind::pointer}) {
        SCOPED_TRACE(static_cast<int>(kind));
        engine::SceneManager::ClearRegistry();
        scenes::PlaySceneOptions options;
        options.joystick = kind;
        scenes::RegisterPlayScene(options);
        // The second pass would otherwise start at the 1280x720 left by the first, and its resize
        // would change nothing.
        engine::Screen::width = 960;  // the fixture puts it back after the test
        engine::Screen::height = 540;
        Play(0, 0);
        engine::GameObject* base = engine::SceneManager::GetActiveScene()->Find("JoystickBase");
        ASSERT_NE(base, nullptr);
        const engine::Transform& knob = *base->transform().GetChild(0);
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        // The new size takes effect in the layout during a frame, so the base is read after one.
        Frames(1);
        // The canvas scales with the width: 160 * 1280 / 960 is about 213.3 pixels on both axes.
        const glm::vec2 rest = glm::vec2(160.0f) * (1280.0f / 960.0f);
        EXPECT_LT(glm::distance(glm::vec2(base->transform().position()), rest), 1e-3f);
        // Each pointer event gets a frame of its own, so press, move and release are handled as
        // separate steps. The press is 10 pixels off the rest and the move far above it, so a base
        // or knob that failed to return would show in the final distances.
        Pointer(Kind::PointerDown, rest + glm::vec2(10, 0));
        Frames(1);
        Pointer(Kind::PointerMove, rest + glm::vec2(10, 300));
        Frames(1);
        Pointer(Kind::PointerUp, rest + glm::vec2(10, 300));
        Frames(1);
        EXPECT_LT(glm::distance(glm::vec2(base->transform().position()), rest), 1e-3f);
        EXPECT_LT(glm::distance(glm::vec2(knob.position()), rest), 1e-3f) << "the knob at rest";
    }
}

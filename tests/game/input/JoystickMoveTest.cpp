/*
 * Checks JoystickMove, the match scene's knob whose parent is its ring, by calling its drag
 * handlers directly and by sending pointer events through whole frames. A drag turns the offset
 * from rest into an angle at full power, while the knob's travel is limited to the radius. Release
 * centres the knob but leaves the heading in the static joystickData, so a test that wants to see
 * whether a press steered must first set a known heading. Rest and radius are read after a frame
 * has laid the HUD out.
 */
#include "../GameFixture.h"

#include "engine/core/Screen.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace {

using gametest::PlayFixture;

class JoystickMoveTest : public PlayFixture {
protected:
    // Returns the first JoystickMove in the active scene, or null when there is none, so callers
    // assert on it. Call it after Play, which loads the scene being searched.
    JoystickMove* Stick() {
        for (const auto& o : engine::SceneManager::GetActiveScene()->objects()) {
            if (auto* j = o->GetComponent<JoystickMove>()) return j;
        }
        return nullptr;
    }
    // Uses the world rectangle, so the canvas scale is included and the result can be compared
    // with radius() and pointer positions.
    static float HalfWidth(engine::GameObject& o) {
        return engine::RectTransform::Of(o).worldRect().size.x / 2;
    }
};

TEST_F(JoystickMoveTest, DragsSetDirectionAndFullPowerAndReleaseKeepsIt) {
    Play(0, 0);
    JoystickMove* stick = nullptr;
    for (const auto& o : engine::SceneManager::GetActiveScene()->objects()) {
        if (auto* j = o->GetComponent<JoystickMove>()) stick = j;
    }
    ASSERT_NE(stick, nullptr);
    // R is in canvas units of a 960-wide layout; the radius is in screen pixels.
    EXPECT_FLOAT_EQ(stick->radius(), static_cast<float>(engine::Screen::width) / 960.0f * stick->R);
    const glm::vec2 c = stick->rest();
    struct Case {
        glm::vec2 offset;
        float angle, angle360;
    };
    // Offsets of a single pixel still give full power, as this stick doesn't grade it. For (-3,
    // -3) the angle is -135, and adding 360 gives 225; a zero offset counts as angle 0.
    const Case cases[] = {{{1, 0}, 0, 0},      {{0, 1}, 90, 90},      {{-1, 0}, 180, 180},
                          {{0, -1}, -90, 270}, {{-3, -3}, -135, 225}, {{0, 0}, 0, 0}};
    for (const Case& k : cases) {
        engine::PointerEventData data;
        data.position = c + k.offset;
        stick->OnDrag(data);
        EXPECT_NEAR(stick->angle, k.angle, 1e-4f);
        EXPECT_NEAR(JoystickMove::joystickData.angle360, k.angle360, 1e-4f);
        EXPECT_EQ(JoystickMove::joystickData.power, 1.0f);
    }
    // Twice the radius to the right is cut back to exactly one radius.
    engine::PointerEventData far;
    far.position = c + glm::vec2(2.0f * stick->radius(), 0.0f);
    stick->OnDrag(far);
    EXPECT_NEAR(stick->H(), stick->radius(), 1e-3f);
    EXPECT_NEAR(stick->V(), 0.0f, 1e-5f);
    // A last drag straight down leaves heading 270, which must outlive the release even though H()
    // drops to 0.
    far.position = c + glm::vec2(0.0f, -5.0f);
    stick->OnDrag(far);
    stick->OnEndDrag(far);
    EXPECT_EQ(glm::vec2(stick->transform().position()), c);
    EXPECT_EQ(stick->H(), 0.0f);
    EXPECT_NEAR(JoystickMove::joystickData.angle360, 270.0f, 1e-4f);
    EXPECT_EQ(JoystickMove::joystickData.power, 1.0f);
}

// A window resize lays the HUD out again: the knob's rest and travel follow its ring, so a drag
// after the resize ends with the knob back in the ring's centre.
TEST_F(JoystickMoveTest, RestAndRadiusFollowTheRingThroughAResize) {
    Play(0, 0);
    JoystickMove* stick = nullptr;
    for (const auto& o : engine::SceneManager::GetActiveScene()->objects()) {
        if (auto* j = o->GetComponent<JoystickMove>()) stick = j;
    }
    ASSERT_NE(stick, nullptr);
    const engine::Transform& ring = *stick->transform().parent();
    using Kind = engine::ScriptEvent::Kind;
    // The second size is portrait, which shows that the width alone sets the scale: 700 / 960 is
    // about 0.73, although the height has grown.
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(700, 900)}) {
        SCOPED_TRACE(size.x);
        engine::Screen::width = size.x;
        engine::Screen::height = size.y;
        Frames(1);
        const glm::vec2 centre(ring.position());
        EXPECT_LT(glm::distance(stick->rest(), centre), 1e-3f);
        EXPECT_FLOAT_EQ(stick->radius(), static_cast<float>(size.x) / 960.0f * stick->R);
        // Travel plus half the knob must fit in half the ring, with a small allowance for
        // rounding.
        EXPECT_LE(stick->radius() + HalfWidth(stick->gameObject()),
                  HalfWidth(ring.gameObject()) + 1e-3f)
            << "a knob at the end of its travel is drawn inside the ring";
        Pointer(Kind::PointerDown, centre);
        Frames(1);
        // 500 pixels is beyond the travel at both sizes, so the knob stops one radius above the
        // centre.
        Pointer(Kind::PointerMove, centre + glm::vec2(0.0f, 500.0f));
        Frames(1);
        EXPECT_NEAR(glm::vec2(stick->transform().position()).y - centre.y, stick->radius(), 1e-3f);
        Pointer(Kind::PointerUp, centre + glm::vec2(0.0f, 500.0f));
        Frames(1);
        EXPECT_LT(glm::distance(glm::vec2(stick->transform().position()), centre), 1e-3f)
            << "back in the ring";
        EXPECT_NEAR(JoystickMove::joystickData.angle360, 90.0f, 1e-4f);
    }
}

// Thumbs land anywhere on the ring: a press beside the knob steers to the finger at once and the
// drag goes on from there; a press on the knob steers only once it moves, as before.
TEST_F(JoystickMoveTest, APressOnTheRingTakesHoldOfTheKnob) {
    Play(0, 0);
    JoystickMove* stick = Stick();
    ASSERT_NE(stick, nullptr);
    const glm::vec2 c = stick->rest();
    const float ring = HalfWidth(stick->transform().parent()->gameObject());
    const float knob = HalfWidth(stick->gameObject());
    using Kind = engine::ScriptEvent::Kind;
    struct Case {
        glm::vec2 press;
        float angle360;  // after the press, before any move
    };
    // Midway between the knob's edge and the ring's edge, so the press misses the knob but hits
    // the ring.
    const float onRing = (ring + knob) / 2;
    const Case cases[] = {
        {{onRing, 0}, 0},
        {{0, -onRing}, 270},
        {{-onRing, 0}, 180},
        {{ring + 5, 0}, 0},           // just beside the ring
        {{knob / 2, -knob / 2}, 90},  // on the knob: no steering yet
        {{2.5f * ring, 0}, 90},       // far off: not the joystick's
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.press.x << "," << k.press.y);
        // Start each case at 90, a heading that none of the steering presses produces: a result of
        // 90 then means the press did not steer.
        JoystickMove::ResetJoystickData(90.0f);
        Pointer(Kind::PointerDown, c + k.press);
        Frames(1);
        EXPECT_NEAR(JoystickMove::joystickData.angle360, k.angle360, 1e-3f);
        // Releasing at the pressed point sends no move, so the heading checked below can come from
        // the press alone.
        Pointer(Kind::PointerUp, c + k.press);
        Frames(1);
        EXPECT_LT(glm::distance(glm::vec2(stick->transform().position()), c), 1e-3f)
            << "back in the ring after a press without a move";
        EXPECT_NEAR(JoystickMove::joystickData.angle360, k.angle360, 1e-3f) << "the heading stays";
    }
    // A press on the ring that then drags: the drag steers as one that began on the knob.
    Pointer(Kind::PointerDown, c + glm::vec2(onRing, 0));
    Frames(1);
    // The press to the right has set the heading to 0, so the 90 below must come from this move.
    // At three ring half-widths up, the pointer is far outside the ring, yet the drag still holds
    // and the knob stays at the end of its travel.
    Pointer(Kind::PointerMove, c + glm::vec2(0, 3 * ring));
    Frames(1);
    EXPECT_NEAR(JoystickMove::joystickData.angle360, 90.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(glm::vec2(stick->transform().position()), c), stick->radius(), 1e-3f);
    Pointer(Kind::PointerUp, c + glm::vec2(0, 3 * ring));
    Frames(1);
    EXPECT_LT(glm::distance(glm::vec2(stick->transform().position()), c), 1e-3f);
}

}  // namespace

#include "../GameFixture.h"

#include "engine/core/Screen.h"
#include "engine/ui/EventHandlers.h"

namespace {

using gametest::PlayFixture;

class JoystickMoveTest : public PlayFixture {};

TEST_F(JoystickMoveTest, DragsSetDirectionAndFullPowerAndReleaseKeepsIt) {
    Play(0, 0);
    JoystickMove* stick = nullptr;
    for (const auto& o : engine::SceneManager::GetActiveScene()->objects()) {
        if (auto* j = o->GetComponent<JoystickMove>()) stick = j;
    }
    ASSERT_NE(stick, nullptr);
    EXPECT_FLOAT_EQ(stick->radius(), static_cast<float>(engine::Screen::width) / 960.0f * 90.0f);
    const glm::vec2 c = stick->rest();
    struct Case {
        glm::vec2 offset;
        float angle, angle360;
    };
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
    engine::PointerEventData far;
    far.position = c + glm::vec2(2.0f * stick->radius(), 0.0f);
    stick->OnDrag(far);
    EXPECT_NEAR(stick->H(), stick->radius(), 1e-3f);
    EXPECT_NEAR(stick->V(), 0.0f, 1e-5f);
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
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(700, 900)}) {
        SCOPED_TRACE(size.x);
        engine::Screen::width = size.x;
        engine::Screen::height = size.y;
        Frames(1);
        const glm::vec2 centre(ring.position());
        EXPECT_LT(glm::distance(stick->rest(), centre), 1e-3f);
        EXPECT_FLOAT_EQ(stick->radius(), static_cast<float>(size.x) / 960.0f * 90.0f);
        Pointer(Kind::PointerDown, centre);
        Frames(1);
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

}  // namespace

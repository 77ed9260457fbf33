/*
 * Puts made-up SDL events in SDL's queue, runs whole engine frames and reads what the engine's
 * static input, pause and clock state then say. An event has no effect until a frame runs, so each
 * check follows a frame, and several events pushed before one frame are read together. The
 * fixture's steering hook stores the last angle it was given, which lets a test tell a new heading
 * from none. The tests of focus pauses and of the window rect call that code directly, without
 * events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "SdlFixture.h"
#include "engine/core/Pause.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "platform/sdl/FocusPause.h"

namespace sdltest {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

// x and y are window pixels counted from the top left, as SDL reports them, while the engine
// counts y from the bottom.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// x and y are fractions of the window from its top left, 0 to 1. The ids are the same in every
// call, so a down, a motion and an up belong to one finger.
void PushFinger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 77;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// Sets the scancode and leaves the key's sym at 0, so the tests press keys by their place on the
// keyboard, not by the letter printed there.
void PushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

void PushWindow(SDL_Window* window, SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = what;
    SDL_PushEvent(&e);
}

class SdlInputTest : public SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        Load([](engine::Scene&) {});
        platform->SetSteerHook([this](float angle) { steer = angle; });
    }
    // Angle in degrees from the latest call of the hook, empty until there is one. Tests reset it
    // to learn whether a later frame steers at all.
    std::optional<float> steer;
};

}  // namespace

TEST_F(SdlInputTest, MouseIsTheLeftButtonPointerWithYUp) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The engine position is the middle of the pixel: x 10 gives 10.5, and row 20 from the top
    // gives kHeight - 20.5 from the bottom.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.5f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, kHeight - 20.5f);
    PushMouse(SDL_MOUSEBUTTONUP, 10, 20);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, FingerGoesThroughItsPhasesAndIsNoMouse) {
    PushFinger(SDL_FINGERDOWN, 0.25f, 0.25f);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A quarter of the 160-pixel width is 40. A quarter of the way down the 120-pixel height
    // leaves 0.75 * 120 = 90 from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 40.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 90.0f);
    EXPECT_FALSE(Input::GetMouseButton(0));

    PushFinger(SDL_FINGERMOTION, 0.5f, 0.25f);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 40.0f);
    // A frame without a finger event turns Moved into Stationary, although the finger is still
    // down.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    PushFinger(SDL_FINGERUP, 0.5f, 0.25f);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch stays readable for one frame, so that game code can see the phase, and is
    // gone in the next.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, HeldArrowsAndWasdSteerLikeAJoystickDrag) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    ASSERT_TRUE(steer);
    EXPECT_FLOAT_EQ(*steer, 90.0f);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    // W is still held, so up and right add to (1, 1), which is 45 degrees.
    Frames(1);
    EXPECT_NEAR(*steer, 45.0f, 1e-3f);
    PushKey(SDL_KEYUP, SDL_SCANCODE_W);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RIGHT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
    // Four key changes fall in this one frame and the keys held at the end decide: left and down
    // give (-1, -1), reported as 225 and not as -135.
    Frames(1);
    EXPECT_NEAR(*steer, 225.0f, 1e-3f);
    // On a diagonal the axis is still a full -1, not shortened to about -0.71.
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // Released, the record keeps its last direction, as at the end of a drag.
    steer.reset();
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDL_SCANCODE_DOWN);
    Frames(1);
    EXPECT_FALSE(steer);
}

// Each of the eight steering keys held alone: its heading (degrees, 0 right, counter-clockwise)
// and the axes that the engine reads from it.
TEST_F(SdlInputTest, EachSteeringKeyHeldAloneSteersItsOwnWay) {
    struct Case {
        SDL_Scancode key;
        const char* name;
        float heading, horizontal, vertical;
    };
    const Case cases[] = {
        {SDL_SCANCODE_W, "W", 90, 0, 1},   {SDL_SCANCODE_UP, "Up", 90, 0, 1},
        {SDL_SCANCODE_A, "A", 180, -1, 0}, {SDL_SCANCODE_LEFT, "Left", 180, -1, 0},
        {SDL_SCANCODE_S, "S", 270, 0, -1}, {SDL_SCANCODE_DOWN, "Down", 270, 0, -1},
        {SDL_SCANCODE_D, "D", 0, 1, 0},    {SDL_SCANCODE_RIGHT, "Right", 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Without the reset, the angle left by the key before could satisfy the check for a key
        // that does not steer.
        steer.reset();
        PushKey(SDL_KEYDOWN, c.key);
        Frames(1);
        ASSERT_TRUE(steer) << c.name << " does not steer";
        EXPECT_NEAR(*steer, c.heading, 1e-3f) << c.name;
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.name;
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.name;
        // Released before the next key goes down, or the two would combine into one heading.
        PushKey(SDL_KEYUP, c.key);
        Frames(1);
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << c.name << " released";
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << c.name << " released";
    }
}

TEST_F(SdlInputTest, TypedTextAndEditingKeysArrive) {
    // Typed characters come as UTF-8 in a text event of their own, apart from the key events.
    // SDL_strlcpy keeps within the event's fixed buffer and ends the text with a zero.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "玩家", sizeof(e.text.text));
    SDL_PushEvent(&e);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_R);
    Frames(1);
    EXPECT_EQ(Input::inputString(), "玩家");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
}

// A resize moves the engine's origin (the bottom left) under a mouse and a finger that stand
// still: their engine positions follow, as if they had moved, so a held drag goes on from there.
TEST_F(SdlInputTest, HeldPointersKeepTheirWindowPlaceThroughAResize) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushFinger(SDL_FINGERDOWN, 0.25f, 0.25f);
    Frames(1);
    SDL_SetWindowSize(platform->window(), kWidth * 2, kHeight * 2);
    // The event is pushed by hand too, so the next frame finds one whatever the video driver sends
    // for the new size.
    PushWindow(platform->window(), SDL_WINDOWEVENT_SIZE_CHANGED);
    engine->Frame(engine::Time::kDefaultStep);  // Frames() reads back only the fixture's size
    const auto h = static_cast<float>(engine::Screen::height);
    ASSERT_NE(engine::Screen::height, kHeight) << "the window did not resize";
    // The mouse stays 20 rows below the top: at a height of 240 its y would be 219.5, where it was
    // 99.5 at 120.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, h - 20.5f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // A finger's place is a fraction of the window, so its pixel position grows with the window:
    // at a width of 320, x goes from 40 to 80.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x,
                    0.25f * static_cast<float>(engine::Screen::width));
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 0.75f * h);
    // Input and Screen are static state, so the size is put back and both pointers are let go
    // before the test ends.
    SDL_SetWindowSize(platform->window(), kWidth, kHeight);
    PushWindow(platform->window(), SDL_WINDOWEVENT_SIZE_CHANGED);
    PushMouse(SDL_MOUSEBUTTONUP, 10, 20);
    PushFinger(SDL_FINGERUP, 0.25f, 0.25f);
    engine->Frame(engine::Time::kDefaultStep);
}

TEST_F(SdlInputTest, APhonesBackKeyIsEscapeAndMIsTheMuteKey) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_M);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
}

TEST_F(SdlInputTest, LosingTheFocusPausesAndClosingQuits) {
    // A scale other than 1 shows a pause that works by writing timeScale, or that sets it back to
    // 1 on resuming.
    engine::Time::timeScale = 0.5f;
    PushWindow(platform->window(), SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_TRUE(engine::Pause::heldBy(engine::Pause::Holder::focus));
    // Read after the frame that takes in the focus event, since that frame may itself have moved
    // the clock. From here on time must stand still.
    const double still = engine::Time::time;
    Frames(3);
    EXPECT_EQ(engine::Time::time, still);
    EXPECT_EQ(engine::Time::deltaTime, 0.0f);
    PushWindow(platform->window(), SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);  // the frame that reads the event began paused
    EXPECT_FALSE(engine::Pause::held());
    EXPECT_EQ(engine::Time::timeScale, 0.5f);  // the game's own scale, untouched
    EXPECT_GT(engine::Time::time, still);
    EXPECT_FALSE(platform->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frames(1);
    EXPECT_TRUE(platform->quitRequested());
    engine::Time::timeScale = 1.0f;
}

TEST(FocusPause, MinimisedAndUnfocusedResumeOnlyWhenBothClearAndThePlayersPauseOutlastsIt) {
    engine::Pause::Reset();
    {
        sdl::FocusPause pause;
        pause.SetFocused(false);
        pause.SetMinimised(true);
        // The focus is back but the window is still minimised, and either reason alone keeps the
        // hold.
        pause.SetFocused(true);
        EXPECT_TRUE(engine::Pause::held());
        pause.SetMinimised(false);
        EXPECT_FALSE(engine::Pause::held());
        // The player holds the pause under a separate name, so losing and regaining the focus may
        // take and free only the focus hold.
        engine::Pause::Hold(engine::Pause::Holder::player, true);
        pause.SetFocused(false);
        pause.SetFocused(true);
        EXPECT_TRUE(engine::Pause::heldBy(engine::Pause::Holder::player));
        EXPECT_FALSE(engine::Pause::heldBy(engine::Pause::Holder::focus));
        engine::Pause::Hold(engine::Pause::Holder::player, false);
        // Takes the hold again just before the scope ends, so the check after it depends on the
        // destructor letting go.
        pause.SetFocused(false);
    }
    // A window that goes while unfocused leaves no pause behind.
    EXPECT_FALSE(engine::Pause::held());
}

// The page's pause over the window's: a window that gains the focus it never lost (as the web
// page's canvas does) must not let go of the page's hold.
TEST(FocusPause, OneThatNeverHeldLeavesAnothersHoldAlone) {
    engine::Pause::Reset();
    sdl::FocusPause page;
    sdl::FocusPause window;
    page.SetFocused(false);
    // This object is only ever told that its reasons are clear. It must remember that it took no
    // hold, or these two calls would free the one that page took.
    window.SetFocused(true);
    window.SetMinimised(false);
    EXPECT_TRUE(engine::Pause::held());
    page.SetFocused(true);
    EXPECT_FALSE(engine::Pause::held());
}

}  // namespace sdltest

namespace sdltest {

// Where the IME's composition window opens: the field's rect in window points.
TEST(ToWindowRect, FlipsTheAxisAndScalesPixelsToPoints) {
    // output is the drawing size in pixels and window the same area in points; their ratio is the
    // scale.
    struct Case {
        glm::ivec2 output;
        glm::ivec2 window;
        SDL_Rect expected;
    };
    // A 200 x 40 field whose bottom-left corner is at (100, 50) engine pixels.
    const sdl::Quad field{{100.0f, 50.0f}, {200.0f, 0.0f}, {0.0f, 40.0f}};
    // The field's top edge is 50 + 40 = 90 pixels above the bottom, so y from the top is 720 - 90
    // = 630. With two pixels a point everything halves: 630 becomes 315 and the width 200 becomes
    // 100.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, {100, 630, 200, 40}},  // one pixel a point
        {{1280, 720}, {640, 360}, {50, 315, 100, 20}},    // high-DPI: two pixels a point
    };
    for (const Case& c : cases) {
        const SDL_Rect r = sdl::ToWindowRect(field, c.output, c.window);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

}  // namespace sdltest

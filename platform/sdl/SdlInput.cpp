/*
 * Turns SDL events into changes of the engine's InputState, from SDL's coordinates with y down to
 * screen pixels with y up. Handle sorts events by type, and the handlers remember where the mouse
 * and each finger last were in units that do not depend on the screen's pixel size. FollowResize
 * works out the screen positions again from those. Finish reads the keys held, so it has to run
 * after the frame's events to steer by them.
 */
#include "platform/sdl/SdlInput.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Trig.h"

namespace sdl {

using engine::KeyCode;

namespace {

// A button without a number here gives -1, which HandleMouseButton treats as a mere move.
int EngineButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool Held(const engine::InputState& input, KeyCode key) {
    return input.keysHeld[engine::KeyIndex(key)];
}

bool HasTouch(const engine::InputState& input, int fingerId) {
    for (const engine::Touch& t : input.touches) {
        if (t.fingerId == fingerId) return true;
    }
    return false;
}

}  // namespace

// Scancodes name the key's place on the keyboard, not its letter, so W, A, S and D keep their
// shape on other layouts.
std::optional<KeyCode> SdlInput::KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_R:
            return KeyCode::R;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_A:
            return KeyCode::A;
        case SDL_SCANCODE_D:
            return KeyCode::D;
        case SDL_SCANCODE_W:
            return KeyCode::W;
        case SDL_SCANCODE_S:
            return KeyCode::S;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // a phone's Back key
            return KeyCode::Escape;
        case SDL_SCANCODE_M:
            return KeyCode::M;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1:
            return KeyCode::Digit1;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2:
            return KeyCode::Digit2;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3:
            return KeyCode::Digit3;
        default:
            return std::nullopt;
    }
}

// With 2 pixels per point and a screen 200 high, window y 0 becomes 199 and y 99 becomes 1.
glm::vec2 SdlInput::FromWindow(float x, float y) const {
    // The centre of the pixel under the pointer, so the top row still lies inside the screen.
    const glm::vec2 p = (glm::vec2(x, y) + 0.5f) * pixelsPerPoint_;
    return {p.x, static_cast<float>(engine::Screen::height) - p.y};
}

// SDL gives a finger's place as fractions of the window from its top left: on a screen 200 high, y
// 0.25 becomes 150.
glm::vec2 SdlInput::FromTouch(float x, float y) const {
    return {x * static_cast<float>(engine::Screen::width),
            (1.0f - y) * static_cast<float>(engine::Screen::height)};
}

void SdlInput::Handle(const SDL_Event& event, engine::InputState& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; following them would move the mouse with
            // a finger that is already handled as a touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mouseWindowPoint_ =
                glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input.MoveMouse(FromWindow(mouseWindowPoint_->x, mouseWindowPoint_->y));
            break;
        case SDL_WINDOWEVENT:
            // The platform has taken the new size before it passes the event on.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowResize(input);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button, input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, input);
            break;
        case SDL_TEXTINPUT:
            // Appended, as several text events may arrive in one poll.
            input.text += event.text.text;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, input);
            break;
        default:
            break;
    }
}

void SdlInput::HandleMouseButton(const SDL_MouseButtonEvent& e, engine::InputState& input) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // the touch itself arrives as a finger
    const int button = EngineButton(e.button);
    mouseWindowPoint_ = glm::vec2(static_cast<float>(e.x), static_cast<float>(e.y));
    const glm::vec2 p = FromWindow(mouseWindowPoint_->x, mouseWindowPoint_->y);
    if (button < 0) {
        input.MoveMouse(p);
    } else if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.PressMouse(button, p);
    } else {
        input.ReleaseMouse(button, p);
    }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& e, engine::InputState& input) {
    const auto key = KeyOf(e.keysym.scancode);
    if (!key) return;
    if (e.type == SDL_KEYUP) {
        // Only a Backspace repeat is written straight to keysDown; repeats of other keys go to
        // PressKey like a first press.
        input.ReleaseKey(*key);
    } else if (e.repeat && *key == KeyCode::Backspace) {
        // A held Backspace keeps erasing, one code point per repeat.
        input.keysDown[engine::KeyIndex(KeyCode::Backspace)] = true;
    } else {
        input.PressKey(*key);
    }
}

// Maps SDL's arbitrary finger id to a small one, the index of its slot in fingers_. The slot is
// kept until HandleFinger frees it when the finger lifts. Only a finger going down can claim one,
// so the later motion and lift of a refused finger are ignored as well.
std::optional<int> SdlInput::FingerIdOf(SDL_FingerID id, bool begin,
                                        const engine::InputState& input) {
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == id) return static_cast<int>(i);
    }
    if (!begin) return std::nullopt;
    // With multi-touch off, one listed touch is enough to refuse a new finger.
    if (!input.multiTouchEnabled && !input.touches.empty()) return std::nullopt;
    // The lowest free id wins. With 0 and 1 down and 0 lifted this frame, a new finger skips 0 and
    // gets 2, if there is such a slot.
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        // A touch that ended this frame still holds its id until the next frame.
        if (!fingers_[i] && !HasTouch(input, static_cast<int>(i))) {
            fingers_[i] = id;
            return static_cast<int>(i);
        }
    }
    return std::nullopt;  // more fingers than the engine follows
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& e, engine::InputState& input) {
    const auto finger = FingerIdOf(e.fingerId, e.type == SDL_FINGERDOWN, input);
    if (!finger) return;
    const glm::vec2 p = FromTouch(e.x, e.y);
    // Kept as fractions so that FollowResize can place a resting finger on a screen of another
    // size.
    fingerFractions_[static_cast<std::size_t>(*finger)] = {e.x, e.y};
    if (e.type == SDL_FINGERDOWN) {
        input.TouchDown(*finger, p);
    } else if (e.type == SDL_FINGERMOTION) {
        input.TouchMove(*finger, p);
    } else {
        input.TouchUp(*finger, p);
        fingers_[static_cast<std::size_t>(*finger)].reset();
    }
}

// A pointer at rest sends no event when the window changes size, yet its screen position does
// change: a finger at y 0.25 goes from 150 to 225 when the height grows from 200 to 300. Until a
// first mouse event there is no mouse point to follow.
void SdlInput::FollowResize(engine::InputState& input) const {
    if (mouseWindowPoint_) input.MoveMouse(FromWindow(mouseWindowPoint_->x, mouseWindowPoint_->y));
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i]) continue;
        const glm::vec2 f = fingerFractions_[i];
        input.TouchMove(static_cast<int>(i), FromTouch(f.x, f.y));
    }
}

// Degrees in [0, 360), counted from right towards up: up with left gives 135, and right with down
// gives -45, returned as 315. An arrow and its letter held together count once, and opposite
// directions cancel out.
std::optional<float> SdlInput::SteerAngle(const engine::InputState& input) {
    const float h = static_cast<float>((Held(input, KeyCode::Right) || Held(input, KeyCode::D)) -
                                       (Held(input, KeyCode::Left) || Held(input, KeyCode::A)));
    const float v = static_cast<float>((Held(input, KeyCode::Up) || Held(input, KeyCode::W)) -
                                       (Held(input, KeyCode::Down) || Held(input, KeyCode::S)));
    // No direction has to differ from 0, which means right.
    if (h == 0.0f && v == 0.0f) return std::nullopt;
    const float degrees = engine::Atan2(v, h) * 57.29578f;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

void SdlInput::Finish(const engine::InputState& input) const {
    if (!steer_) return;
    // Called again each time while a direction is held, but not when the keys are let go.
    if (const auto angle = SteerAngle(input)) steer_(*angle);
}

}  // namespace sdl

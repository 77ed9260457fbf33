#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::string_view kKeyNames[] = {"R", "Left", "Right",  "Up",        "Down",   "A", "D",
                                          "W", "S",    "Return", "Backspace", "Escape", "M"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(KeyCode::Count));

bool ValidButton(int button) {
    return button >= 0 && button < 3;
}

Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches.end() ? nullptr : &*it;
}
}  // namespace

bool KeyFromName(std::string_view name, KeyCode& out) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    return false;
}

void InputState::BeginFrame() {
    mouseDown = {};
    mouseUp = {};
    keysDown = {};
    keysUp = {};
    text.clear();
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

void InputState::PressMouse(int button, glm::vec2 position) {
    mousePosition = position;
    if (!ValidButton(button)) return;
    if (!mouseHeld[button]) mouseDown[button] = true;
    mouseHeld[button] = true;
}

void InputState::ReleaseMouse(int button, glm::vec2 position) {
    mousePosition = position;
    if (!ValidButton(button)) return;
    if (mouseHeld[button]) mouseUp[button] = true;
    mouseHeld[button] = false;
}

void InputState::MoveMouse(glm::vec2 position) {
    mousePosition = position;
}

void InputState::TouchDown(int fingerId, glm::vec2 position) {
    if (Touch* t = FindTouch(touches, fingerId)) {
        t->position = position;
        t->phase = TouchPhase::Began;
        return;
    }
    touches.push_back(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
}

void InputState::TouchMove(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(touches, fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::TouchUp(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(touches, fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void InputState::PressKey(KeyCode key) {
    const int k = static_cast<int>(key);
    if (!keysHeld[k]) keysDown[k] = true;
    keysHeld[k] = true;
}

void InputState::ReleaseKey(KeyCode key) {
    const int k = static_cast<int>(key);
    if (keysHeld[k]) keysUp[k] = true;
    keysHeld[k] = false;
}

InputState& Input::State() {
    static InputState state;
    return state;
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && State().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && State().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && State().mouseUp[button];
}

float Input::GetAxis(std::string_view axisName) {
    auto held = [](KeyCode k) { return Input::GetKey(k) ? 1.0f : 0.0f; };
    if (axisName == "Horizontal") {
        return (held(KeyCode::Right) + held(KeyCode::D) > 0 ? 1.0f : 0.0f) -
               (held(KeyCode::Left) + held(KeyCode::A) > 0 ? 1.0f : 0.0f);
    }
    if (axisName == "Vertical") {
        return (held(KeyCode::Up) + held(KeyCode::W) > 0 ? 1.0f : 0.0f) -
               (held(KeyCode::Down) + held(KeyCode::S) > 0 ? 1.0f : 0.0f);
    }
    return 0.0f;
}

}  // namespace engine

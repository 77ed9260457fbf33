/*
 * Turns raw mouse, touch and key reports into per-frame state that game code can poll. Pointer
 * reports all pass through Apply, which updates held flags, edges and touch phases and records the
 * ordered pointer events, or queues a report in waiting_ for the next frame. BeginFrame must run
 * before a frame's reports, since it clears the previous edges and then replays the queue. Keys
 * bypass the queue, and the Input getters read the one shared InputState.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by KeyCode, so the order must match the enum: "1" sits at index 13, which is Digit1. The
// assert below checks only the count, not the order.
constexpr std::string_view kKeyNames[] = {"R", "Left", "Right", "Up",     "Down",      "A",
                                          "D", "W",    "S",     "Return", "Backspace", "Escape",
                                          "M", "1",    "2",     "3"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(KeyCode::Count));

// Guards the three-entry mouse arrays, and keeps a button of -1 from being taken for a finger in
// Apply.
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}

// The pointer is good only until touches grows or is erased from.
Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches.end() ? nullptr : &*it;
}
}  // namespace

// The match is exact and case-sensitive; out is left untouched when it fails.
bool KeyFromName(std::string_view name, KeyCode& out) {
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    return false;
}

// Edges and ended touches go before the replay, because Apply looks at them to decide whether a
// press must wait again.
void InputState::BeginFrame() {
    mouseDown = {};
    mouseUp = {};
    keysDown = {};
    keysUp = {};
    text.clear();
    pointerEvents.clear();
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // What waited for this frame comes first, in its order; some of it may wait again.
    std::vector<Waiting> due;
    // The swap leaves waiting_ empty; otherwise Defer would find these same events there and hold
    // them back again.
    due.swap(waiting_);
    for (const Waiting& event : due)
        Apply(event);
}

void InputState::PressMouse(int button, glm::vec2 position) {
    if (ValidButton(button)) Apply({PointerEvent::Kind::Down, button, 0, position});
}

void InputState::ReleaseMouse(int button, glm::vec2 position) {
    if (ValidButton(button)) Apply({PointerEvent::Kind::Up, button, 0, position});
}

// Button 0 marks the event as the mouse's and sends it down the path that records drags.
void InputState::MoveMouse(glm::vec2 position) {
    Apply({PointerEvent::Kind::Move, 0, 0, position});
}

void InputState::TouchDown(int fingerId, glm::vec2 position) {
    Apply({PointerEvent::Kind::Down, -1, fingerId, position});
}

void InputState::TouchMove(int fingerId, glm::vec2 position) {
    Apply({PointerEvent::Kind::Move, -1, fingerId, position});
}

void InputState::TouchUp(int fingerId, glm::vec2 position) {
    Apply({PointerEvent::Kind::Up, -1, fingerId, position});
}

bool InputState::Defer(const Waiting& event, bool releasedThisFrame) {
    // The mouse is one pointer whatever the button; each finger is one.
    const bool mouse = event.button >= 0;
    // A waiting press of button 1 therefore also holds back a move or a release of button 0, while
    // fingers carry on.
    const bool behindOthers = std::any_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
        return (w.button >= 0) == mouse && (mouse || w.fingerId == event.fingerId);
    });
    if (!behindOthers && !releasedThisFrame) return false;
    waiting_.push_back(event);
    return true;
}

void InputState::Record(PointerEvent::Kind kind, int pointerId, glm::vec2 position) {
    pointerEvents.push_back(PointerEvent{kind, pointerId, position});
}

void InputState::Apply(const Waiting& e) {
    using Kind = PointerEvent::Kind;
    if (e.button >= 0) {
        const auto b = static_cast<std::size_t>(e.button);
        // Down, up, down, up of one button in a single frame: the first pair applies now, the
        // second down waits because mouseUp is set, and the last up waits behind it.
        if (Defer(e, e.kind == Kind::Down && mouseUp[b])) return;
        if (e.kind == Kind::Down && mouseHeld[b]) {
            // The release never came: cancel the old press now, start the new one next frame.
            mouseHeld[b] = false;
            mouseUp[b] = true;
            // mousePosition is still the old press's last place here, as the new position is
            // stored only further down.
            if (b == 0) Record(Kind::Cancel, PointerEvent::kMouse, mousePosition);
            waiting_.push_back(e);
            return;
        }
        mousePosition = e.position;
        if (e.kind == Kind::Down) {
            mouseDown[b] = mouseHeld[b] = true;
        } else if (e.kind == Kind::Up) {
            if (!mouseHeld[b]) return;
            mouseHeld[b] = false;
            mouseUp[b] = true;
        } else if (!mouseHeld[0]) {
            return;  // a hover: no pointer of the UI's
        }
        if (b == 0) Record(e.kind, PointerEvent::kMouse, e.position);
        return;
    }
    Touch* t = FindTouch(touches, e.fingerId);
    const bool ended = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    if (Defer(e, e.kind == Kind::Down && ended)) return;
    if (e.kind == Kind::Down) {
        if (t) {
            // The finger never lifted: cancel the old touch now, start the new one next frame.
            t->phase = TouchPhase::Canceled;
            Record(Kind::Cancel, e.fingerId, t->position);
            waiting_.push_back(e);
            return;
        }
        touches.push_back(Touch{e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
        Record(Kind::Down, e.fingerId, e.position);
        return;
    }
    if (!t || ended) return;
    // Deltas add up over the frame: moves from x 10 to 14 and then 20 leave 4 + 6 = 10.
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    if (e.kind == Kind::Up) {
        t->phase = TouchPhase::Ended;
    } else if (t->phase != TouchPhase::Began) {
        t->phase = TouchPhase::Moved;
    }
    Record(e.kind, e.fingerId, e.position);
}

// Repeated presses of a held key raise no new down edge. A tap within one frame leaves both edges
// set and the key not held.
void InputState::PressKey(KeyCode key) {
    const std::size_t k = KeyIndex(key);
    if (!keysHeld[k]) keysDown[k] = true;
    keysHeld[k] = true;
}

void InputState::ReleaseKey(KeyCode key) {
    const std::size_t k = KeyIndex(key);
    if (keysHeld[k]) keysUp[k] = true;
    keysHeld[k] = false;
}

InputState& Input::State() {
    static InputState state;
    return state;
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && State().mouseHeld[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && State().mouseDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && State().mouseUp[static_cast<std::size_t>(button)];
}

// Two keys for one direction count once and opposite directions cancel: Right with D gives 1, and
// adding A gives 0.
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

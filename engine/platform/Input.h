#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left, y up
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Digit1 to Digit3: the number row (and the keypad), the skill keys.
enum class KeyCode {
    R,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Return,
    Backspace,
    Escape,
    M,
    Digit1,
    Digit2,
    Digit3,
    Count
};

// The key's slot in the per-key tables.
constexpr std::size_t KeyIndex(KeyCode key) {
    return static_cast<std::size_t>(key);
}

// Parses the names used by input scripts and the command line ("R", "Left", "Return", ...).
bool KeyFromName(std::string_view name, KeyCode& out);

// One change of a pointer (the mouse's left button or a finger), in the order it happened.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    static constexpr int kMouse = -1;  // pointerId of the mouse; fingers have their fingerId
    Kind kind = Kind::Down;
    int pointerId = kMouse;
    glm::vec2 position{0.0f};
};

// What the platform saw this frame. The platform writes it between BeginFrame and the frame's
// phases; game code reads it through Input.
//
// The edges of one button or finger always read in the order down, then up: an event that would
// come after its own pointer's release in the same frame (a fast second tap) waits for the next
// frame, together with everything after it for that pointer, so no press is lost to a release.
// A press of a button that is still held, or of a finger that is still down, means the platform
// lost the release: the old press is cancelled (released without a click) and the new one starts
// on the next frame.
struct InputState {
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0.0f};
    std::array<bool, 3> mouseHeld{};
    std::array<bool, 3> mouseDown{};
    std::array<bool, 3> mouseUp{};
    std::array<bool, KeyIndex(KeyCode::Count)> keysHeld{};
    std::array<bool, KeyIndex(KeyCode::Count)> keysDown{};
    std::array<bool, KeyIndex(KeyCode::Count)> keysUp{};
    std::string text;  // UTF-8 typed this frame
    bool multiTouchEnabled = true;
    bool touchSupported = false;
    // This frame's pointer changes in order, for the UI's events: the flags and touch phases above
    // only say what happened, not in which order or where the press was.
    std::vector<PointerEvent> pointerEvents;

    // Clears the one-frame edges, drops ended touches and makes the rest stationary.
    void BeginFrame();
    // Platform helpers that keep the edges and touch phases consistent.
    void PressMouse(int button, glm::vec2 position);
    void ReleaseMouse(int button, glm::vec2 position);
    void MoveMouse(glm::vec2 position);
    void TouchDown(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchUp(int fingerId, glm::vec2 position);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);

private:
    struct Waiting {
        PointerEvent::Kind kind;
        int button;  // the mouse button, or -1 for a finger
        int fingerId;
        glm::vec2 position;
    };
    // True when the event must wait for the next frame (and is then kept for it).
    bool Defer(const Waiting& event, bool releasedThisFrame);
    void Apply(const Waiting& event);
    void Record(PointerEvent::Kind kind, int pointerId, glm::vec2 position);

    std::vector<Waiting> waiting_;
};

// Read side, for game code.
class Input {
public:
    static InputState& State();

    static int touchCount() { return static_cast<int>(State().touches.size()); }
    static const Touch& GetTouch(int index) {
        return State().touches.at(static_cast<std::size_t>(index));
    }
    static bool multiTouchEnabled() { return State().multiTouchEnabled; }
    static void SetMultiTouchEnabled(bool on) { State().multiTouchEnabled = on; }
    static bool touchSupported() { return State().touchSupported; }

    static glm::vec3 mousePosition() { return glm::vec3(State().mousePosition, 0.0f); }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // "Horizontal": left/A -1, right/D +1; "Vertical": down/S -1, up/W +1; unknown names 0.
    static float GetAxis(std::string_view axisName);
    static bool GetKey(KeyCode key) { return State().keysHeld[KeyIndex(key)]; }
    static bool GetKeyDown(KeyCode key) { return State().keysDown[KeyIndex(key)]; }
    static bool GetKeyUp(KeyCode key) { return State().keysUp[KeyIndex(key)]; }
    static const std::string& inputString() { return State().text; }

    static void Reset() { State() = InputState{}; }
};

}  // namespace engine

#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// One pointer's event: the mouse (pointerId -1) or a finger (its fingerId). Positions are screen
// pixels, origin bottom-left. The object pointers are valid for the duration of the call.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};               // since the previous event of this pointer
    GameObject* pressHit = nullptr;      // what the press landed on
    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerDrag = nullptr;   // the object that takes the drag
    bool dragging = false;
};

// Game components inherit the ones they need next to engine::Component; the event system finds
// them on the hit object or its parents when the event happens.
class PointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& data) = 0;

protected:
    ~PointerDownHandler() = default;
};

class PointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& data) = 0;

protected:
    ~PointerUpHandler() = default;
};

// Press and release over the same handler.
class PointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& data) = 0;

protected:
    ~PointerClickHandler() = default;
};

// Before the first OnDrag of a press.
class BeginDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& data) = 0;

protected:
    ~BeginDragHandler() = default;
};

// Every move of a pressed pointer, wherever it goes.
class DragHandler {
public:
    virtual void OnDrag(const PointerEventData& data) = 0;

protected:
    ~DragHandler() = default;
};

// On release, once, if the press dragged.
class EndDragHandler {
public:
    virtual void OnEndDrag(const PointerEventData& data) = 0;

protected:
    ~EndDragHandler() = default;
};

// Selection: a press selects the first object upwards from the hit that has a SelectHandler (or
// nothing), and the previous selection is told it lost it.
class SelectHandler {
public:
    virtual void OnSelect() = 0;

protected:
    ~SelectHandler() = default;
};

class DeselectHandler {
public:
    virtual void OnDeselect() = 0;

protected:
    ~DeselectHandler() = default;
};

// After a new screen size laid the canvas out again, for every enabled handler under it: a widget
// that keeps screen-pixel positions of its own (a rest position, a radius) takes them again.
class LayoutChangeHandler {
public:
    virtual void OnLayoutChanged() = 0;

protected:
    ~LayoutChangeHandler() = default;
};

}  // namespace engine

/*
 * Turns the frame's pointer events into handler calls on UI components. Process refreshes the
 * canvases, replays the events in order through Press, Move and Release, and finally cancels
 * presses whose pointer is no longer held. A press takes a slot in pointers_ and settles which
 * components receive its up, drag and click until Release clears the slot. Handlers are game code
 * that may destroy objects or disable this system, so targets are held as Refs and looked up again
 * before a call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

namespace {
// First enabled component of the object that implements H.
template <class H>
Component* OwnHandler(GameObject& object) {
    for (const auto& component : object.components()) {
        if (dynamic_cast<H*>(component.get()) && component->isActiveAndEnabled())
            return component.get();
    }
    return nullptr;
}

// First handler from the object up through its parents.
template <class H>
Component* HandlerUpwards(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        if (Component* handler = OwnHandler<H>(t->gameObject())) return handler;
    }
    return nullptr;
}

// Calls into game code only while the target is still alive, active and enabled.
template <class H, class Call>
void Send(const Ref<Component>& target, const char* callback, Call&& call) {
    // The dynamic_cast lets a caller send a callback the target may not implement: a drag target
    // without BeginDragHandler is simply not told.
    Component* component = target.get();
    if (!component || !component->isActiveAndEnabled()) return;
    if (H* handler = dynamic_cast<H*>(component))
        GuardedCall(*component, callback, [&] { call(*handler); });
}

GameObject* ObjectOf(const Ref<Component>& component) {
    Component* c = component.get();
    return c ? &c->gameObject() : nullptr;
}

GameObject* HitObject(glm::vec2 screenPoint) {
    Graphic* graphic = GraphicRaycaster::Raycast(screenPoint);
    return graphic ? &graphic->gameObject() : nullptr;
}
}  // namespace

void EventSystem::Process() {
    // Layout first, so this frame's hits see this frame's screen size.
    for (Canvas* canvas : Canvas::liveCanvases())
        canvas->Refresh();
    const InputState& input = Input::State();
    // In the order they happened: a press lands where it went down, however far the pointer
    // moved in the same frame.
    for (const PointerEvent& e : input.pointerEvents) {
        Pointer* pointer = Find(e.pointerId);
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                // A second Down for a pointer still tracked ends the old press without a click, so
                // the id does not end up in two slots.
                if (pointer) Release(*pointer, false);
                Press(e.pointerId, e.position);
                break;
            case PointerEvent::Kind::Move:
                if (pointer) Move(*pointer, e.position);
                break;
            case PointerEvent::Kind::Up:
                if (!pointer) break;
                // Brings the position up to date first, because Release hit-tests there; a drag
                // target also gets this last step before its end.
                Move(*pointer, e.position);
                Release(*pointer, true);
                break;
            case PointerEvent::Kind::Cancel:
                if (pointer) Release(*pointer, false);
                break;
        }
    }
    ReleaseVanished(input);
}

void EventSystem::ReleaseVanished(const InputState& input) {
    // Held state lost without a release (an input reset) cancels rather than clicks, and so does
    // a finger that vanished without ending.
    for (Pointer& pointer : pointers_) {
        // A tap whose Down and Up came in the same frame was already released by the loop in
        // Process, so its slot is inactive by now and is not cancelled.
        if (!pointer.active) continue;
        const int id = pointer.data.pointerId;
        const bool present = id == kMousePointerId
                                 ? input.mouseHeld[0]
                                 : std::any_of(input.touches.begin(), input.touches.end(),
                                               [id](const Touch& t) { return t.fingerId == id; });
        if (!present) Release(pointer, false);
    }
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& pointer : pointers_) {
        if (pointer.active && pointer.data.pointerId == pointerId) return &pointer;
    }
    return nullptr;
}

EventSystem::Pointer* EventSystem::Press(int pointerId, glm::vec2 position) {
    if (!isActiveAndEnabled()) return nullptr;
    auto free = std::find_if(pointers_.begin(), pointers_.end(),
                             [](const Pointer& p) { return !p.active; });
    // With every slot taken the press is dropped, and its later moves and up find no pointer and
    // do nothing.
    if (free == pointers_.end()) return nullptr;
    Pointer& pointer = *free;
    pointer = Pointer{};
    pointer.active = true;
    pointer.data.pointerId = pointerId;
    pointer.data.position = pointer.data.pressPosition = position;

    GameObject* hit = HitObject(position);
    pointer.hit = hit;
    // Selection first: ending an edit may change what the press reaches.
    SetSelectedGameObject(ObjectOf(HandlerUpwards<SelectHandler>(hit)));
    if (!pointer.active) return nullptr;  // a deselect handler switched this event system off
    // The searches start at the same hit but may end on different objects: a press on a button
    // inside a draggable panel gives the button the down and click, and the panel the drag.
    pointer.press = HandlerUpwards<PointerDownHandler>(hit);
    pointer.drag = HandlerUpwards<DragHandler>(hit);
    pointer.click = HandlerUpwards<PointerClickHandler>(hit);
    Send<PointerDownHandler>(pointer.press, "OnPointerDown",
                             [&](PointerDownHandler& h) { h.OnPointerDown(Data(pointer)); });
    return pointer.active ? &pointer : nullptr;
}

void EventSystem::Move(Pointer& pointer, glm::vec2 position) {
    const glm::vec2 delta = position - pointer.data.position;
    // A move to the same place sends nothing and does not start a drag. Any other does: from (100,
    // 100) to (103, 100) the delta is (3, 0), with no larger threshold to pass.
    if (delta == glm::vec2(0.0f)) return;
    pointer.data.position = position;
    pointer.data.delta = delta;
    Component* drag = pointer.drag.get();
    if (!drag || !drag->isActiveAndEnabled()) return;
    if (!pointer.dragging) {
        pointer.dragging = true;
        Send<BeginDragHandler>(pointer.drag, "OnBeginDrag",
                               [&](BeginDragHandler& h) { h.OnBeginDrag(Data(pointer)); });
    }
    Send<DragHandler>(pointer.drag, "OnDrag", [&](DragHandler& h) { h.OnDrag(Data(pointer)); });
}

void EventSystem::Release(Pointer& pointer, bool canClick) {
    pointer.data.delta = glm::vec2(0.0f);
    // Where the release landed is settled before any handler can move things.
    const bool clicked = canClick && pointer.click &&
                         HandlerUpwards<PointerClickHandler>(HitObject(pointer.data.position)) ==
                             pointer.click.get();
    // The order is up, click, end drag. Button relies on the first two: its up handler records
    // whether the released press was armed, and its click handler reads that. Should a handler
    // disable this system, the slot is cleared and the remaining sends find no target.
    Send<PointerUpHandler>(pointer.press, "OnPointerUp",
                           [&](PointerUpHandler& h) { h.OnPointerUp(Data(pointer)); });
    if (clicked) {
        Send<PointerClickHandler>(pointer.click, "OnPointerClick",
                                  [&](PointerClickHandler& h) { h.OnPointerClick(Data(pointer)); });
    }
    if (pointer.dragging) {
        Send<EndDragHandler>(pointer.drag, "OnEndDrag",
                             [&](EndDragHandler& h) { h.OnEndDrag(Data(pointer)); });
    }
    pointer = Pointer{};
}

// Fills the object pointers from the Refs anew for each call, so a target destroyed since the
// press shows up as null and not as a dangling pointer.
const PointerEventData& EventSystem::Data(Pointer& pointer) {
    pointer.data.pressHit = pointer.hit.get();
    pointer.data.pointerPress = ObjectOf(pointer.press);
    pointer.data.pointerDrag = ObjectOf(pointer.drag);
    pointer.data.dragging = pointer.dragging;
    return pointer.data;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    selected_ = object;
    if (old) {
        Send<DeselectHandler>(OwnHandler<DeselectHandler>(*old), "OnDeselect",
                              [](DeselectHandler& h) { h.OnDeselect(); });
    }
    // The selection was stored before OnDeselect ran, so that handler may have selected something
    // else; this object is then not told it was selected.
    if (object && selected_.get() == object) {
        Send<SelectHandler>(OwnHandler<SelectHandler>(*object), "OnSelect",
                            [](SelectHandler& h) { h.OnSelect(); });
    }
}

void EventSystem::OnEnable() {
    current_ = this;
}

void EventSystem::OnDisable() {
    // Another event system enabled later may have taken current_ over, and it must keep it.
    if (current_ == this) current_ = nullptr;
    // Presses in flight end silently: their handlers may be going down with the scene.
    pointers_.fill(Pointer{});
    selected_.reset();
}

void EventSystem::OnDestroy() {
    if (current_ == this) current_ = nullptr;
}

}  // namespace engine

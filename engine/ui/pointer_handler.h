#pragma once
// What a UI component implements to take pointer input. The event system finds the handler by
// walking up from the topmost raycast target under the pointer, and keeps sending that pointer's
// events to it until the pointer goes up.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // canvas (reference pixels, y up)
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // since the previous event of this pointer
    bool dragging = false;
    bool eligibleForClick = true;
    Vec2 scrollDelta;  // mouse wheel, for OnScroll
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // Handlers are raycast targets over their own rect, with or without a graphic.
    virtual bool IsRaycastTarget() const { return true; }
    // False for controls that stand for the game rather than the UI (the on-screen joystick):
    // EventSystem::IsPointerOverUI then says no for pointers they hold.
    virtual bool CountsAsUi() const { return true; }
    // True for a catch-all region (the floating stick over half the screen): a pointer that lands on
    // it and also on a control that takes presses drawn beneath it goes to that control.
    virtual bool YieldsToPresses() const { return false; }

    // Press: the handler gets down, every move, up, and a click when released over itself.
    virtual bool HandlesPress() const { return true; }
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerMove(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    // The held pointer left or re-entered the handler's object.
    virtual void OnPointerInside(bool /*inside*/) {}

    // Drag: once the pointer moved past the drag threshold, the nearest drag handler above the
    // pressed one takes over (a scroll list under a button); the press then gets no click.
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}

    virtual bool HandlesScroll() const { return false; }
    virtual void OnScroll(PointerEventData&) {}

    // Keyboard focus (text inputs) moved elsewhere.
    virtual void OnDeselect() {}
};

}  // namespace engine

/*
 * Turns pointer and wheel input into calls on PointerHandler components, and lays out and draws
 * the canvases through a renderer overlay pass. A press picks its handlers once, by a raycast and
 * a climb through the parents, and keeps them in _pointers under the pointer's id. Moves and the
 * release then go to those stored handlers, whatever lies under the pointer by that time; fresh
 * raycasts only decide whether it is still inside the pressed object. Wheel input bypasses this
 * state and is routed by position alone.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
EventSystem* g_events = nullptr;
}

// Becomes current at once and remembers the system it displaced, which the destructor puts back if
// this one is still current.
EventSystem::EventSystem() {
    _previous = g_events;
    g_events = this;
}

EventSystem::EventSystem(Engine& engine) : EventSystem() {
    _engine = &engine;
    _engine->AddSystem(this);
}

EventSystem::EventSystem(Engine& engine, Renderer& renderer, int overlayOrder) : EventSystem(engine) {
    _renderer = &renderer;
    // Both callbacks capture this, so the pass must not outlive the object; _passId is kept for
    // the destructor to remove it.
    _passId = renderer.AddOverlayPass(
        overlayOrder, [this](RenderDevice& device) { DrawCanvases(device); },
        [this](RenderDevice&) { LayOutCanvases(); });
}

// Leaves g_events alone, so the fallback that Instance returns never makes HasInstance true.
// Process drops events on it.
EventSystem::EventSystem(IdleTag) : _idle(true) {}

EventSystem::~EventSystem() {
    if (_idle) return;
    // The renderer is touched only while it is still the current one, since the stored pointer
    // alone does not tell whether it is alive.
    if (_renderer && Renderer::Current() == _renderer) _renderer->RemoveOverlayPass(_passId);
    if (_engine) _engine->RemoveSystem(this);
    if (g_events == this) g_events = _previous;
}

EventSystem& EventSystem::Instance() {
    if (g_events) return *g_events;
    static EventSystem idle{IdleTag{}};
    return idle;
}

bool EventSystem::HasInstance() {
    return g_events != nullptr;
}

// ---- routing ----

void EventSystem::BeginFrame() {
    const Input& in = Input::Instance();
    std::vector<PointerEvent> events = in.PointerEvents();
    for (const PointerEvent& e : events) Process(e);
    if (in.MouseWheel().x != 0 || in.MouseWheel().y != 0)
        ProcessWheel(in.MouseCanvasPosition(), in.MouseWheel());
}

void EventSystem::Process(const PointerEvent& e) {
    if (_idle) return;
    switch (e.phase) {
        case PointerPhase::Down:
            Down(e);
            break;
        case PointerPhase::Move:
            Move(e);
            break;
        case PointerPhase::Up:
            Up(e, false);
            break;
        case PointerPhase::Cancel:
            Up(e, true);
            break;
    }
}

// A handler that is disabled or refused by accepts does not end the climb. That is how a press on
// a button in a list can go to the button while the drag goes to the list. The canvas object's own
// components are still asked, but nothing above it, so a nested canvas does not pass events to its
// parent canvas.
template <class Pred>
Component* EventSystem::FindHandler(GameObject* obj, Pred accepts) {
    for (GameObject* o = obj; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->Enabled()) continue;
            if (PointerHandler* h = AsHandler(c.get()); h && accepts(*h)) return c.get();
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool EventSystem::IsWithin(const GameObject* obj, const GameObject* ancestor) {
    for (const GameObject* o = obj; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

bool EventSystem::TakesPressFirst(const GameObject* obj) {
    Component* h = FindHandler(const_cast<GameObject*>(obj), [](const PointerHandler&) { return true; });
    return h && AsHandler(h)->HandlesPress() && !AsHandler(h)->YieldsToPresses();
}

// Takes the first hit from the top canvas down and returns it unless its nearest handler yields to
// presses. In that case a second search looks for a press-taking control, and the yielding hit is
// still returned when there is none.
GameObject* EventSystem::Raycast(Vec2 point) const {
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    GameObject* hit = nullptr;
    auto it = canvases.rbegin();
    for (; it != canvases.rend() && !hit; ++it) hit = (*it)->Raycast(point);
    if (!hit) return nullptr;
    Component* nearest = FindHandler(hit, [](const PointerHandler&) { return true; });
    if (!nearest || !AsHandler(nearest)->YieldsToPresses()) return hit;
    // A catch-all region on top: a button beneath it, on its canvas or a lower one, goes first.
    for (auto below = std::prev(it); below != canvases.rend(); ++below)
        if (GameObject* button = (*below)->Raycast(point, &EventSystem::TakesPressFirst)) return button;
    return hit;
}

void EventSystem::Down(const PointerEvent& e) {
    if (_pointers.count(e.pointerId)) Up(e, true);  // a down we never saw go up
    GameObject* hit = Raycast(e.canvasPosition);
    PointerState s;
    s.data.pointerId = e.pointerId;
    s.data.position = s.data.pressPosition = e.canvasPosition;
    if (hit) {
        Component* press = FindHandler(hit, [](const PointerHandler& h) { return h.HandlesPress(); });
        Component* drag = FindHandler(hit, [](const PointerHandler& h) { return h.HandlesDrag(); });
        s.press.Reset(press);
        s.drag.Reset(drag);
        Component* nearest = FindHandler(hit, [](const PointerHandler&) { return true; });
        // A hit with no handler at all still counts as UI, so a plain panel blocks the game. The
        // answer is fixed here for the whole press.
        s.overUi = !nearest || AsHandler(nearest)->CountsAsUi();
    }
    // Pressing anywhere else ends a text edit.
    if (Component* sel = _selected.Get(); sel && sel != s.press.Get()) SetSelected(nullptr);
    // Stored before the handler is called, so that queries made from OnPointerDown already find
    // this pointer.
    _pointers[e.pointerId] = s;
    if (Component* press = s.press.Get()) AsHandler(press)->OnPointerDown(s.data);
}

void EventSystem::Move(const PointerEvent& e) {
    auto it = _pointers.find(e.pointerId);
    if (it == _pointers.end()) return;
    PointerState& s = it->second;
    s.data.delta = e.canvasPosition - s.data.position;
    s.data.position = e.canvasPosition;
    // The handlers get this copy, so flags changed below have to be set both in the stored state
    // and here.
    PointerEventData data = s.data;
    Ref<Component> press = s.press, drag = s.drag;
    if (Component* p = press.Get()) {
        AsHandler(p)->OnPointerMove(data);
        GameObject* now = Raycast(e.canvasPosition);
        bool inside = now && IsWithin(now, p->GetGameObject());
        if (inside != s.inside) {
            s.inside = inside;
            AsHandler(p)->OnPointerInside(inside);
        }
    }
    it = _pointers.find(e.pointerId);  // handlers may have routed other pointers
    if (it == _pointers.end()) return;
    PointerState& st = it->second;
    // Measured from the press position, not summed over moves: an offset of (8, 8) is about 11.3
    // and stays a press, (9, 8) is about 12.04 and starts a drag. The event that crosses the
    // threshold delivers OnBeginDrag and then OnDrag.
    if (!st.dragging && drag && (e.canvasPosition - st.data.pressPosition).Length() >= DRAG_THRESHOLD) {
        st.dragging = true;
        st.data.dragging = true;
        data.dragging = true;
        // A drag taken over by someone else (a list under a button) is no click any more.
        if (Component* p = press.Get(); p && p != drag.Get()) {
            st.data.eligibleForClick = false;
            data.eligibleForClick = false;
            // Emptying the stored press keeps Up from sending this handler a second OnPointerUp.
            st.press.Reset();
            AsHandler(p)->OnPointerUp(data);
        }
        if (Component* d = drag.Get()) AsHandler(d)->OnBeginDrag(data);
    }
    if (st.dragging)
        if (Component* d = drag.Get()) AsHandler(d)->OnDrag(data);
}

void EventSystem::Up(const PointerEvent& e, bool cancelled) {
    auto it = _pointers.find(e.pointerId);
    if (it == _pointers.end()) return;
    PointerState s = it->second;
    // Erased before any handler runs, so they see the pointer as released; the rest works on the
    // copy. The order is end of drag, release, then click.
    _pointers.erase(it);
    s.data.delta = e.canvasPosition - s.data.position;
    s.data.position = e.canvasPosition;
    if (s.dragging)
        if (Component* d = s.drag.Get()) AsHandler(d)->OnEndDrag(s.data);
    if (Component* p = s.press.Get()) {
        AsHandler(p)->OnPointerUp(s.data);
        // A cancelled pointer still gets its drag end and release, only no click. The handler is
        // checked again because OnPointerUp may have disabled it.
        if (!cancelled && s.data.eligibleForClick && p->IsActiveAndEnabled()) {
            GameObject* now = Raycast(e.canvasPosition);
            if (now && IsWithin(now, p->GetGameObject())) AsHandler(p)->OnPointerClick(s.data);
        }
    }
}

void EventSystem::ProcessWheel(Vec2 pos, Vec2 delta) {
    GameObject* hit = Raycast(pos);
    if (!hit) return;
    Component* h = FindHandler(hit, [](const PointerHandler& ph) { return ph.HandlesScroll(); });
    if (!h) return;
    PointerEventData data;
    data.pointerId = Input::MOUSE_POINTER_ID;
    data.position = data.pressPosition = pos;
    data.scrollDelta = delta;
    AsHandler(h)->OnScroll(data);
}

// ---- queries ----

bool EventSystem::IsPointerOverUI(int pointerId) const {
    // A held pointer answers with what its press began on, even after sliding off. Otherwise only
    // the mouse can hover; a finger that is not down is over nothing.
    if (auto it = _pointers.find(pointerId); it != _pointers.end()) return it->second.overUi;
    if (pointerId != Input::MOUSE_POINTER_ID) return false;
    GameObject* hit = Raycast(Input::Instance().MouseCanvasPosition());
    if (!hit) return false;
    Component* nearest = FindHandler(hit, [](const PointerHandler&) { return true; });
    return !nearest || AsHandler(nearest)->CountsAsUi();
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return nullptr;
    if (Component* c = it->second.press.Get()) return c->GetGameObject();
    if (Component* c = it->second.drag.Get()) return c->GetGameObject();
    return nullptr;
}

PointerHandler* EventSystem::Selected() const {
    return _selected ? AsHandler(_selected.Get()) : nullptr;
}

void EventSystem::SetSelected(Component* handler) {
    Component* old = _selected.Get();
    if (old == handler) return;
    // A component that is no PointerHandler clears the selection. The new value is in place before
    // OnDeselect runs, so a handler that asks for Selected there does not find itself.
    _selected.Reset(handler && AsHandler(handler) ? handler : nullptr);
    if (old) AsHandler(old)->OnDeselect();
}

void EventSystem::LayOutCanvases() {
    Canvas::ActiveCanvases(_drawList);
    for (Canvas* c : _drawList) c->Layout();
    _drawList.clear();
}

void EventSystem::DrawCanvases(RenderDevice& device) {
    Canvas::ActiveCanvases(_drawList);
    for (Canvas* c : _drawList) c->Draw(device);
    // Clearing drops the canvas pointers but keeps the vector's capacity for the next frame.
    _drawList.clear();
}

}  // namespace engine

/*
 * Lets a gamepad move a focus among the Selectable controls below a scope object, press the
 * focused one and run a back action. Update reads a direction, gathers the controls that can
 * currently be used and picks the next by geometry; focusing it also scrolls it into view in its
 * lists. LateUpdate then frames the focused control with a highlight. _padDriving ties this
 * together: a pointer press clears it, and the next pad input only shows the focus instead of
 * moving or submitting. Without an active scope no pad input is acted on.
 */
#include "engine/ui/focus_navigator.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"

namespace engine {

namespace {

Vec2 Centre(const Selectable* s) {
    const auto* rt = s->GetGameObject()->GetComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->CanvasRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

Rect CanvasRectOf(const GameObject* obj) {
    const auto* rt = obj->GetComponent<RectTransform>();
    return rt ? rt->CanvasRect() : Rect{};
}

bool Within(const GameObject* obj, const GameObject* root) {
    for (const GameObject* o = obj; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

// Whether two rects share some area, on the axes asked.
bool Overlap(const Rect& a, const Rect& b, bool onX, bool onY) {
    // Strict comparisons, so rects that only touch do not overlap: spans 0 to 100 and 100 to 200
    // fail on 100 < 100. An axis not asked for passes.
    return (!onX || (a.x < b.x + b.w && b.x < a.x + a.w)) && (!onY || (a.y < b.y + b.h && b.y < a.y + a.h));
}

// The scroll lists whose content holds obj, innermost first.
std::vector<ScrollList*> ListsOf(const GameObject* obj) {
    // An object inside a list but outside its content, such as a bar beside it, is not counted.
    // Lists without content are left out too, so callers may use Content() of a returned list
    // without a null check.
    std::vector<ScrollList*> out;
    for (const GameObject* o = obj->Parent(); o; o = o->Parent())
        if (auto* list = o->GetComponent<ScrollList>())
            if (const RectTransform* content = list->Content();
                content && Within(obj, content->GetGameObject()))
                out.push_back(list);
    return out;
}

// Whether the control can be brought where the player sees it: a clipping rect it lies wholly
// outside hides it for good, unless that rect is the viewport of a list that scrolls it that way.
bool Reachable(const Selectable* s) {
    const GameObject* obj = s->GetGameObject();
    const Rect r = CanvasRectOf(obj);
    const std::vector<ScrollList*> lists = ListsOf(obj);
    // Every mask above the control is tested on its own. For a vertical list's viewport freeY is
    // set, so an item far below it passes as long as the two share some width; a mask that is no
    // list's viewport needs overlap on both axes.
    for (const GameObject* o = obj->Parent(); o; o = o->Parent()) {
        if (!o->GetComponent<RectMask>()) continue;
        bool freeX = false, freeY = false;
        for (const ScrollList* list : lists)
            if (const RectTransform* view = list->Viewport(); view && view->GetGameObject() == o) {
                freeX = freeX || list->Horizontal();
                freeY = freeY || list->Vertical();
            }
        if (!Overlap(r, CanvasRectOf(o), !freeX, !freeY)) return false;
    }
    return true;
}

// Whether the control shows at least in part in the viewport of every list it is in.
bool InView(const Selectable* s) {
    // A control in no list is in view by definition, and a list without a viewport hides nothing.
    const GameObject* obj = s->GetGameObject();
    const Rect r = CanvasRectOf(obj);
    for (const ScrollList* list : ListsOf(obj))
        if (const RectTransform* view = list->Viewport(); view && !Overlap(r, view->CanvasRect(), true, true))
            return false;
    return true;
}

// Canvas y grows upwards, so Up is positive. None gives the empty vector, which Neighbour takes as
// no move.
Vec2 Direction(FocusNavigator::Move m) {
    switch (m) {
        case FocusNavigator::Move::Up:
            return {0, 1};
        case FocusNavigator::Move::Down:
            return {0, -1};
        case FocusNavigator::Move::Left:
            return {-1, 0};
        case FocusNavigator::Move::Right:
            return {1, 0};
        case FocusNavigator::Move::None:
            break;
    }
    return {};
}

// The candidate nearest `from` in direction `dir` among those `admit` lets in.
template <class Admit>
Selectable* Nearest(const std::vector<Selectable*>& candidates, const Selectable* from, Vec2 dir,
                    Admit admit) {
    // Splits the offset to each candidate into the distance along dir and the distance across it,
    // with the sideways part counted twice. Moving right, a control at (100, 60) scores 100 + 120
    // = 220 and loses to one at (200, 0) with 200. On a tie the earlier candidate stays.
    const Vec2 origin = Centre(from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Selectable* s : candidates) {
        if (s == from || !admit(s)) continue;
        const Vec2 d = Centre(s) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.0f) continue;  // not that way
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead wins over a little nearer but far off to the side.
        const float score = along + across * 2.0f;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace

// Setting the same scope again changes nothing: the focus stays and a different preferred control
// is ignored. A new scope drops the focus, and clearing _held makes a direction still held count
// as newly pressed.
void FocusNavigator::SetScope(GameObject* scope, Selectable* preferred) {
    if (scope == _scope.Get()) return;
    _scope.Reset(scope);
    _preferred.Reset(preferred);
    _focused.Reset(nullptr);
    _held = Move::None;
}

// The stored control is only hidden from callers while it cannot be used, not forgotten, so the
// focus returns once it is usable again.
Selectable* FocusNavigator::Focused() const {
    Selectable* s = _focused.Get();
    if (!s || !s->IsActiveAndEnabled() || !s->IsInteractable()) return nullptr;
    return s;
}

void FocusNavigator::Focus(Selectable* control) {
    _focused.Reset(control);
    Reveal(control);
}

void FocusNavigator::Reveal(Selectable* control) {
    if (!control) return;
    // Works from the innermost list outwards. The margin equals the highlight's reach beyond the
    // control, so the frame is brought into view as well.
    for (ScrollList* list : ListsOf(control->GetGameObject()))
        list->Reveal(control->GetGameObject(), FRAME_GAP + FRAME_WIDTH);
}

std::vector<Selectable*> FocusNavigator::Candidates() const {
    std::vector<Selectable*> out;
    GameObject* scope = _scope.Get();
    if (!scope || !scope->ActiveInHierarchy()) return out;
    for (Selectable* s : scope->GetComponentsInChildren<Selectable>()) {
        if (!s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
        const auto* rt = s->GetGameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect r = rt->CanvasRect();
        // Written as not greater than zero so that a NaN size is refused along with empty and
        // negative ones.
        if (!(r.w > 0) || !(r.h > 0) || !Reachable(s)) continue;
        out.push_back(s);
    }
    return out;
}

// Tries the lists around from, innermost first, using only those that scroll along the move. In a
// horizontal row inside a vertical list, Right looks in the row first, while Down skips the row
// and looks through the outer list's content.
Selectable* FocusNavigator::Neighbour(const std::vector<Selectable*>& candidates, const Selectable* from,
                                      Move move) {
    const Vec2 dir = Direction(move);
    if (!from || dir == Vec2{}) return nullptr;
    // Along a scroll list the next item of the list comes first, seen or not (the list scrolls to
    // it); past the list's end the focus leaves it.
    for (const ScrollList* list : ListsOf(from->GetGameObject())) {
        if (!((dir.x != 0 && list->Horizontal()) || (dir.y != 0 && list->Vertical()))) continue;
        const GameObject* content = list->Content()->GetGameObject();
        if (Selectable* next = Nearest(candidates, from, dir, [content](const Selectable* s) {
                return Within(s->GetGameObject(), content);
            }))
            return next;
    }
    // Elsewhere, items scrolled out of their list's view are left for the list to bring in.
    return Nearest(candidates, from, dir, [](const Selectable* s) { return InView(s); });
}

Selectable* FocusNavigator::DefaultFocus(const std::vector<Selectable*>& candidates) const {
    // The preferred control counts only while it is among the candidates; a disabled or
    // unreachable one falls through to the search by distance.
    if (Selectable* preferred = _preferred.Get())
        for (Selectable* s : candidates)
            if (s == preferred) return s;
    if (candidates.empty()) return nullptr;
    Vec2 centre{Input::REFERENCE_WIDTH * 0.5f, Input::REFERENCE_HEIGHT * 0.5f};
    if (const auto* rt = _scope ? _scope->GetComponent<RectTransform>() : nullptr) {
        const Rect r = rt->CanvasRect();
        centre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    // The nearest in view; one scrolled out of view only when none is.
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // The second pass, over all candidates, runs only if the first found none. bestDistance is
    // then still infinite, so it needs no reset.
    for (const bool needView : {true, false}) {
        for (Selectable* s : candidates) {
            if (needView && !InView(s)) continue;
            const float d = (Centre(s) - centre).SqrLength();
            if (d < bestDistance) {
                bestDistance = d;
                best = s;
            }
        }
        if (best) break;
    }
    return best;
}

// Gives at most one move a frame: at once for a new press, again after REPEAT_DELAY, then every
// REPEAT_INTERVAL while held. When several D-pad buttons are down together, the later test wins.
FocusNavigator::Move FocusNavigator::ReadMove() {
    const Input& in = Input::Instance();
    Move pressed = Move::None;
    if (in.GetGamepadButtonDown(GamepadButton::DPadUp)) pressed = Move::Up;
    if (in.GetGamepadButtonDown(GamepadButton::DPadDown)) pressed = Move::Down;
    if (in.GetGamepadButtonDown(GamepadButton::DPadLeft)) pressed = Move::Left;
    if (in.GetGamepadButtonDown(GamepadButton::DPadRight)) pressed = Move::Right;

    Move held = Move::None;
    if (in.GetGamepadButton(GamepadButton::DPadUp)) held = Move::Up;
    if (in.GetGamepadButton(GamepadButton::DPadDown)) held = Move::Down;
    if (in.GetGamepadButton(GamepadButton::DPadLeft)) held = Move::Left;
    if (in.GetGamepadButton(GamepadButton::DPadRight)) held = Move::Right;
    if (held == Move::None) {
        const Vec2 stick = in.LeftStick();
        if (std::fabs(stick.x) >= STICK_THRESHOLD || std::fabs(stick.y) >= STICK_THRESHOLD) {
            // Only the stronger axis counts, and an exact diagonal goes to the vertical one: (0.8,
            // 0.8), if past the threshold, is Up.
            if (std::fabs(stick.x) > std::fabs(stick.y))
                held = stick.x > 0 ? Move::Right : Move::Left;
            else
                held = stick.y > 0 ? Move::Up : Move::Down;
        }
    }

    const double now = Time::RealTime();
    if (pressed == Move::None && held != Move::None && held != _held) pressed = held;  // the stick tipped
    if (pressed != Move::None) {
        _held = pressed;
        _nextRepeat = now + REPEAT_DELAY;
        return pressed;
    }
    // Records a release as None too, so tipping the stick the same way again counts as a new
    // press.
    _held = held;
    if (held != Move::None && now >= _nextRepeat) {
        // Counted from now rather than from the time that was due, so a long frame gives one move
        // and not a burst.
        _nextRepeat = now + REPEAT_INTERVAL;
        return held;
    }
    return Move::None;
}

void FocusNavigator::Apply(Move move) {
    const std::vector<Selectable*> candidates = Candidates();
    if (candidates.empty()) return;
    Selectable* current = Focused();
    // The focused control may be usable and yet lie outside the scope or be clipped away. It is
    // then treated as no focus, and the default is chosen.
    bool inScope = false;
    for (Selectable* s : candidates) inScope = inScope || s == current;
    if (!inScope) current = nullptr;
    // The first touch of the controller shows where the focus is before it moves anything.
    if (!current || !_padDriving) {
        Focus(current ? current : DefaultFocus(candidates));
        _padDriving = true;
        return;
    }
    if (Selectable* next = Neighbour(candidates, current, move)) Focus(next);
}

void FocusNavigator::Update() {
    const Input& in = Input::Instance();
    for (const PointerEvent& e : in.PointerEvents())
        if (e.phase == PointerPhase::Down) _padDriving = false;
    // Returns before the buttons are read, so South and East do nothing without an active scope
    // either.
    if (!_scope || !_scope->ActiveInHierarchy()) {
        _held = Move::None;
        return;
    }
    if (const Move move = ReadMove(); move != Move::None) Apply(move);
    if (in.GetGamepadButtonDown(GamepadButton::South)) {
        Selectable* current = Focused();
        bool inScope = false;
        // Gathered afresh because the move above may have changed the focus. A match also proves
        // current is not null, as the candidates never hold null.
        for (Selectable* s : Candidates()) inScope = inScope || s == current;
        if (inScope && _padDriving)
            current->Submit();
        else
            Apply(Move::None);
    }
    // Needs neither a focused control nor _padDriving, unlike South.
    if (in.GetGamepadButtonDown(GamepadButton::East) && _back) {
        // The back action may change the scope (a dialog closing): run it on a copy.
        const std::function<void()> back = _back;
        back();
    }
}

void FocusNavigator::LateUpdate() {
    PlaceHighlight();
}

void FocusNavigator::OnDisable() {
    // The highlight hangs under the focused control, not under this object, so it has to be hidden
    // explicitly.
    if (GameObject* h = _highlight.Get()) h->SetActive(false);
}

void FocusNavigator::PlaceHighlight() {
    Selectable* focused = HighlightVisible() ? Focused() : nullptr;
    if (focused && _scope) {
        bool within = false;
        for (const GameObject* o = focused->GetGameObject(); o; o = o->Parent())
            within = within || o == _scope.Get();
        if (!within) focused = nullptr;
    }
    GameObject* h = _highlight.Get();
    if (!focused) {
        if (h) h->SetActive(false);
        return;
    }
    // Built when first needed, and again whenever _highlight gives null.
    if (!h) {
        h = CreateUiObject("FocusHighlight", nullptr);
        // Without this a layout group on the focused control would give the frame a slot among its
        // children.
        h->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
        // Four bars around the control.
        const Vec2 anchors[4][2] = {{{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
        const char* names[4] = {"Top", "Bottom", "Left", "Right"};
        for (int i = 0; i < 4; ++i) {
            GameObject* bar = CreateUiObject(names[i], h);
            auto* rt = bar->GetComponent<RectTransform>();
            rt->SetAnchors(anchors[i][0], anchors[i][1]);
            const bool horizontal = i < 2;
            // The pivot equals the lower anchor, which makes each bar grow inwards from its edge:
            // Top has pivot (0, 1) and hangs down, Right has (1, 0) and extends left. The zero in
            // the size delta lets the bar span the full edge.
            rt->SetPivot(anchors[i][0]);
            rt->SetSizeDelta(horizontal ? Vec2{0, FRAME_WIDTH} : Vec2{FRAME_WIDTH, 0});
            rt->SetAnchoredPosition({0, 0});
            auto* img = bar->AddComponent<Image>();
            img->SetColor(FRAME_COLOR);
            // The bars reach past the control's rect and are its children, so a hit on them would
            // climb to the control and press it from outside.
            img->SetRaycastTarget(false);
        }
        _highlight.Reset(h);
    }
    if (h->Parent() != focused->GetGameObject()) h->SetParent(focused->GetGameObject(), false);
    auto* rt = h->GetComponent<RectTransform>();
    rt->StretchToParent();
    const float out = FRAME_GAP + FRAME_WIDTH;
    // Grows the rect by gap plus width on all sides. With a gap of 4 and a width of 3, the bars
    // would fill the band from 4 to 7 outside the control.
    rt->SetOffsetMin({-out, -out});
    rt->SetOffsetMax({out, out});
    // Later siblings draw on top, so the frame covers children added to the control since.
    h->SetAsLastSibling();
    h->SetActive(true);
}

}  // namespace engine

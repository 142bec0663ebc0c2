/*
 * Scrolls by rewriting the anchored position of the content rect. Drags, the wheel, coasting,
 * glides and the normalized setters pass through SetContentPosition, which clamps at the ends and
 * notifies listeners. Pointer events and the glide calls only leave state behind for later frames:
 * Update picks one mode each frame, a held drag before a glide before inertia. Code that places
 * the content directly must therefore stop the glide and velocity first, or Update moves it on
 * again.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace engine {

// Drag, glide and velocity are left at their defaults, so a copy starts at rest. OnCloned then
// passes the two references through the clone map.
ScrollList::ScrollList(const ScrollList& o)
    : Component(o),
      PointerHandler(o),
      _content(o._content),
      _viewport(o._viewport),
      _horizontal(o._horizontal),
      _vertical(o._vertical),
      _inertia(o._inertia),
      _decelerationRate(o._decelerationRate),
      _scrollSensitivity(o._scrollSensitivity),
      _onValueChanged(o._onValueChanged) {}

void ScrollList::Awake() {
    // The viewport clips; a list is its own viewport unless told otherwise.
    if (!_viewport && !GetComponent<RectMask>()) GetGameObject()->AddComponent<RectMask>();
}

void ScrollList::OnCloned(const CloneMap& map) {
    map.Remap(_content);
    map.Remap(_viewport);
}

void ScrollList::OnDisable() {
    _dragging = false;
    StopMovement();
}

RectTransform* ScrollList::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollList::SetViewport(RectTransform* viewport) {
    _viewport.Reset(viewport);
    if (viewport && !viewport->GetComponent<RectMask>()) viewport->GetGameObject()->AddComponent<RectMask>();
}

// Returns false and leaves both outputs untouched when there is no content. The content's corners
// travel through canvas space into the viewport's; two opposite ones are enough while both objects
// share the same rotation.
bool ScrollList::Bounds(Rect& view, Rect& content) const {
    RectTransform* c = _content.Get();
    if (!c) return false;
    const GameObject* vpObj = _viewport ? _viewport->GetGameObject() : GetGameObject();
    UiFrame vf = RectTransform::FrameOf(vpObj);
    UiFrame cf = c->Frame();
    view = vf.rect;
    Vec2 a = vf.ToLocal(cf.ToCanvas({cf.rect.x, cf.rect.y}));
    Vec2 b = vf.ToLocal(cf.ToCanvas({cf.rect.x + cf.rect.w, cf.rect.y + cf.rect.h}));
    content = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    return true;
}

// Ignores its argument and measures the content where it stands now, so the caller has to place
// the content before asking.
Vec2 ScrollList::ClampOffset(Vec2) const {
    Rect view, content;
    if (!Bounds(view, content)) return {};
    Vec2 d{};
    // Longer than the view: no gap at either end. Shorter: sits at the left (top) end.
    if (_horizontal) {
        // With a view from -200 to 200 and content 1000 wide, a left edge at -150 leaves a gap of
        // 50 and gives -50; a left edge at -850 puts the right edge at 150 and gives +50.
        if (content.w > view.w) {
            if (content.x > view.x)
                d.x = view.x - content.x;
            else if (content.x + content.w < view.x + view.w)
                d.x = view.x + view.w - (content.x + content.w);
        } else {
            d.x = view.x - content.x;
        }
    }
    if (_vertical) {
        const float cTop = content.y + content.h, vTop = view.y + view.h;
        if (content.h > view.h) {
            if (cTop < vTop)
                d.y = vTop - cTop;
            else if (content.y > view.y)
                d.y = view.y - content.y;
        } else {
            d.y = vTop - cTop;
        }
    }
    return d;
}

Vec2 ScrollList::ContentPosition() const {
    return _content ? _content->AnchoredPosition() : Vec2{};
}

void ScrollList::SetContentPosition(Vec2 pos) {
    RectTransform* c = _content.Get();
    if (!c) return;
    Vec2 old = c->AnchoredPosition();
    if (!_horizontal) pos.x = old.x;
    if (!_vertical) pos.y = old.y;
    c->SetAnchoredPosition(pos);
    Vec2 fix = ClampOffset(pos);
    if (fix.x != 0 || fix.y != 0) c->SetAnchoredPosition(pos + fix);
    Vec2 now = c->AnchoredPosition();
    // Compared after the clamp, so a move wholly undone by the ends notifies nobody.
    if (now != old) {
        // Iterating over a copy lets a callback add listeners without invalidating the loop; they
        // are first called on the next change.
        std::vector<Action> listeners = _onValueChanged;
        Vec2 n{HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
        for (auto& fn : listeners)
            if (fn) fn(n);
    }
}

// Measured against the viewport, which stays put, so moving the content does not feed back into
// the drag distance.
Vec2 ScrollList::PointerInView(Vec2 canvas) const {
    const GameObject* vpObj = _viewport ? _viewport->GetGameObject() : GetGameObject();
    return RectTransform::FrameOf(vpObj).ToLocal(canvas);
}

void ScrollList::OnBeginDrag(PointerEventData& e) {
    if (!_content) return;
    // Layout is brought up to date before the start position is captured, so the drag and its
    // clamping work with current sizes.
    LayoutRebuild::ForceRebuildLayout(_content->GetGameObject());
    _dragging = true;
    _gliding = false;
    _velocity = {};
    // From where the finger went down, so the list sticks to it rather than lagging by the threshold.
    _dragStartPointer = PointerInView(e.pressPosition);
    _dragStartContent = ContentPosition();
    _prevPosition = _dragStartContent;
}

void ScrollList::OnDrag(PointerEventData& e) {
    if (!_dragging) return;
    // Taken from the start of the drag rather than summed from deltas: after pulling 80 past an
    // end, the finger has to come back those 80 before the content moves again.
    Vec2 moved = PointerInView(e.position) - _dragStartPointer;
    SetContentPosition(_dragStartContent + moved);
}

void ScrollList::OnEndDrag(PointerEventData&) {
    // The velocity stays, so Update can coast with it when inertia is on.
    _dragging = false;
}

void ScrollList::OnScroll(PointerEventData& e) {
    if (!_content) return;
    _gliding = false;
    _velocity = {};
    // At a sensitivity of 60, a delta of 1 in y moves a vertical list's content by -60 in y, and a
    // horizontal-only list's by +60 in x.
    Vec2 d = e.scrollDelta * _scrollSensitivity;
    // Wheel up shows what lies left (or above); a horizontal-only list takes the vertical wheel too.
    Vec2 step{_horizontal ? (d.x != 0 ? -d.x : (_vertical ? 0 : d.y)) : 0, _vertical ? -d.y : 0};
    SetContentPosition(ContentPosition() + step);
}

void ScrollList::StopMovement() {
    _velocity = {};
    _gliding = false;
}

void ScrollList::Update() {
    if (!_content) return;
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    Vec2 pos = ContentPosition();
    if (_dragging) {
        // Release speed: the recent drag speed, smoothed over a few frames.
        Vec2 v = (pos - _prevPosition) / dt;
        // At 1/60 s per frame this moves a sixth of the way to the newest speed, so holding the
        // finger still before release bleeds the speed off.
        _velocity = Vec2::Lerp(_velocity, v, dt * 10.0f);
    } else if (_gliding) {
        Vec2 to = _glideTarget;
        // Covers a fifth of the remaining distance in a 1/60 s frame; the cap makes a long frame
        // land on the target instead of passing it.
        Vec2 next = pos + (to - pos) * std::min(1.0f, dt * 12.0f);
        if ((to - next).Length() < 0.5f) next = to, _gliding = false;
        SetContentPosition(next);
    } else if (_inertia && _velocity.SqrLength() > 0) {
        // The power makes the decay independent of frame rate: at 0.135, a speed of 1000 falls to
        // about 367 after half a second and 135 after one.
        _velocity = _velocity * std::pow(_decelerationRate, dt);
        // Decay alone never reaches zero, so slow coasting is cut off here.
        if (_velocity.Length() < 1.0f) _velocity = {};
        Vec2 want = pos + _velocity * dt;
        SetContentPosition(want);
        Vec2 got = ContentPosition();
        // Hit an end: that axis stops.
        if (std::fabs(got.x - want.x) > 1e-3f) _velocity.x = 0;
        if (std::fabs(got.y - want.y) > 1e-3f) _velocity.y = 0;
    } else if (!_inertia) {
        _velocity = {};
    }
    _prevPosition = ContentPosition();
}

float ScrollList::NormalizedOnAxis(int axis) const {
    Rect view, content;
    if (!Bounds(view, content)) return 0;
    if (axis == 0) {
        // A 1000 wide content in a 400 wide view has a range of 600: with the view's left at -200,
        // a content left of -500 gives 0.5. Content that fits reports 0.
        float range = content.w - view.w;
        return range > 0 ? Clamp01((view.x - content.x) / range) : 0.0f;
    }
    float range = content.h - view.h;
    return range > 0 ? Clamp01((view.y - content.y) / range) : 0.0f;
}

Vec2 ScrollList::PositionForNormalized(int axis, float v) const {
    Rect view, content;
    Vec2 pos = ContentPosition();
    if (!Bounds(view, content)) return pos;
    v = Clamp01(v);
    if (axis == 0) {
        // The inverse of NormalizedOnAxis: 0.5 in that example wants the content's left at -500,
        // and the difference from where it is now is added to the anchored position.
        float range = content.w - view.w;
        if (range > 0) pos.x += (view.x - range * v) - content.x;
    } else {
        float range = content.h - view.h;
        if (range > 0) pos.y += (view.y - range * v) - content.y;
    }
    return pos;
}

float ScrollList::HorizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
float ScrollList::VerticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}

void ScrollList::SetHorizontalNormalizedPosition(float v) {
    // A glide or coasting left running would carry the content away again on the next Update.
    StopMovement();
    SetContentPosition(PositionForNormalized(0, v));
}

void ScrollList::SetVerticalNormalizedPosition(float v) {
    StopMovement();
    SetContentPosition(PositionForNormalized(1, v));
}

void ScrollList::GlideToNormalized(Vec2 n) {
    if (!_content) return;
    LayoutRebuild::ForceRebuildLayout(_content->GetGameObject());
    Vec2 target = ContentPosition();
    if (_horizontal) target.x = PositionForNormalized(0, n.x).x;
    if (_vertical) target.y = PositionForNormalized(1, n.y).y;
    _velocity = {};
    _glideTarget = target;
    _gliding = true;
}

void ScrollList::ScrollTo(int index, bool immediate) {
    RectTransform* c = _content.Get();
    if (!c) return;
    LayoutRebuild::ForceRebuildLayout(c->GetGameObject());
    const GameObject* item = nullptr;
    int i = 0;
    for (const GameObject* ch : c->GetGameObject()->Children()) {
        if (!ch->ActiveSelf()) continue;
        // Inactive children do not count: with the first of three inactive, index 1 is the third.
        // A negative or too large index finds nothing and leaves the list alone.
        if (i++ == index) {
            item = ch;
            break;
        }
    }
    if (!item) return;
    Rect view, content;
    if (!Bounds(view, content)) return;
    const GameObject* vpObj = _viewport ? _viewport->GetGameObject() : GetGameObject();
    UiFrame vf = RectTransform::FrameOf(vpObj);
    UiFrame itf = RectTransform::FrameOf(item);
    Vec2 centre = vf.ToLocal(itf.ToCanvas({itf.rect.x + itf.rect.w * 0.5f, itf.rect.y + itf.rect.h * 0.5f}));
    Vec2 viewCentre{view.x + view.w * 0.5f, view.y + view.h * 0.5f};
    MoveContent(ContentPosition() + (viewCentre - centre), immediate);
}

void ScrollList::Reveal(const GameObject* item, float margin, bool immediate) {
    RectTransform* c = _content.Get();
    if (!c || !item) return;
    LayoutRebuild::ForceRebuildLayout(c->GetGameObject());
    Rect view, content;
    if (!Bounds(view, content)) return;
    const GameObject* vpObj = _viewport ? _viewport->GetGameObject() : GetGameObject();
    const UiFrame vf = RectTransform::FrameOf(vpObj);
    const UiFrame itf = RectTransform::FrameOf(item);
    // Measured where a glide under way will leave the content.
    const Vec2 pending = _gliding ? _glideTarget - ContentPosition() : Vec2{};
    const Vec2 a = vf.ToLocal(itf.ToCanvas({itf.rect.x, itf.rect.y})) + pending;
    const Vec2 b = vf.ToLocal(itf.ToCanvas({itf.rect.x + itf.rect.w, itf.rect.y + itf.rect.h})) + pending;
    // How far the content moves on one axis; `fromHigh` keeps the high end (the top) of a long item.
    auto shift = [margin](float lo, float hi, float viewLo, float viewHi, bool fromHigh) {
        const float spare = (viewHi - viewLo) - (hi - lo);
        // No room for the whole item, so one end is aligned and the margin is ignored.
        if (spare < 0) return fromHigh ? viewHi - hi : viewLo - lo;
        // Capping the margin at half the spare room keeps the two tests below from both applying.
        // In a view from -200 to 200 with margin 20, an item from 150 to 250 gives -70 and ends at
        // 80 to 180.
        const float m = std::clamp(margin, 0.0f, spare * 0.5f);
        if (lo < viewLo + m) return viewLo + m - lo;
        if (hi > viewHi - m) return viewHi - m - hi;
        return 0.0f;
    };
    Vec2 d{};
    if (_horizontal) d.x = shift(std::min(a.x, b.x), std::max(a.x, b.x), view.x, view.x + view.w, false);
    if (_vertical) d.y = shift(std::min(a.y, b.y), std::max(a.y, b.y), view.y, view.y + view.h, true);
    // An item already in view leaves a running glide alone, but an immediate call still has to
    // jump to that glide's end.
    if (d.x == 0 && d.y == 0 && (!immediate || !_gliding)) return;
    MoveContent(ContentPosition() + pending + d, immediate);
}

void ScrollList::MoveContent(Vec2 target, bool immediate) {
    RectTransform* c = _content.Get();
    if (!c) return;
    if (immediate) {
        StopMovement();
        SetContentPosition(target);
        return;
    }
    // Where the clamped move would land.
    Vec2 before = ContentPosition();
    // A trial move finds the reachable position. Gliding to an unclamped target beyond an end
    // would never come within Update's stopping distance, and the glide would not finish.
    SetContentPosition(target);
    Vec2 landed = ContentPosition();
    // Written straight to the transform, since this only restores the starting point for the
    // glide.
    c->SetAnchoredPosition(before);
    _velocity = {};
    _glideTarget = landed;
    _gliding = true;
}

}  // namespace engine

/*
 * Works out where each UI object's rectangle lies in canvas space. FrameOf climbs to the canvas or
 * root object, then ChildFrame lays each object into its parent's frame on the way back down, with
 * Place doing the anchor arithmetic and PivotRect expressing the rect relative to the pivot.
 * Nothing is cached, so a read sees earlier setter calls at once but costs a walk up the
 * ancestors.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"

namespace engine {

// ---- UiFrame ----

Vec2 UiFrame::ToLocal(Vec2 canvas) const {
    // Undoes ToCanvas in reverse order: shift, turn back, then divide by scale. With the pivot at
    // (100, 50), no rotation and scale 2, canvas (120, 50) becomes local (10, 0).
    Vec2 d = Rotate(canvas - pivotPosition, -rotation);
    return {std::fabs(scale.x) > 1e-6f ? d.x / scale.x : 0.0f,
            std::fabs(scale.y) > 1e-6f ? d.y / scale.y : 0.0f};
}

bool UiFrame::Contains(Vec2 p) const {
    // ToLocal turns a collapsed axis into 0, which usually lies inside the rect, so without this
    // test an object scaled to nothing would still be hit.
    if (std::fabs(scale.x) <= 1e-6f || std::fabs(scale.y) <= 1e-6f) return false;
    return rect.Contains(ToLocal(p));
}

Rect UiFrame::CanvasBounds() const {
    Vec2 c[4] = {ToCanvas({rect.x, rect.y}), ToCanvas({rect.x + rect.w, rect.y}),
                 ToCanvas({rect.x, rect.y + rect.h}), ToCanvas({rect.x + rect.w, rect.y + rect.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

UiFrame UiFrame::Root() {
    UiFrame f;
    f.rect = {-Canvas::REFERENCE_WIDTH * 0.5f, -Canvas::REFERENCE_HEIGHT * 0.5f, Canvas::REFERENCE_WIDTH,
              Canvas::REFERENCE_HEIGHT};
    // The pivot is the middle of the area, so local (-960, -540) maps to canvas (0, 0).
    f.pivotPosition = {Canvas::REFERENCE_WIDTH * 0.5f, Canvas::REFERENCE_HEIGHT * 0.5f};
    return f;
}

// ---- placement ----

void RectTransform::Place(const RectTransform* rt, Rect parent, Vec2 pos, Vec2& pivotLocal, Vec2& size) {
    // Objects without a RectTransform fill the parent.
    const Vec2 aMinF = rt ? rt->_anchorMin : Vec2{0, 0};
    const Vec2 aMaxF = rt ? rt->_anchorMax : Vec2{1, 1};
    const Vec2 pivot = rt ? rt->_pivot : Vec2{0.5f, 0.5f};
    const Vec2 delta = rt ? rt->_sizeDelta : Vec2{0, 0};
    Vec2 aMin{parent.x + parent.w * aMinF.x, parent.y + parent.h * aMinF.y};
    Vec2 aMax{parent.x + parent.w * aMaxF.x, parent.y + parent.h * aMaxF.y};
    // Stretched across a 400 wide parent, a delta of -20 gives 380. Nothing clamps the result, so
    // a large negative delta gives a negative size.
    size = (aMax - aMin) + delta;
    Vec2 span = aMax - aMin;
    // The anchor point lies at the pivot's fraction of the anchored span. Anchors 0.25 and 0.75 in
    // a parent from -200 to 200 span -100 to 100, so pivot 0.5 and position 30 put the pivot at
    // 30.
    pivotLocal = {aMin.x + span.x * pivot.x + pos.x, aMin.y + span.y * pivot.y + pos.y};
}

Rect RectTransform::PivotRect(const RectTransform* rt, Vec2 size) {
    const Vec2 pivot = rt ? rt->_pivot : Vec2{0.5f, 0.5f};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject* child) {
    const RectTransform* rt = child->GetComponent<RectTransform>();
    const Transform& t = child->GetTransform();
    Vec3 lp = t.LocalPosition();
    Vec2 pivotLocal, size;
    Place(rt, parent.rect, {lp.x, lp.y}, pivotLocal, size);
    UiFrame f;
    f.rect = PivotRect(rt, size);
    // The pivot goes through the parent's scale and rotation only; the child's own act about it
    // and cannot move it.
    f.pivotPosition = parent.ToCanvas(pivotLocal);
    f.rotation = parent.rotation + t.LocalRotation();
    Vec3 ls = t.LocalScale();
    float vs = rt ? rt->_visualScale : 1.0f;
    // The visual scale multiplies in here, so descendants inherit it through their parent's frame,
    // while RectOf leaves it out.
    f.scale = {parent.scale.x * ls.x * vs, parent.scale.y * ls.y * vs};
    return f;
}

UiFrame RectTransform::FrameOf(const GameObject* obj) {
    // The parent's frame, up to the canvas, with this object's rect laid into it. Without a canvas
    // the root object stands in for one, so a template built as a root lays out the same as it will
    // under the canvas.
    if (!obj || !obj->Parent() || obj->GetComponent<Canvas>()) return UiFrame::Root();
    return ChildFrame(FrameOf(obj->Parent()), obj);
}

Rect RectTransform::RectOf(const GameObject* obj) {
    if (!obj || !obj->Parent() || obj->GetComponent<Canvas>()) return UiFrame::Root().rect;
    // ChildFrame's rect: the size depends on the parent's rect alone, not on where it sits.
    const RectTransform* rt = obj->GetComponent<RectTransform>();
    Vec2 pivotLocal, size;
    // The position only affects pivotLocal, which is dropped here, so zero will do.
    Place(rt, RectOf(obj->Parent()), {0, 0}, pivotLocal, size);
    return PivotRect(rt, size);
}

// ---- RectTransform ----

Vec2 RectTransform::AnchoredPosition() const {
    Vec3 p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Transform& t = GetTransform();
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
}

Vec2 RectTransform::OffsetMin() const {
    Vec2 pos = AnchoredPosition();
    return {pos.x - _sizeDelta.x * _pivot.x, pos.y - _sizeDelta.y * _pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
    Vec2 pos = AnchoredPosition();
    return {pos.x + _sizeDelta.x * (1 - _pivot.x), pos.y + _sizeDelta.y * (1 - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // The opposite offset must be read before the size changes, as it is derived from it. With
    // pivot 0.5 and offsets -50 and 50, a new minimum of -30 gives size delta 80 and position 10,
    // and the maximum stays 50.
    Vec2 max = OffsetMax();
    _sizeDelta = max - v;
    SetAnchoredPosition({v.x + _sizeDelta.x * _pivot.x, v.y + _sizeDelta.y * _pivot.y});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = OffsetMin();
    _sizeDelta = v - min;
    SetAnchoredPosition({min.x + _sizeDelta.x * _pivot.x, min.y + _sizeDelta.y * _pivot.y});
}

void RectTransform::StretchToParent() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    GameObject* parent = GetGameObject()->Parent();
    // Solves Place's size formula for the delta: 300 wide in a 400 wide parent with anchors 0 and
    // 1 stores -100. The position is untouched, so the rect grows or shrinks about its pivot.
    Rect pr = parent ? RectOf(parent) : UiFrame::Root().rect;
    if (axis == Axis::Horizontal)
        _sizeDelta.x = size - pr.w * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - pr.h * (_anchorMax.y - _anchorMin.y);
}

Rect RectTransform::GetRect() const {
    return RectOf(GetGameObject());
}

UiFrame RectTransform::Frame() const {
    return FrameOf(GetGameObject());
}

void RectTransform::SetCanvasPosition(Vec2 canvas) {
    GameObject* parent = GetGameObject()->Parent();
    UiFrame pf = parent ? FrameOf(parent) : UiFrame::Root();
    Vec2 target = pf.ToLocal(canvas);
    // Where the pivot sits with a zero anchored position; the difference is the new position.
    Vec2 pivotLocal, size;
    Place(this, pf.rect, {0, 0}, pivotLocal, size);
    SetAnchoredPosition(target - pivotLocal);
}

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

GameObject* CreateUiObject(const std::string& name, GameObject* parent) {
    GameObject* obj = parent ? parent->GetScene()->CreateGameObject(name, parent)
                             : Engine::Current().CreateGameObject(name);
    obj->AddComponent<RectTransform>();
    return obj;
}

void BringToFront(GameObject* obj) {
    if (!obj) return;
    GameObject* parent = obj->Parent();
    if (!parent) return;
    const auto& siblings = parent->Children();
    if (!siblings.empty() && siblings.back() == obj) return;
    // Re-parenting appends to the child list; going through the root keeps the scene the same.
    obj->SetParent(nullptr, false);
    obj->SetParent(parent, false);
}

}  // namespace engine

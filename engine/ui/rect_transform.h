#pragma once
// UI layout: every UI object's rectangle, laid out against its parent's rectangle.
//
// Canvas space is the 1920x1080 reference area, origin at the BOTTOM-LEFT, y UP (like the world),
// in reference pixels. A rectangle is placed the way UI designers know it:
//   anchorMin/anchorMax  fractions of the parent's rect the corners hang on (equal = a point)
//   sizeDelta            size added to the anchored span (the size itself when anchors meet)
//   pivot                fraction of the own rect that sits on the anchored position
//   anchored position    offset of the pivot from its anchor point = the GameObject's Transform
//                        local position (x, y), so move/scale/rotate tweens drive UI as well.
// Transform local scale and rotation act about the pivot. Objects below a canvas without a
// RectTransform fill their parent's rect (stretched anchors).
#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {

class Canvas;

// Where a UI object ends up: its rectangle (relative to its pivot, unscaled) and how its pivot
// space maps into canvas space.
struct UiFrame {
    Rect rect;           // local, lower-left corner relative to the pivot
    Vec2 pivotPosition;  // canvas space
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};

    Vec2 ToCanvas(Vec2 local) const {
        return pivotPosition + Rotate({local.x * scale.x, local.y * scale.y}, rotation);
    }
    // Degenerate (zero) scales map everything to the pivot.
    Vec2 ToLocal(Vec2 canvas) const;
    bool Contains(Vec2 canvasPoint) const;
    // Axis-aligned bounds in canvas space.
    Rect CanvasBounds() const;
    // The frame of the 1920x1080 area itself.
    static UiFrame Root();
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vec2 a) { _anchorMin = a; }
    void SetAnchorMax(Vec2 a) { _anchorMax = a; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 p) { _pivot = p; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 s) { _sizeDelta = s; }
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);  // keeps the transform's z

    // Distances of the lower-left / upper-right corners from their anchors.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Anchors at the parent's corners, no offsets: fills the parent exactly.
    void StretchToParent();
    // Sets the size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Computed on demand from the parents.
    Rect GetRect() const;  // local to the pivot
    Vec2 Size() const {
        const Rect r = GetRect();
        return {r.w, r.h};
    }
    UiFrame Frame() const;
    Rect CanvasRect() const { return Frame().CanvasBounds(); }
    Vec2 LocalToCanvas(Vec2 local) const { return Frame().ToCanvas(local); }
    Vec2 CanvasToLocal(Vec2 canvas) const { return Frame().ToLocal(canvas); }
    bool ContainsCanvasPoint(Vec2 canvas) const { return Frame().Contains(canvas); }
    // Moves the object so its pivot lands on a canvas point.
    void SetCanvasPosition(Vec2 canvas);
    Canvas* GetCanvas() const;

    // Extra draw-time scale about the pivot (button press feedback); not part of the layout.
    float VisualScale() const { return _visualScale; }
    void SetVisualScale(float s) { _visualScale = s; }

    // ---- frame math shared by the canvas, layout and raycasts ----
    // The frame of obj: from its canvas (or the root area when it has none) down to it.
    static UiFrame FrameOf(const GameObject* obj);
    // FrameOf(obj).rect, without working out where the rect sits (no turns, no scales).
    static Rect RectOf(const GameObject* obj);
    static UiFrame ChildFrame(const UiFrame& parent, const GameObject* child);
    // Where the child's pivot sits in the parent's local space, and the child's size.
    static void Place(const RectTransform* rt, Rect parentRect, Vec2 anchoredPos, Vec2& pivotLocal,
                      Vec2& size);

private:
    // A rect of this size around the pivot (the middle without a rect transform), local to it.
    static Rect PivotRect(const RectTransform* rt, Vec2 size);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    float _visualScale = 1.0f;
};

// Adds an object with a RectTransform under parent (which may be null: a root).
GameObject* CreateUiObject(const std::string& name, GameObject* parent);

// Moves an object to the end of its parent's children, so it draws above its siblings and takes
// the pointer first (a dialog being shown). Keeps its local placement.
void BringToFront(GameObject* obj);

}  // namespace engine

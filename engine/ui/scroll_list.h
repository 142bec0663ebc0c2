#pragma once
// A scrolling list: a content rect (usually a layout row with a size fitter) moved inside a
// viewport by dragging, with inertia after release and hard clamping at both ends. The viewport is
// the list's own object unless set, and clips what it shows. Scrolls on real time, so lists move
// while the game is paused.
#include <functional>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollList : public Component, public PointerHandler {
public:
    using Action = std::function<void(Vec2)>;

    ScrollList() = default;
    ScrollList(const ScrollList& other);

    void Awake() override;
    void OnCloned(const CloneMap& map) override;
    void OnDisable() override;
    void Update() override;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content.Reset(content); }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // Fraction of the speed kept after one second of coasting.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }
    // Reference pixels per wheel notch.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float s) { _scrollSensitivity = s; }
    void AddListener(Action fn) { _onValueChanged.push_back(std::move(fn)); }

    // 0 = content's left (bottom) end in view, 1 = its right (top) end.
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    // Brings the index-th active child of the content to the middle of the viewport, as far as the
    // ends allow; animated over a short glide unless immediate.
    void ScrollTo(int index, bool immediate = true);
    // Moves the content as little as it takes to show `item` (an object inside it) wholly in the
    // viewport, with `margin` to spare around it where the viewport has the room; an item longer
    // than the viewport shows its left (top) end. Animated over a short glide unless immediate.
    void Reveal(const GameObject* item, float margin = 0, bool immediate = false);
    // Glides to a normalised position (the shop's arrow buttons).
    void GlideToNormalized(Vec2 normalized);
    void StopMovement();
    Vec2 Velocity() const { return _velocity; }
    bool IsDragging() const { return _dragging; }

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    bool HandlesScroll() const override { return true; }
    void OnScroll(PointerEventData& e) override;

private:
    // Content and viewport rects in the viewport's local space.
    bool Bounds(Rect& view, Rect& content) const;
    // How far the content must move to respect the ends.
    Vec2 ClampOffset(Vec2 contentPos) const;
    void SetContentPosition(Vec2 pos);
    Vec2 ContentPosition() const;
    float NormalizedOnAxis(int axis) const;
    Vec2 PositionForNormalized(int axis, float v) const;
    Vec2 PointerInView(Vec2 canvas) const;
    // Moves the content towards `target` (clamped at the ends), at once or by a glide.
    void MoveContent(Vec2 target, bool immediate);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = false;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 60.0f;
    std::vector<Action> _onValueChanged;

    bool _dragging = false;
    Vec2 _dragStartPointer;
    Vec2 _dragStartContent;
    Vec2 _velocity;
    Vec2 _prevPosition;
    bool _gliding = false;
    Vec2 _glideTarget;
};

}  // namespace engine

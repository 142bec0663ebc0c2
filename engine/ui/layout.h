#pragma once
// Automatic layout: rows and columns of children (layout groups), objects sized to their content
// (content size fitters) and per-object overrides (layout elements). Canvases rebuild their layout
// before every draw; ForceRebuildLayout does it at once, for code that reads positions right after
// changing content.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Lays out the active children of its object one after another, top-left first. Children keep
// their own size unless the group controls it (then they get their preferred size).
class LayoutGroup : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Axis GetAxis() const { return _axis; }
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding p) { _padding = p; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }
    bool ControlChildSize() const { return _controlChildSize; }
    void SetControlChildSize(bool on) { _controlChildSize = on; }

    // Padding plus the children and the spacing between them.
    Vec2 PreferredSize() const;
    // Places the children in the object's current rect.
    void Arrange();

protected:
    explicit LayoutGroup(Axis axis) : _axis(axis) {}

private:
    // PreferredSize, keeping each child's slot size in slots when given.
    Vec2 Measure(std::vector<Vec2>* slots) const;

    Axis _axis;
    Padding _padding;
    float _spacing = 0;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _controlChildSize = false;
    std::vector<Vec2> _slots;  // Arrange's room for the slot sizes
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

// Sizes its object to what its content asks for, per axis (a scroll list's content row).
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode HorizontalFit() const { return _horizontal; }
    FitMode VerticalFit() const { return _vertical; }
    void SetHorizontalFit(FitMode m) { _horizontal = m; }
    void SetVerticalFit(FitMode m) { _vertical = m; }

private:
    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

// Overrides what layouts read from an object; negative values mean "not set".
class LayoutElement : public Component {
public:
    float PreferredWidth() const { return _preferredWidth; }
    float PreferredHeight() const { return _preferredHeight; }
    void SetPreferredWidth(float w) { _preferredWidth = w; }
    void SetPreferredHeight(float h) { _preferredHeight = h; }
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool on) { _ignoreLayout = on; }

private:
    float _preferredWidth = -1;
    float _preferredHeight = -1;
    bool _ignoreLayout = false;
};

class LayoutRebuild {
public:
    // Rebuilds the layout of obj and everything below it, innermost first.
    static void ForceRebuildLayout(GameObject* obj);
    // What an object asks for: its layout element, its layout group, or its graphic's content.
    static Vec2 PreferredSize(const GameObject* obj);
    // True when the object takes part in its parent's layout group.
    static bool InLayout(const GameObject* obj);
};

// What a canvas rebuilds every frame: the same as ForceRebuildLayout on its root, in the same
// order, but walking only the objects on the way to a layout group or a size fitter. The way is
// found again whenever the subtree's children or components change, looking only into the parts
// whose version moved.
class LayoutPlan {
public:
    void Rebuild(GameObject* root);
    // Objects the last rebuild walked through (the root included).
    size_t StepCount() const { return _steps.size(); }

private:
    struct Step {
        GameObject* obj;
        uint32_t end;  // one past the last step of this object's subtree
        bool drives;   // has a layout group or a size fitter
    };
    void Plan(GameObject* obj);
    void Run(size_t step);

    std::vector<Step> _steps;
    const GameObject* _root = nullptr;
    uint64_t _version = 0;
    // Subtrees the plan left out, with their versions then, by object.
    using Dropped = std::pair<const GameObject*, uint64_t>;
    static bool ByObject(const Dropped& a, const Dropped& b);
    std::vector<Dropped> _dropped, _nextDropped;
};

}  // namespace engine

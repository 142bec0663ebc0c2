#pragma once
// The root of a UI: a 1920x1080 reference area scaled uniformly into the renderer's 16:9 viewport
// (letterboxed), drawn after the world. Its objects draw in hierarchy order, later siblings on top;
// canvases draw by sort order (then creation), higher on top, and take the pointer in the reverse.
#include <cstdint>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1920.0f;
    static constexpr float REFERENCE_HEIGHT = 1080.0f;

    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    void OnEnable() override;
    void OnDisable() override;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // Lays out and draws the canvas onto the device, inside its viewport.
    void Draw(RenderDevice& device);
    // What Draw lays out, without drawing (frames that draw nothing still keep the layout).
    void Layout();
    // Topmost raycast target under a canvas point, or null.
    GameObject* Raycast(Vec2 canvasPoint) const;
    // The same among the targets accept says yes to.
    GameObject* Raycast(Vec2 canvasPoint, bool (*accept)(const GameObject*)) const;

    // Output pixels <-> canvas space for a device's viewport.
    static Vec2 CanvasToPixels(Vec2 canvas, Rect viewport);
    static Vec2 PixelsToCanvas(Vec2 pixels, Rect viewport);

    // Enabled canvases, bottom first (the order they draw in).
    static std::vector<Canvas*> ActiveCanvases();
    // The same into a list the caller keeps, so a frame's drawing reuses its room.
    static void ActiveCanvases(std::vector<Canvas*>& out);

    // Counters of the last Draw, for tests and benchmarks.
    struct DrawStats {
        int graphics = 0;
        int nodes = 0;
    };
    const DrawStats& LastDraw() const { return _stats; }
    // The way Layout walks to the canvas's layout groups and size fitters.
    const LayoutPlan& GetLayoutPlan() const { return _layout; }

private:
    int _sortOrder = 0;
    uint64_t _serial = 0;
    DrawStats _stats;
    LayoutPlan _layout;  // not copied: a copy walks its own objects
};

// A canvas object under parent (null: a root of the active scene).
GameObject* CreateCanvas(const std::string& name, int sortOrder = 0, GameObject* parent = nullptr);

// Clips the children of its object to its rect (scroll list viewports).
class RectMask : public Component {};

}  // namespace engine

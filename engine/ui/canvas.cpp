/*
 * Keeps the list of enabled canvases, draws each canvas's object tree and finds the object under a
 * point. Drawing and raycasting walk the tree in the same depth-first order, parents before
 * children and earlier siblings first, so what is drawn last is also what gets hit. Both take
 * their frames from RectTransform::ChildFrame and apply alpha groups and masks on the way down.
 * Draw rebuilds the layout itself; Raycast does not, so the layout has to be current before it is
 * called.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

namespace {

// A function-local static is built on first use, so it exists whichever canvas registers first.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t g_canvasSerial = 0;

// The groups on one object, folded into what came from above.
void ApplyGroups(const GameObject* obj, AlphaGroup::State& s) {
    if (!obj->GetComponent<AlphaGroup>()) return;  // most objects have none
    for (const auto& c : obj->Components()) {
        auto* g = dynamic_cast<const AlphaGroup*>(c.get());
        if (!g || !g->Enabled()) continue;
        // The reset comes before the group's own values are folded in: with 0.5 from above and an
        // ignoring group at 0.8, the result is 0.8, not 0.4.
        if (g->IgnoreParentGroups()) s = AlphaGroup::State{};
        s.alpha *= g->GetAlpha();
        s.interactable = s.interactable && g->Interactable();
        s.blocksRaycasts = s.blocksRaycasts && g->BlocksRaycasts();
    }
}

bool Masks(const GameObject* obj) {
    const RectMask* m = obj->GetComponent<RectMask>();
    return m && m->Enabled();
}

struct Drawer {
    const UiDrawContext& ctx;
    Canvas::DrawStats& stats;

    // The groups are passed by value, so what one child folds in does not leak into its siblings.
    void Node(GameObject* obj, const UiFrame& frame, AlphaGroup::State groups) {
        ++stats.nodes;
        ApplyGroups(obj, groups);
        if (groups.alpha <= 0) return;  // nothing below can show
        if (obj->GetComponent<Graphic>())
            for (const auto& c : obj->Components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) {
                    g->Draw(ctx, frame, groups.alpha);
                    ++stats.graphics;
                }
        const bool clip = Masks(obj);
        // Pushed after the object's own graphics, so the mask clips only its children. Each push
        // needs its pop below, or the clip would stay on for the siblings drawn next.
        if (clip) ctx.device.PushClip(ctx.ToPixels(frame.CanvasBounds()));
        for (GameObject* ch : obj->Children())
            if (ch->ActiveSelf() && !ch->IsDestroyPending())
                Node(ch, RectTransform::ChildFrame(frame, ch), groups);
        if (clip) ctx.device.PopClip();
    }
};

bool IsTarget(const GameObject* obj) {
    for (const auto& c : obj->Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->RaycastTarget()) return true;
        if (auto* h = dynamic_cast<const PointerHandler*>(c.get()); h && h->IsRaycastTarget()) return true;
    }
    return false;
}

struct Caster {
    Vec2 point;
    bool (*accept)(const GameObject*) = nullptr;
    GameObject* hit = nullptr;

    // Starts from a fresh state at each object: a group that lets the pointer through cuts off its
    // whole branch at once, so nothing has to be handed down. The canvas object itself is never a
    // hit.
    void Node(GameObject* obj, const UiFrame& frame, bool isCanvas) {
        AlphaGroup::State groups;
        ApplyGroups(obj, groups);
        if (!groups.blocksRaycasts) return;
        const bool inside = frame.Contains(point);
        // Drawn later = on top: the last target that contains the point wins.
        if (!isCanvas && inside && IsTarget(obj) && (!accept || accept(obj))) hit = obj;
        // Without a mask the walk goes on even when the point is outside, because children may
        // reach beyond their parent's frame.
        if (Masks(obj) && !inside) return;
        for (GameObject* ch : obj->Children())
            if (ch->ActiveSelf() && !ch->IsDestroyPending())
                Node(ch, RectTransform::ChildFrame(frame, ch), false);
    }
};

}  // namespace

Canvas::Canvas() : _serial(++g_canvasSerial) {}
// A copy takes a serial of its own, so at equal sort order it comes after the original.
Canvas::Canvas(const Canvas& o) : Component(o), _sortOrder(o._sortOrder), _serial(++g_canvasSerial) {}

// Covers a canvas destroyed while still registered; erasing one that is not in the list does
// nothing.
Canvas::~Canvas() {
    std::erase(Registry(), this);
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    ActiveCanvases(out);
    return out;
}

// Filling the caller's vector lets it reuse the same storage from call to call.
void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled() && !c->GetGameObject()->IsDestroyPending()) out.push_back(c);
    // Serials are unique, so this order is total: no stable sort (and its buffer) needed.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortOrder != b->_sortOrder) return a->_sortOrder < b->_sortOrder;
        return a->_serial < b->_serial;
    });
}

// Canvas y grows upward and pixel y downward, hence the flip. With a viewport half as wide as the
// reference, s is 0.5, and the canvas point (100, REFERENCE_HEIGHT) lands 50 pixels right of the
// viewport's left edge, on its top edge.
Vec2 Canvas::CanvasToPixels(Vec2 c, Rect vp) {
    float s = vp.w / REFERENCE_WIDTH;
    return {vp.x + c.x * s, vp.y + (REFERENCE_HEIGHT - c.y) * s};
}

Vec2 Canvas::PixelsToCanvas(Vec2 p, Rect vp) {
    // Written as a negation so that a NaN width is turned away along with zero and negative ones,
    // before the division.
    if (!(vp.w > 0)) return {};
    float s = REFERENCE_WIDTH / vp.w;
    return {(p.x - vp.x) * s, REFERENCE_HEIGHT - (p.y - vp.y) * s};
}

void Canvas::Layout() {
    GameObject* root = GetGameObject();
    if (root->ActiveInHierarchy()) _layout.Rebuild(root);
}

void Canvas::Draw(RenderDevice& device) {
    _stats = {};
    GameObject* root = GetGameObject();
    if (!root->ActiveInHierarchy()) return;
    // Runs before the viewport check, so the layout is brought up to date even when there is no
    // area to draw into.
    _layout.Rebuild(root);
    Rect vp = device.Viewport();
    if (!(vp.w > 0) || !(vp.h > 0)) return;
    UiDrawContext ctx{device, vp, vp.w / REFERENCE_WIDTH};
    // Nothing of the UI spills into the letterbox bars.
    device.PushClip(vp);
    Drawer d{ctx, _stats};
    d.Node(root, UiFrame::Root(), AlphaGroup::State{});
    device.PopClip();
}

GameObject* Canvas::Raycast(Vec2 point) const {
    return Raycast(point, nullptr);
}

GameObject* Canvas::Raycast(Vec2 point, bool (*accept)(const GameObject*)) const {
    GameObject* root = GetGameObject();
    if (!root->ActiveInHierarchy()) return nullptr;
    // The point is in canvas units, and points exactly on the border still count as inside.
    if (point.x < 0 || point.y < 0 || point.x > REFERENCE_WIDTH || point.y > REFERENCE_HEIGHT) return nullptr;
    Caster c{point, accept};
    c.Node(root, UiFrame::Root(), true);
    return c.hit;
}

GameObject* CreateCanvas(const std::string& name, int sortOrder, GameObject* parent) {
    GameObject* obj = parent ? parent->GetScene()->CreateGameObject(name, parent)
                             : Engine::Current().CreateGameObject(name);
    obj->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    return obj;
}

}  // namespace engine

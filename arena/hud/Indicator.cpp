#include "arena/hud/Indicator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "arena/hud/CameraFollow.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using engine::GameObject;
using engine::Log;
using engine::Rect;
using engine::Vec2;

namespace {

std::vector<engine::Ref<engine::RectTransform>> g_keepOut;

// One step of a HUD rect's way up to its canvas: the object and everything its canvas rect is laid
// out from there (its layout settings, its local place, turn and scale). The same steps give the
// same rect, to the bit.
struct LayoutStep {
    const GameObject* obj = nullptr;
    const engine::RectTransform* rt = nullptr;
    float values[14]{};
};
static_assert(sizeof(LayoutStep) == 2 * sizeof(void*) + 14 * sizeof(float), "compared bytewise: no padding");

void ReadStep(const GameObject* obj, LayoutStep& step) {
    step.obj = obj;
    step.rt = obj->GetComponent<engine::RectTransform>();
    float* v = step.values;
    if (const engine::RectTransform* rt = step.rt) {
        const Vec2 aMin = rt->AnchorMin(), aMax = rt->AnchorMax(), pivot = rt->Pivot(),
                   size = rt->SizeDelta();
        v[0] = aMin.x, v[1] = aMin.y, v[2] = aMax.x, v[3] = aMax.y;
        v[4] = pivot.x, v[5] = pivot.y, v[6] = size.x, v[7] = size.y;
        v[8] = rt->VisualScale();
    } else {
        std::fill(v, v + 9, 0.0f);
    }
    const engine::Transform& t = obj->GetTransform();
    const engine::Vec3 p = t.LocalPosition(), s = t.LocalScale();
    v[9] = p.x, v[10] = p.y, v[11] = t.LocalRotation(), v[12] = s.x, v[13] = s.y;
}

// The HUD's rects in canvas space, and what they were laid out from. They are read once a frame for
// every arrow of that frame, and worked out again only when a step of some rect's way differs.
struct KeepOutFrame {
    const engine::Engine* engine = nullptr;
    int64_t frame = -1;
    uint64_t generation = 0;          // moves on whenever the rects are worked out again
    std::vector<Rect> rects;          // the shown ones, in the list's order
    std::vector<LayoutStep> steps;    // every rect's way up one after another; a hidden one is a blank
    std::vector<LayoutStep> scratch;  // this frame's steps, before they are compared
};
KeepOutFrame g_keepOutFrame;

const KeepOutFrame& KeepOutCanvasRects() {
    KeepOutFrame& cache = g_keepOutFrame;
    const engine::Engine* engine = &engine::Engine::Current();
    const int64_t frame = engine::Time::FrameCount();
    if (cache.engine == engine && cache.frame == frame) return cache;
    const bool sameEngine = cache.engine == engine;
    cache.engine = engine;
    cache.frame = frame;
    // The steps RectTransform::Frame walks: from the rect up to the first object with a canvas or
    // without a parent, which stands for the whole area.
    cache.scratch.clear();
    for (const auto& ref : g_keepOut) {
        const engine::RectTransform* rt = ref.Get();
        if (!rt || !rt->GetGameObject()->ActiveInHierarchy()) {
            cache.scratch.emplace_back();
            continue;
        }
        for (const GameObject* o = rt->GetGameObject(); o->Parent() && !o->GetComponent<engine::Canvas>();
             o = o->Parent())
            ReadStep(o, cache.scratch.emplace_back());
    }
    // An empty list has no room to compare (and memcmp takes no null pointer).
    if (sameEngine && cache.scratch.size() == cache.steps.size() &&
        (cache.steps.empty() ||
         std::memcmp(cache.scratch.data(), cache.steps.data(), cache.steps.size() * sizeof(LayoutStep)) == 0))
        return cache;
    std::swap(cache.steps, cache.scratch);
    static uint64_t generations = 0;  // never reset, so a view never mistakes new rects for old
    cache.generation = ++generations;
    cache.rects.clear();
    for (const auto& ref : g_keepOut)
        if (const engine::RectTransform* rt = ref.Get(); rt && rt->GetGameObject()->ActiveInHierarchy())
            cache.rects.push_back(rt->CanvasRect());
    return cache;
}

// A HUD rect in world space as an arrow sliding along one axis meets it: its stretch across that
// axis, and the stretch along it that it blocks.
struct Band {
    float crossLo, crossHi, lo, hi;
};

// The HUD's rects in world space for one view (its centre and half extents), for slides along x
// and along y: every arrow of a frame looks through the same view, so they are worked out once.
struct KeepOutView {
    uint64_t generation = 0;
    uint32_t key[4]{};
    std::vector<Band> along[2];  // [0]: slides along x, [1]: along y
};
KeepOutView g_keepOutView;

const KeepOutView& KeepOutWorldRects(const KeepOutFrame& canvas, Vec2 c, float w, float h) {
    KeepOutView& view = g_keepOutView;
    const uint32_t key[4] = {std::bit_cast<uint32_t>(c.x), std::bit_cast<uint32_t>(c.y),
                             std::bit_cast<uint32_t>(w), std::bit_cast<uint32_t>(h)};
    if (view.generation == canvas.generation && std::equal(key, key + 4, view.key)) return view;
    view.generation = canvas.generation;
    std::copy(key, key + 4, view.key);
    view.along[0].clear();
    view.along[1].clear();
    for (const Rect& r : canvas.rects) {
        const float sx = 2 * w / engine::Canvas::REFERENCE_WIDTH,
                    sy = 2 * h / engine::Canvas::REFERENCE_HEIGHT;
        const Rect k{c.x - w + r.x * sx, c.y - h + r.y * sy, r.w * sx, r.h * sy};
        view.along[0].push_back({k.y, k.y + k.h, k.x, k.x + k.w});
        view.along[1].push_back({k.x, k.x + k.w, k.y, k.y + k.h});
    }
    return view;
}

std::vector<std::pair<float, float>> g_blocked;

// Slides a picture of half size `half` centred at `centre` along one axis to the nearest place clear
// of every HUD rect (world units) that lies within [lo, hi]; left where it is when there is none.
Vec2 SlideClear(Vec2 centre, float half, bool alongY, float lo, float hi, const KeepOutView& hud) {
    // The stretches of the axis the HUD blocks for a picture at this height (or column), in order;
    // touching ones are merged below. Every arrow asks every frame: the list keeps its room.
    std::vector<std::pair<float, float>>& blocked = g_blocked;
    blocked.clear();
    const float cross = alongY ? centre.x : centre.y;
    for (const Band& k : hud.along[alongY ? 1 : 0]) {
        if (cross + half <= k.crossLo || cross - half >= k.crossHi) continue;
        blocked.emplace_back(k.lo - half, k.hi + half);
    }
    if (blocked.empty()) return centre;
    std::sort(blocked.begin(), blocked.end());
    float& v = alongY ? centre.y : centre.x;
    for (size_t i = 0; i < blocked.size();) {
        const float from = blocked[i].first;
        float to = blocked[i].second;
        for (++i; i < blocked.size() && blocked[i].first <= to; ++i) to = std::max(to, blocked[i].second);
        if (v <= from || v >= to) continue;
        const bool downOk = from >= lo, upOk = to <= hi;
        if (downOk && (!upOk || v - from <= to - v))
            v = from;
        else if (upOk)
            v = to;
        break;
    }
    return centre;
}

}  // namespace

void Indicator::OnCloned(const engine::CloneMap& map) {
    map.Remap(_img);
}

void Indicator::SetInfoIndicator(int type) {
    if (_img) _img->SetSprite(_listSprite[type != 0 ? 1 : 0]);
}

void SetIndicatorKeepOut(std::vector<engine::RectTransform*> hud) {
    g_keepOutFrame = {};
    g_keepOut.clear();
    for (engine::RectTransform* rt : hud) g_keepOut.emplace_back(rt);
}

bool PlaceIndicator(GameObject* indicator, const engine::Collider2D* collider, const CameraFollow* camera,
                    bool turn) {
    if (!indicator) return true;
    if (!collider) {
        Log::Info("No Collider");
        return true;
    }
    if (!camera) {
        indicator->SetActive(false);
        return true;
    }
    // The picture's centre, which may reach past the camera's place near the arena's walls.
    const Vec2 c = camera->GetTransform().Position().xy();
    const Vec2 place = camera->PlaceAt(c);
    // One look at the shape for both questions (ClosestPoint walks the transforms each time); a
    // point that is not a number goes the long way, which says so.
    const engine::Shape2D shape = collider->WorldShape();
    auto closest = [&](Vec2 at) {
        return std::isfinite(at.x) && std::isfinite(at.y) ? engine::ClosestPointOnShape(shape, at)
                                                          : collider->ClosestPoint(at);
    };
    Vec2 p = closest(place);
    const bool visible = camera->CheckIsEnterCamera(p, 0, place);
    float w = camera->_camWidth, h = camera->_camHeight;
    // Away from the walls the picture stands on the camera's place: the same point, the same answer.
    const bool samePoint = std::bit_cast<uint32_t>(c.x) == std::bit_cast<uint32_t>(place.x) &&
                           std::bit_cast<uint32_t>(c.y) == std::bit_cast<uint32_t>(place.y);
    if (!samePoint) p = closest(c);
    const bool shown = !(std::fabs(p.x - c.x) < w && std::fabs(p.y - c.y) < h);
    indicator->SetActive(shown);
    p.x = std::clamp(p.x, c.x - w, c.x + w);
    p.y = std::clamp(p.y, c.y - h, c.y + h);
    engine::Transform& t = indicator->GetTransform();
    const bool right = p.x == c.x + w, left = p.x == c.x - w;
    const bool top = p.y == c.y + h, bottom = p.y == c.y - h;
    if (turn) {
        if (right && top)
            t.SetRotation(-45);
        else if (right && bottom)
            t.SetRotation(-135);
        else if (left && top)
            t.SetRotation(45);
        else if (left && bottom)
            t.SetRotation(135);
        else if (right)
            t.SetRotation(-90);
        else if (left)
            t.SetRotation(90);
        else if (top)
            t.SetRotation(0);
        else if (bottom)
            t.SetRotation(180);
    }
    // The HUD is read at the frame's first arrow, shown or not, as the frame's one look at it.
    const KeepOutFrame& keepOut = KeepOutCanvasRects();
    // A hidden arrow is not drawn: where it would sit is worked out when it shows again.
    if (!shown) return visible;

    // Where the arrow is drawn: wholly inside the view and clear of the HUD's plates and buttons. A
    // turned arrow hangs from its tip at the edge point; one that does not turn sits inside it.
    engine::SpriteRenderer* sr = indicator->GetComponent<engine::SpriteRenderer>();
    if (!sr) {
        t.SetPosition({p.x, p.y, 0});
        return visible;
    }
    if (const engine::Camera* cam = camera->GetComponent<engine::Camera>()) {
        w = cam->HalfWidth();  // the view as drawn, zoom included
        h = cam->HalfHeight();
    }
    const Vec2 size = sr->Size();
    const engine::Vec3 scale = t.LossyScale();
    const float side = std::max(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y));
    const float half = side * 0.5f, gap = side * TIP_GAP;
    const KeepOutView& hud = KeepOutWorldRects(keepOut, c, w, h);
    const float lo = half + gap;
    if (turn) {
        sr->SetPivot({0.5f, 1.0f + TIP_GAP});
        Vec2 tip{std::clamp(p.x, c.x - w, c.x + w), std::clamp(p.y, c.y - h, c.y + h)};
        // The picture's centre hangs inwards from the tip.
        const float a = t.Rotation() * 3.14159265f / 180.0f;
        const Vec2 inward{std::sin(a) * (half + gap), -std::cos(a) * (half + gap)};
        // Turned a slant, the picture's box is wider than the picture: keep the box inside.
        const float box = half * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)));
        const Vec2 centre = tip + inward;
        Vec2 clear{std::clamp(centre.x, c.x - w + box, c.x + w - box),
                   std::clamp(centre.y, c.y - h + box, c.y + h - box)};
        clear = left || right ? SlideClear(clear, box, true, c.y - h + box, c.y + h - box, hud)
                              : SlideClear(clear, box, false, c.x - w + box, c.x + w - box, hud);
        if (!(clear == centre)) tip = clear - inward;
        t.SetPosition({tip.x, tip.y, 0});
    } else {
        sr->SetPivot({0.5f, 0.5f});
        Vec2 centre{std::clamp(p.x, c.x - w + lo, c.x + w - lo), std::clamp(p.y, c.y - h + lo, c.y + h - lo)};
        if (left || right)
            centre = SlideClear(centre, half, true, c.y - h + lo, c.y + h - lo, hud);
        else
            centre = SlideClear(centre, half, false, c.x - w + lo, c.x + w - lo, hud);
        t.SetPosition({centre.x, centre.y, 0});
    }
    return visible;
}

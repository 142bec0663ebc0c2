#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/renderable.h"

namespace engine {

namespace {
Renderer* g_renderer = nullptr;
// One stamp for every renderer, so a group never mistakes another pass's answer for this one's.
uint64_t g_frameStamp = 0;
}  // namespace

Renderer::Renderer(Engine& engine, RenderDevice& device) : _engine(engine), _device(device) {
    _previous = g_renderer;
    g_renderer = this;
    _previousDevice = RenderDevice::Current();
    RenderDevice::SetCurrent(&device);
    _engine.AddSystem(this);
}

Renderer::~Renderer() {
    _engine.RemoveSystem(this);
    if (g_renderer == this) g_renderer = _previous;
    if (RenderDevice::Current() == &_device) RenderDevice::SetCurrent(_previousDevice);
}

Renderer* Renderer::Current() {
    return g_renderer;
}

Renderer::PassId Renderer::AddOverlayPass(int order, OverlayPass pass, OverlayPass withoutDrawing) {
    PassId id = _nextPassId++;
    auto p = std::make_unique<Pass>(Pass{id, order, std::move(pass), std::move(withoutDrawing)});
    // Stable: after every pass of the same order.
    auto at = std::upper_bound(_passes.begin(), _passes.end(), order,
                               [](int o, const std::unique_ptr<Pass>& q) { return o < q->order; });
    _passes.insert(at, std::move(p));
    return id;
}

void Renderer::RemoveOverlayPass(PassId id) {
    for (auto& p : _passes)
        if (p->id == id) p->removed = true;
    if (!_inPasses) std::erase_if(_passes, [](const std::unique_ptr<Pass>& p) { return p->removed; });
}

size_t Renderer::OverlayPassCount() const {
    return static_cast<size_t>(std::count_if(_passes.begin(), _passes.end(),
                                             [](const std::unique_ptr<Pass>& p) { return !p->removed; }));
}

std::vector<Renderable*> Renderer::CollectDrawList() const {
    std::vector<Renderable*> list;
    for (const Renderable::DrawEntry& e : Renderable::DrawOrder())
        if (e.renderable && e.engine == &_engine) list.push_back(e.renderable);
    return list;
}

void Renderer::SpritePass(bool draw) {
    Camera* camera = Camera::Main();
    if (!camera) {
        if (draw && !_warnedNoCamera) {
            const std::vector<Renderable::DrawEntry>& order = Renderable::DrawOrder();
            const bool any = std::any_of(order.begin(), order.end(), [this](const Renderable::DrawEntry& e) {
                return e.engine == &_engine;
            });
            if (any) {
                Log::Warning("Renderer: no camera, sprites are not drawn");
                _warnedNoCamera = true;
            }
        }
        return;
    }
    _stats.hadCamera = true;
    _warnedNoCamera = false;
    const Rect view = camera->WorldBounds();
    const uint64_t frame = ++g_frameStamp;
    if (!draw) {
        // Only the groups hear the question (skeletons go by their answer): the same groups the
        // drawing walk would ask, those over a renderable drawn in this engine. Nothing is sorted.
        Renderable::Settle();
        for (const Renderable* p : Renderable::Grouped())
            if (p->DrawnEngine() == &_engine && !p->Group()->MayBeVisible(view, frame) &&
                p->StaysInCullGroup())
                ++_stats.culled;
        return;
    }
    const std::vector<Renderable::DrawEntry>& order = Renderable::DrawOrder();
    _device.DrawRect(_device.Viewport(), camera->BackgroundColor(), true);
    // Straight over the sorted list: a renderable made by a draw hook waits for the next merge,
    // and one destroyed meanwhile leaves a null slot.
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i].engine != &_engine) continue;
        Renderable* p = order[i].renderable;
        if (!p) continue;
        if (const CullingGroup* group = p->Group();
            group && !group->MayBeVisible(view, frame) && p->StaysInCullGroup()) {
            ++_stats.culled;
            continue;
        }
        p->Draw(_device, *camera);
        ++_stats.renderables;
    }
}

void Renderer::RunPasses(bool draw) {
    // This frame's passes: one added meanwhile waits for the next frame, one removed is skipped.
    _running.clear();
    for (auto& p : _passes)
        if (!p->removed) _running.push_back(p.get());
    _inPasses = true;
    for (size_t i = 0; i < _running.size(); ++i) {
        Pass* p = _running[i];
        const OverlayPass& fn = draw ? p->fn : p->withoutDrawing;
        if (p->removed || !fn) continue;
        fn(_device);
        ++_stats.overlays;
    }
    _inPasses = false;
    std::erase_if(_passes, [](const std::unique_ptr<Pass>& p) { return p->removed; });
}

void Renderer::Render() {
    _stats = {};
    _stats.drawn = _drawing;
    if (_drawing) _device.BeginFrame();
    SpritePass(_drawing);
    RunPasses(_drawing);
    if (_drawing) _device.Present();
}

}  // namespace engine

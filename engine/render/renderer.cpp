#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderable.h"

namespace engine {

namespace {
Renderer* g_renderer = nullptr;
}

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

Renderer::PassId Renderer::AddOverlayPass(int order, OverlayPass pass) {
    PassId id = _nextPassId++;
    Pass p{id, order, std::move(pass)};
    // Stable: after every pass of the same order.
    auto at = std::upper_bound(_passes.begin(), _passes.end(), order,
                               [](int o, const Pass& q) { return o < q.order; });
    _passes.insert(at, std::move(p));
    return id;
}

void Renderer::RemoveOverlayPass(PassId id) {
    std::erase_if(_passes, [id](const Pass& p) { return p.id == id; });
}

std::vector<Renderable*> Renderer::CollectDrawList() const {
    std::vector<Renderable*> list;
    for (Renderable* r : Renderable::All()) {
        GameObject* go = r->GetGameObject();
        if (!go || go->GetScene()->GetEngine() != &_engine || !r->IsActiveAndEnabled()) continue;
        list.push_back(r);
    }
    std::sort(list.begin(), list.end(), [](const Renderable* a, const Renderable* b) {
        if (a->GetSortingLayer() != b->GetSortingLayer()) return a->GetSortingLayer() < b->GetSortingLayer();
        if (a->GetSortingOrder() != b->GetSortingOrder()) return a->GetSortingOrder() < b->GetSortingOrder();
        return a->CreationSerial() < b->CreationSerial();
    });
    return list;
}

void Renderer::Render() {
    _stats = {};
    _device.BeginFrame();
    Camera* camera = Camera::Main();
    Rect vp = _device.Viewport();
    if (camera) {
        _stats.hadCamera = true;
        _warnedNoCamera = false;
        _device.DrawRect(vp, camera->BackgroundColor(), true);
        std::vector<Renderable*> list = CollectDrawList();
        // Draw hooks must not destroy or create renderables; handles guard the list anyway.
        std::vector<Ref<Renderable>> refs(list.begin(), list.end());
        for (auto& r : refs)
            if (Renderable* p = r.Get()) {
                p->Draw(_device, *camera);
                ++_stats.renderables;
            }
    } else if (!_warnedNoCamera && !CollectDrawList().empty()) {
        Log::Warning("Renderer: no camera, sprites are not drawn");
        _warnedNoCamera = true;
    }
    // A pass may add or remove passes while it runs: walk the ids, run a copy of each function.
    std::vector<PassId> ids;
    ids.reserve(_passes.size());
    for (auto& p : _passes) ids.push_back(p.id);
    for (PassId id : ids) {
        auto it = std::find_if(_passes.begin(), _passes.end(), [id](const Pass& p) { return p.id == id; });
        if (it == _passes.end() || !it->fn) continue;
        OverlayPass fn = it->fn;
        fn(_device);
        ++_stats.overlays;
    }
    _device.Present();
}

}  // namespace engine

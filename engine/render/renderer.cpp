#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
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
    for (const Renderable::DrawEntry& e : Renderable::DrawOrder())
        if (e.renderable && e.engine == &_engine) list.push_back(e.renderable);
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
        // Straight over the sorted list: a renderable made by a draw hook waits for the next merge,
        // and one destroyed meanwhile leaves a null slot.
        const std::vector<Renderable::DrawEntry>& order = Renderable::DrawOrder();
        const Rect view = camera->WorldBounds();
        // One stamp for every renderer, so a group never mistakes another pass's answer for this one's.
        static uint64_t frameStamp = 0;
        const uint64_t frame = ++frameStamp;
        for (size_t i = 0; i < order.size(); ++i) {
            Renderable* p = order[i].renderable;
            if (!p || order[i].engine != &_engine) continue;
            if (const CullingGroup* group = p->GetGameObject()->CullGroup();
                group && !group->MayBeVisible(view, frame) && p->StaysInCullGroup()) {
                ++_stats.culled;
                continue;
            }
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

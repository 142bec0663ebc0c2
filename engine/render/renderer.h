#pragma once
// The render system: in the engine's Render hook it clears the frame, draws every enabled renderable
// through the main camera (sorted by layer, order, creation), runs the overlay passes (the UI canvas
// registers one) in their order, and presents.
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;
class Renderable;

class Renderer : public EngineSystem {
public:
    using OverlayPass = std::function<void(RenderDevice&)>;
    using PassId = int;

    // Adds itself to the engine's systems and becomes current; removes itself when destroyed.
    Renderer(Engine& engine, RenderDevice& device);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the running app (null when there is none, e.g. in plain engine tests).
    static Renderer* Current();

    RenderDevice& Device() { return _device; }
    Engine& GetEngine() { return _engine; }

    void Render() override;

    // Lower orders draw first; equal orders in the order they were added. The id removes it again.
    PassId AddOverlayPass(int order, OverlayPass pass);
    void RemoveOverlayPass(PassId id);
    size_t OverlayPassCount() const { return _passes.size(); }

    // The renderables the pass would draw now, in draw order.
    std::vector<Renderable*> CollectDrawList() const;

    struct FrameStats {
        int renderables = 0;  // drawn this frame
        int culled = 0;       // passed over with their culling group out of view
        int overlays = 0;
        bool hadCamera = false;
    };
    const FrameStats& LastFrame() const { return _stats; }

private:
    struct Pass {
        PassId id;
        int order;
        OverlayPass fn;
    };

    Engine& _engine;
    RenderDevice& _device;
    Renderer* _previous = nullptr;
    RenderDevice* _previousDevice = nullptr;
    std::vector<Pass> _passes;
    PassId _nextPassId = 1;
    FrameStats _stats;
    bool _warnedNoCamera = false;
};

}  // namespace engine

#pragma once
// The render system: in the engine's Render hook it clears the frame, draws every enabled renderable
// through the main camera (sorted by layer, order, creation), runs the overlay passes (the UI canvas
// registers one) in their order, and presents.
//
// With drawing off (headless runs that want no picture) a frame draws nothing and presents nothing;
// it only works out what the game reads back from the drawing: which culling groups the camera
// sees (a skeleton poses only a fish in view) and, through the passes that ask for it, the UI
// layout. A match therefore plays exactly the same with and without a picture.
#include <functional>
#include <memory>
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

    bool Drawing() const { return _drawing; }
    void SetDrawing(bool on) { _drawing = on; }

    // Lower orders draw first; equal orders in the order they were added. The id removes it again.
    // withoutDrawing runs instead of the pass on frames that draw nothing (the UI's layout).
    PassId AddOverlayPass(int order, OverlayPass pass, OverlayPass withoutDrawing = nullptr);
    void RemoveOverlayPass(PassId id);
    size_t OverlayPassCount() const;

    // The renderables the pass would draw now, in draw order.
    std::vector<Renderable*> CollectDrawList() const;

    struct FrameStats {
        int renderables = 0;  // drawn this frame
        int culled = 0;       // passed over with their culling group out of view
        int overlays = 0;
        bool hadCamera = false;
        bool drawn = false;  // false on frames that draw nothing
    };
    const FrameStats& LastFrame() const { return _stats; }

private:
    struct Pass {
        PassId id;
        int order;
        OverlayPass fn;
        OverlayPass withoutDrawing;
        bool removed = false;
    };
    // Walks the sprite pass: draws (or, without drawing, only asks the culling groups).
    void SpritePass(bool draw);
    void RunPasses(bool draw);

    Engine& _engine;
    RenderDevice& _device;
    Renderer* _previous = nullptr;
    RenderDevice* _previousDevice = nullptr;
    // Passes stay where they are in memory while the frame runs them, so one may add or remove
    // passes (itself too) from inside its call; removed ones go after the frame.
    std::vector<std::unique_ptr<Pass>> _passes;
    std::vector<Pass*> _running;  // this frame's passes, kept for its capacity
    bool _inPasses = false;
    bool _drawing = true;
    PassId _nextPassId = 1;
    FrameStats _stats;
    bool _warnedNoCamera = false;
};

}  // namespace engine

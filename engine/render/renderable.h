#pragma once
// Base of every component the sprite pass draws (sprites, particle emitters). The pass sorts them by
// sorting layer, then order in layer, then creation order, and draws the enabled ones through the
// active camera.
#include <cstdint>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {

class Camera;
class CullingGroup;
class RenderDevice;

// Sorting layers the game uses, back to front; any int works, these are the names.
namespace SortingLayer {
constexpr int BACKGROUND = -100;
constexpr int DEFAULT = 0;
constexpr int FOREGROUND = 100;
}  // namespace SortingLayer

class Renderable : public Component {
public:
    Renderable();
    Renderable(const Renderable& other);  // a copy is drawn after every older renderable
    ~Renderable() override;

    int GetSortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) {
        if (layer == _sortingLayer) return;
        _sortingLayer = layer;
        KeyChanged();
    }
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        if (order == _sortingOrder) return;
        _sortingOrder = order;
        KeyChanged();
    }
    // Ties in layer and order are drawn in creation order.
    uint64_t CreationSerial() const { return _serial; }

    // Draws through the camera onto the device; called by the sprite pass.
    virtual void Draw(RenderDevice& device, const Camera& camera) = 0;
    // Whether what this draws stays within the culling group above it (see culling_group.h); a
    // renderable that leaves things behind in the world (particles) answers no and is always drawn.
    virtual bool StaysInCullGroup() const { return true; }

    // Every live renderable (of every engine), in no particular order.
    static const std::vector<Renderable*>& All();
    // Every live renderable in draw order (layer, order, creation), kept sorted as renderables come,
    // go and change order, so a frame does not sort. Next to each, the engine it is drawn in while
    // it is active and enabled (null otherwise), so passing over the ones that are not costs no
    // visit to them; slots of renderables destroyed since the last call read null.
    struct DrawEntry {
        Renderable* renderable;
        const Engine* engine;
    };
    static const std::vector<DrawEntry>& DrawOrder();
    // The renderables of the draw order that lie under a culling group, in no particular order:
    // a frame that draws nothing asks only their groups. Up to date once Settle (or DrawOrder)
    // has run.
    static const std::vector<Renderable*>& Grouped();
    // Works out the engine and culling group of the renderables made since the last call; the
    // draw order itself is merged only when asked for, so frames that draw nothing never sort.
    static void Settle();
    // The engine it is drawn in (null while inactive or disabled) and the culling group over it,
    // once settled.
    const Engine* DrawnEngine() const { return _drawnIn; }
    const CullingGroup* Group() const { return _group; }

protected:
    int _sortingLayer = SortingLayer::DEFAULT;
    int _sortingOrder = 0;

private:
    void Register();
    void KeyChanged();
    static void StateChanged(Component* c);
    const Engine* DrawnIn() const;
    // Works out _drawnIn and _group again and keeps the grouped list in step.
    void Refresh();
    uint64_t _serial = 0;
    const Engine* _drawnIn = nullptr;
    const CullingGroup* _group = nullptr;
    size_t _groupedSlot = static_cast<size_t>(-1);
    size_t _index = 0;
    size_t _orderSlot = 0;      // in the sorted list, or in the list of those still to merge in
    bool _orderPending = true;  // waits to be merged into the sorted list
    size_t _freshSlot = static_cast<size_t>(-1);  // in the list of those not yet settled
};

}  // namespace engine

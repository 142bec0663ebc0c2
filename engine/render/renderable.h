#pragma once
// Base of every component the sprite pass draws (sprites, particle emitters). The pass sorts them by
// sorting layer, then order in layer, then creation order, and draws the enabled ones through the
// active camera.
#include <cstdint>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {

class Camera;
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
    void SetSortingLayer(int layer) { _sortingLayer = layer; }
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Ties in layer and order are drawn in creation order.
    uint64_t CreationSerial() const { return _serial; }

    // Draws through the camera onto the device; called by the sprite pass.
    virtual void Draw(RenderDevice& device, const Camera& camera) = 0;

    // Every live renderable (of every engine), in no particular order; the pass filters and sorts.
    static const std::vector<Renderable*>& All();

protected:
    int _sortingLayer = SortingLayer::DEFAULT;
    int _sortingOrder = 0;

private:
    void Register();
    uint64_t _serial = 0;
    size_t _index = 0;
};

}  // namespace engine

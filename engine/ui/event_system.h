#pragma once
// Routes pointers (mouse and fingers) to the UI and draws the canvases.
//
// Each frame, after Input latched, every pointer event goes to the topmost raycast target under it:
// canvases from the highest sort order down, inside a canvas the object drawn last first. Inactive
// objects and groups that do not block raycasts are passed over. The handler found above the hit
// keeps the pointer until it goes up. A pointer over no UI element is left to the game.
//
// One EventSystem is current at a time (the newest alive). Made with an engine it adds itself to
// the engine's systems (after the Input); with a renderer it also draws the canvases as an overlay
// pass.
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Canvas;
class Renderer;
class RenderDevice;

class EventSystem : public EngineSystem {
public:
    // Pointer travel (reference pixels) before a press turns into a drag.
    static constexpr float DRAG_THRESHOLD = 12.0f;
    // The canvases draw after everything else the renderer draws by default.
    static constexpr int OVERLAY_ORDER = 1000;

    EventSystem();
    explicit EventSystem(Engine& engine);
    EventSystem(Engine& engine, Renderer& renderer, int overlayOrder = OVERLAY_ORDER);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Instance();
    static bool HasInstance();

    void BeginFrame() override;
    // Routes one pointer event now (BeginFrame does this for the frame's events).
    void Process(const PointerEvent& e);
    void ProcessWheel(Vec2 canvasPosition, Vec2 delta);

    // True while the pointer is held by a UI element, or (the mouse) hovers over one.
    bool IsPointerOverUI(int pointerId = Input::MOUSE_POINTER_ID) const;
    // Topmost raycast target under a canvas point, across canvases; null over the game. A region
    // that yields to presses (the floating stick) gives way to a press-taking control beneath it.
    GameObject* Raycast(Vec2 canvasPoint) const;
    // The object whose handler holds the pointer (null when none).
    GameObject* PressedObject(int pointerId) const;

    // Keyboard focus (a text input being edited).
    PointerHandler* Selected() const;
    void SetSelected(Component* handler);

    // Draws every active canvas, lowest sort order first.
    void DrawCanvases(RenderDevice& device);
    // Their layout only, on frames that draw nothing.
    void LayOutCanvases();

private:
    struct PointerState {
        Ref<Component> press;  // handler of the press
        Ref<Component> drag;   // handler that takes a drag
        bool overUi = false;
        bool dragging = false;
        bool inside = true;
        PointerEventData data;
    };

    static PointerHandler* AsHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }
    // The nearest enabled handler from obj upwards that accepts, or null.
    template <class Pred>
    static Component* FindHandler(GameObject* obj, Pred accepts);
    static bool IsWithin(const GameObject* obj, const GameObject* ancestor);
    // Whether the nearest handler of obj takes presses and is no catch-all region.
    static bool TakesPressFirst(const GameObject* obj);
    void Down(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Up(const PointerEvent& e, bool cancelled);

    std::map<int, PointerState> _pointers;
    Ref<Component> _selected;
    Engine* _engine = nullptr;
    Renderer* _renderer = nullptr;
    int _passId = 0;
    EventSystem* _previous = nullptr;
    bool _idle = false;
    std::vector<Canvas*> _drawList;  // the frame's canvases, kept for its room

    struct IdleTag {};
    explicit EventSystem(IdleTag);
};

}  // namespace engine

#pragma once
// The frame-time overlay (F3 in the window): frames per second, the frame time (mean and worst),
// where the frame's time goes (physics, objects, drawing), how many objects the scenes hold and how
// many draw calls the last frame made. Figures are taken over the last half second of real time
// and drawn over everything, at the picture's left edge below the band a HUD keeps its plates in
// (the top corners and the top middle), above the lower corners where on-screen controls sit. The
// text scales with the picture's height, never under MIN_TEXT pixels.
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace engine {

class FrameOverlay {
public:
    static constexpr double WINDOW_SECONDS = 0.5;
    static constexpr int OVERLAY_ORDER = 100000;    // above the UI
    static constexpr float TOP_SHARE = 0.31f;       // of the picture's height, kept clear above it
    static constexpr float TEXT_SHARE = 1.0f / 45;  // text height, of the picture's height
    static constexpr int MIN_TEXT = 10;             // pixels

    FrameOverlay(Engine& engine, Renderer& renderer);
    ~FrameOverlay();
    FrameOverlay(const FrameOverlay&) = delete;
    FrameOverlay& operator=(const FrameOverlay&) = delete;

    // Shown, the engine times its frames; hidden, it costs nothing.
    void SetVisible(bool on);
    bool Visible() const { return _visible; }
    void Toggle() { SetVisible(!_visible); }

    // What it shows now (worked out every half second).
    const std::vector<std::string>& Lines() const { return _lines; }
    // Where the last frame drew it, in window pixels (y down), and its text height.
    Rect Panel() const { return _panel; }
    int TextPixels() const { return _textPixels; }

private:
    using Clock = std::chrono::steady_clock;
    void Draw(RenderDevice& device);
    void Sample(RenderDevice& device);

    Engine& _engine;
    Renderer& _renderer;
    Renderer::PassId _pass = 0;
    bool _visible = false;
    std::vector<std::string> _lines;
    Rect _panel;
    int _textPixels = 0;
    // The window being summed.
    Clock::time_point _windowStart;
    int _frames = 0;
    double _total = 0, _worst = 0, _physics = 0, _objects = 0, _render = 0;
};

}  // namespace engine

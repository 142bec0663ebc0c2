/*
 * Draws a small panel of frame figures through an overlay pass of the renderer. On each drawn
 * frame, Draw first lets Sample add the engine's last frame times to running sums; once
 * WINDOW_SECONDS have passed, Sample turns the sums into text lines and starts over. Between those
 * moments the same lines are drawn again. While hidden, the pass stays registered but returns at
 * once.
 */
#include "engine/platform/frame_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

}  // namespace

FrameOverlay::FrameOverlay(Engine& engine, Renderer& renderer) : _engine(engine), _renderer(renderer) {
    _pass = _renderer.AddOverlayPass(OVERLAY_ORDER, [this](RenderDevice& device) { Draw(device); });
}

FrameOverlay::~FrameOverlay() {
    // The pass's callback holds a pointer to this object, so it has to go before the overlay does.
    _renderer.RemoveOverlayPass(_pass);
    if (_visible) _engine.SetTiming(false);
}

void FrameOverlay::SetVisible(bool on) {
    if (on == _visible) return;
    _visible = on;
    _engine.SetTiming(on);
    // Empty lines make the first Sample write figures at once instead of after half a second.
    _lines.clear();
    _frames = 0;
    _total = _worst = _physics = _objects = _render = 0;
    _windowStart = Clock::now();
}

void FrameOverlay::Sample(RenderDevice& device) {
    // This frame's physics and objects are in; its drawing and total come with the next frame, so
    // those are the last frame's.
    const Engine::FrameTimes& t = _engine.LastFrameTimes();
    ++_frames;
    _total += t.total;
    _worst = std::max(_worst, t.total);
    _physics += t.physics;
    _objects += t.objects;
    _render += t.render;
    const Clock::time_point now = Clock::now();
    const double span = std::chrono::duration<double>(now - _windowStart).count();
    if (span < WINDOW_SECONDS && !_lines.empty()) return;
    size_t objects = 0;
    for (const auto& scene : _engine.Scenes()) objects += scene->ObjectCount();
    const double n = std::max(1, _frames);
    // Times are in seconds: with 0.5 s in total, share is 200, and 0.1 s of physics shows as 20%.
    // A zero total shows 0%.
    const double share = _total > 0 ? 100.0 / _total : 0;
    _lines = {
        Format("%.0f fps   frame %.2f ms (worst %.2f)", span > 0 ? _frames / span : 0, 1000 * _total / n,
               1000 * _worst),
        Format("physics %.0f%%   objects %.0f%%   drawing %.0f%%", _physics * share, _objects * share,
               _render * share),
        Format("%.0f objects   %.0f draw calls", static_cast<double>(objects),
               static_cast<double>(device.DrawCallsLastFrame())),
    };
    _frames = 0;
    _total = _worst = _physics = _objects = _render = 0;
    _windowStart = now;
}

void FrameOverlay::Draw(RenderDevice& device) {
    if (!_visible || !_renderer.Drawing()) return;
    Sample(device);
    const Rect vp = device.Viewport();
    // A picture 1080 pixels high gets 24 pixel text, 720 gets 16; 360 would get 8 and is raised to
    // 10.
    const int px = std::max(MIN_TEXT, static_cast<int>(std::lround(vp.h * TEXT_SHARE)));
    const float pad = px * 0.5f, line = px * 1.3f;
    float width = 0;
    for (const std::string& l : _lines) width = std::max(width, device.MeasureText(l, px).x);
    const float top = vp.y + std::round(vp.h * TOP_SHARE);
    _panel = {vp.x + pad, top, width + 2 * pad, line * static_cast<float>(_lines.size()) + pad};
    _textPixels = px;
    device.DrawRect(_panel, {0, 0, 0, 0.65f}, true);
    for (size_t i = 0; i < _lines.size(); ++i)
        device.DrawText(_lines[i], {vp.x + 2 * pad, top + pad * 1.5f + line * static_cast<float>(i)}, px,
                        {1, 1, 0.6f, 1});
}

}  // namespace engine

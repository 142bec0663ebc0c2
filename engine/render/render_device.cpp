/*
 * Keeps the process-wide current device and texture generations, does shared rectangle maths, and
 * implements a device that draws nothing but answers like a real one. A null-device draw is tested
 * against the innermost clip, counted, then stored if recording is on. Recorded calls last until
 * the next BeginFrame, while the counters run on for the device's lifetime.
 */
#include "engine/render/render_device.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/render/detail/texture_source.h"

namespace engine {

namespace {
RenderDevice* g_device = nullptr;
// Counted up before use, so the first device gets 1 and a holder that starts at 0 sees a mismatch.
std::atomic<uint64_t> g_generations{0};
}  // namespace

RenderDevice::RenderDevice() {
    NewTextureGeneration();
}

RenderDevice::~RenderDevice() {
    if (g_device == this) g_device = nullptr;
}

RenderDevice* RenderDevice::Current() {
    return g_device;
}
void RenderDevice::SetCurrent(RenderDevice* device) {
    g_device = device;
}

void RenderDevice::NewTextureGeneration() {
    _generation = ++g_generations;
}

Rect RenderDevice::LetterboxViewport(Vec2 out) {
    // Written as negated comparisons so that NaN also ends here, as do zero and negative sizes.
    if (!(out.x > 0) || !(out.y > 0)) return {0, 0, 0, 0};
    constexpr float ASPECT = 16.0f / 9.0f;
    // Full width is tried first, and full height used if that is too tall: 2000x900 would need
    // 1125 rows, so it becomes 1600x900 at x 200, while 1920x1200 becomes 1920x1080 at y 60.
    float w = out.x, h = out.x / ASPECT;
    if (h > out.y) {
        h = out.y;
        w = out.y * ASPECT;
    }
    // Whole pixels, so bars and content never share a blended row.
    w = std::round(w);
    h = std::round(h);
    return {std::floor((out.x - w) * 0.5f), std::floor((out.y - h) * 0.5f), w, h};
}

Rect IntersectRects(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// ---- null device ----

NullRenderDevice::NullRenderDevice(Vec2 outputSize) : _outputSize(outputSize) {}

NullRenderDevice::~NullRenderDevice() = default;

TextureHandle NullRenderDevice::LoadTexture(std::string_view path) {
    std::string key(path);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    TextureHandle h;
    if (path == WHITE_TEXTURE) {
        h = {_nextId++, 4, 4};
    } else if (path == DOT_TEXTURE) {
        h = {_nextId++, 32, 32};
    } else {
        auto file = ResolveTextureFile(path);
        if (file.empty()) {
            Log::Warning("Texture not found: \"" + key + "\"");
        } else {
            Vec2 size{64, 64};
            if (IsSvgFile(file))
                if (auto text = ReadWholeFile(file))
                    if (auto s = ReadSvgSize(*text)) size = *s;
            h = {_nextId++, std::max(1, static_cast<int>(std::lround(size.x))),
                 std::max(1, static_cast<int>(std::lround(size.y)))};
        }
    }
    ++_counters.textureLoads;
    // A failed load is stored too, as the invalid handle, so its path is neither looked up nor
    // warned about again until UnloadTextures.
    _textures.emplace(std::move(key), h);
    return h;
}

void NullRenderDevice::UnloadTextures() {
    // _nextId is not reset, so an id from before cannot match a texture loaded later.
    _textures.clear();
    NewTextureGeneration();
}

std::string NullRenderDevice::TexturePath(uint32_t id) const {
    // Failed loads sit in the map with id 0, hence the check that keeps 0 from returning one of
    // their paths.
    for (auto& [path, h] : _textures)
        if (h.id == id && id != 0) return path;
    return {};
}

void NullRenderDevice::BeginFrame() {
    StartDrawCount();
    ++_counters.frames;
    _calls.clear();
    _clips.clear();
}

bool NullRenderDevice::Clipped(Rect r) {
    if (_clips.empty()) return false;
    Rect c = _clips.back();
    // Touching edges count as outside: with a clip spanning x 0 to 100, a rect starting at 100 is
    // skipped.
    bool outside = r.x >= c.x + c.w || r.y >= c.y + c.h || r.x + r.w <= c.x || r.y + r.h <= c.y;
    if (outside) ++_counters.clippedDraws;
    return outside;
}

void NullRenderDevice::DrawTexture(TextureHandle texture, Rect, Rect dst, float rotationDeg, Vec2, bool flipX,
                                   bool flipY, Color tint) {
    if (!texture.Valid() || Clipped(dst)) return;
    CountDrawCall();
    ++_counters.textureDraws;
    if (_recording)
        _calls.push_back({CallKind::Texture, texture.id, dst, rotationDeg, flipX, flipY, tint, {}});
}

void NullRenderDevice::DrawRect(Rect dst, Color color, bool) {
    if (Clipped(dst)) return;
    CountDrawCall();
    ++_counters.rectDraws;
    if (_recording) _calls.push_back({CallKind::Rect, 0, dst, 0, false, false, color, {}});
}

Vec2 NullRenderDevice::MeasureText(std::string_view utf8, int pixelSize) {
    // Fixed advance per code point: enough for layout tests to be exact.
    int lines = utf8.empty() ? 0 : 1, longest = 0, current = 0;
    // Bytes of the form 10xxxxxx continue a code point and add no width. For "ab\ncde" at size 20
    // this finds 2 lines and a longest of 3, giving 33 by 48.
    for (unsigned char c : utf8) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) {
            longest = std::max(longest, ++current);
        }
    }
    return {std::round(longest * pixelSize * 0.55f), std::round(lines * pixelSize * 1.2f)};
}

void NullRenderDevice::DrawText(std::string_view utf8, Vec2 topLeft, int pixelSize, Color color) {
    if (utf8.empty() || pixelSize <= 0) return;
    Vec2 size = MeasureText(utf8, pixelSize);
    Rect box{topLeft.x, topLeft.y, size.x, size.y};
    if (Clipped(box)) return;
    CountDrawCall();
    ++_counters.textDraws;
    if (_recording) _calls.push_back({CallKind::Text, 0, box, 0, false, false, color, std::string(utf8)});
}

void NullRenderDevice::PushClip(Rect r) {
    // Each entry is already cut by those below it, so Clipped needs just the last one and PopClip
    // restores the outer clip by dropping it.
    _clips.push_back(_clips.empty() ? r : IntersectRects(_clips.back(), r));
}

void NullRenderDevice::PopClip() {
    if (_clips.empty()) {
        Log::Warning("PopClip without PushClip");
        return;
    }
    _clips.pop_back();
}

void NullRenderDevice::Present() {
    ++_counters.presents;
    if (!_clips.empty()) {
        Log::Warning("Frame presented with " + std::to_string(_clips.size()) + " clip(s) still pushed");
        _clips.clear();
    }
}

}  // namespace engine

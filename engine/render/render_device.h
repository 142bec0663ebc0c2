#pragma once
// The low-level drawing interface everything on screen goes through: the sprite pass, the UI canvas
// and debug overlays. Two backends: SDL_Renderer for the window and a recording null device for
// headless runs and tests.
//
// Pixel space: the output in pixels, origin at the top-left, y grows downwards. A pixel Rect's x,y is
// its top-left corner (unlike world rects, whose x,y is the lower-left).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A texture loaded by a device. id 0 is "no texture": drawing it is a no-op, and it is what a
// failed load returns (with a log line). width/height are the pixels of the rasterized image.
struct TextureHandle {
    uint32_t id = 0;
    int width = 0;
    int height = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

// Whole texture, in normalised source coordinates.
constexpr Rect FULL_UV{0, 0, 1, 1};

// Built-in textures every device offers without a file: a plain white square (tint it for solid
// shapes) and a soft round dot (particles).
constexpr std::string_view WHITE_TEXTURE = "@white";
constexpr std::string_view DOT_TEXTURE = "@dot";

class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The device the running app draws to (null before one is installed).
    static RenderDevice* Current();
    static void SetCurrent(RenderDevice* device);

    // ---- textures ----
    // "Sprites/Fishes/00_bluefin" (or a path with its extension, or a built-in name); cached per path,
    // so calling it every frame is cheap. The handle's size is the image's own size in pixels (an
    // SVG's width/height); SVGs may be rasterized finer inside the device so they stay sharp on big
    // outputs. A missing or unreadable file is logged once and gives the invalid handle.
    virtual TextureHandle LoadTexture(std::string_view resourcePath) = 0;
    // Frees every texture; handles given out before are dead afterwards.
    virtual void UnloadTextures() = 0;
    virtual size_t LoadedTextureCount() const = 0;
    // Unique across all devices and changes whenever handles die, so a component can keep a handle
    // and know when to load it again.
    uint64_t TextureGeneration() const { return _generation; }

    // ---- drawing ----
    // Clears the whole output to black and starts a frame.
    virtual void BeginFrame() = 0;
    // srcUv in 0..1 of the texture (top-left origin); dstPixels the (unrotated) target rect;
    // rotationDeg clockwise on screen about the pivot, given in 0..1 of dstPixels from its top-left.
    virtual void DrawTexture(TextureHandle texture, Rect srcUv, Rect dstPixels, float rotationDeg,
                             Vec2 pivot01, bool flipX, bool flipY, Color tint) = 0;
    virtual void DrawRect(Rect dstPixels, Color color, bool filled) = 0;
    // Single or multi-line ('\n') text; the size is the font's pixel height.
    virtual Vec2 MeasureText(std::string_view utf8, int pixelSize) = 0;
    virtual void DrawText(std::string_view utf8, Vec2 topLeftPixels, int pixelSize, Color color) = 0;
    // Clips nest: a pushed rect is intersected with the one in force.
    virtual void PushClip(Rect dstPixels) = 0;
    virtual void PopClip() = 0;
    // Draws the black bars outside the viewport and shows the frame.
    virtual void Present() = 0;

    // ---- output ----
    virtual Vec2 OutputSize() const = 0;
    // The largest 16:9 rectangle centred in the output; everything the game shows lives inside it.
    // Worked out again only when the output size changes (every sprite asks for it).
    Rect Viewport() const {
        const Vec2 out = OutputSize();
        if (!(out == _viewportFor)) {
            _viewport = LetterboxViewport(out);
            _viewportFor = out;
        }
        return _viewport;
    }
    static Rect LetterboxViewport(Vec2 outputSize);

    // Draw calls (textures, rects, texts) the last finished frame sent to the output.
    int64_t DrawCallsLastFrame() const { return _callsLastFrame; }

    // The font used for text, when a setting or flag names one; empty means the system default.
    void SetFontPath(std::string path) { _fontPath = std::move(path); }
    const std::string& FontPath() const { return _fontPath; }

protected:
    void NewTextureGeneration();
    // Backends count each call that reaches the output, and start a new count with each frame.
    void CountDrawCall() { ++_callsThisFrame; }
    void StartDrawCount() {
        _callsLastFrame = _callsThisFrame;
        _callsThisFrame = 0;
    }

    std::string _fontPath;

private:
    uint64_t _generation = 0;
    int64_t _callsThisFrame = 0;
    int64_t _callsLastFrame = 0;
    mutable Vec2 _viewportFor{-1, -1};
    mutable Rect _viewport{0, 0, 0, 0};
};

// Headless backend: draws nothing, counts and records what it was asked to draw.
class NullRenderDevice : public RenderDevice {
public:
    enum class CallKind { Texture, Rect, Text };
    struct DrawCall {
        CallKind kind;
        uint32_t texture = 0;  // Texture calls
        Rect dst;              // pixels; for text, the measured box
        float rotationDeg = 0;
        bool flipX = false, flipY = false;
        Color color;       // tint or colour
        std::string text;  // Text calls
    };
    struct Counters {
        int64_t frames = 0;  // BeginFrame calls
        int64_t presents = 0;
        int64_t textureDraws = 0;  // total since creation
        int64_t rectDraws = 0;
        int64_t textDraws = 0;
        int64_t textureLoads = 0;  // cache misses
        int64_t clippedDraws = 0;  // draws that fell entirely outside the clip
    };

    explicit NullRenderDevice(Vec2 outputSize = {1280, 720});
    ~NullRenderDevice() override;

    TextureHandle LoadTexture(std::string_view resourcePath) override;
    void UnloadTextures() override;
    size_t LoadedTextureCount() const override { return _textures.size(); }

    void BeginFrame() override;
    void DrawTexture(TextureHandle texture, Rect srcUv, Rect dstPixels, float rotationDeg, Vec2 pivot01,
                     bool flipX, bool flipY, Color tint) override;
    void DrawRect(Rect dstPixels, Color color, bool filled) override;
    Vec2 MeasureText(std::string_view utf8, int pixelSize) override;
    void DrawText(std::string_view utf8, Vec2 topLeftPixels, int pixelSize, Color color) override;
    void PushClip(Rect dstPixels) override;
    void PopClip() override;
    void Present() override;

    Vec2 OutputSize() const override { return _outputSize; }
    void SetOutputSize(Vec2 size) { _outputSize = size; }

    const Counters& GetCounters() const { return _counters; }
    // The calls since the last BeginFrame, in order (kept only while recording is on).
    const std::vector<DrawCall>& Calls() const { return _calls; }
    void SetRecording(bool on) { _recording = on; }
    size_t ClipDepth() const { return _clips.size(); }
    // The path a handle was loaded from (empty for unknown ids).
    std::string TexturePath(uint32_t id) const;

private:
    bool Clipped(Rect r);

    Vec2 _outputSize;
    Counters _counters;
    std::vector<DrawCall> _calls;
    bool _recording = true;
    std::vector<Rect> _clips;
    std::unordered_map<std::string, TextureHandle> _textures;
    uint32_t _nextId = 1;
};

// Pixel rect helpers shared by the backends.
Rect IntersectRects(Rect a, Rect b);

}  // namespace engine

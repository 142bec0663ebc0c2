#pragma once
// RenderDevice on SDL_Renderer: textures from SVG/PNG through SDL_image, text through SDL_ttf with a
// font found at run time, black letterbox bars outside the 16:9 viewport. The window and renderer
// belong to the caller (engine::App); the device owns every texture and font it makes and frees
// them when destroyed.
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/detail/atlas_packer.h"
#include "engine/render/render_device.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _TTF_Font;

namespace engine {

class SdlRenderDevice : public RenderDevice {
public:
    static constexpr size_t TEXT_CACHE_LIMIT = 512;  // rendered lines kept between frames
    static constexpr size_t FONT_SIZE_LIMIT = 12;    // open font sizes
    // Pictures share atlas pages, so sprites of different pictures still draw in one batch. A page
    // takes its whole size in memory at once, so pages are kept small enough that the last one
    // opened wastes little (2 MB each).
    static constexpr int ATLAS_PAGE_WIDTH = 1024;
    static constexpr int ATLAS_PAGE_HEIGHT = 512;
    static constexpr int ATLAS_MAX_SIDE = 512;  // bigger pictures get a texture of their own
    static constexpr int ATLAS_PADDING = 2;     // edge pixels repeated around each picture
    // What is not drawn for this many frames is let go: a cached text line, and a picture with a
    // texture of its own (it comes back from the picture cache when drawn again).
    static constexpr int64_t TEXT_IDLE_FRAMES = 120;
    static constexpr int64_t PICTURE_IDLE_FRAMES = 240;

    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;

    TextureHandle LoadTexture(std::string_view resourcePath) override;
    void UnloadTextures() override;
    size_t LoadedTextureCount() const override { return _images.size() + _pending.size(); }
    // Pictures rasterized so far (the others wait for their first draw).
    size_t RasterizedTextureCount() const { return _images.size(); }
    // The picture's own pixels on the device: none while it waits for a draw.
    std::optional<Vec2> RasterSize(TextureHandle texture) const;

    void BeginFrame() override;
    void DrawTexture(TextureHandle texture, Rect srcUv, Rect dstPixels, float rotationDeg, Vec2 pivot01,
                     bool flipX, bool flipY, Color tint) override;
    void DrawRect(Rect dstPixels, Color color, bool filled) override;
    Vec2 MeasureText(std::string_view utf8, int pixelSize) override;
    void DrawText(std::string_view utf8, Vec2 topLeftPixels, int pixelSize, Color color) override;
    void PushClip(Rect dstPixels) override;
    void PopClip() override;
    void Present() override;
    Vec2 OutputSize() const override;

    // SVGs are rasterized at their own size times this; 0 (the default) follows the viewport: the
    // scale they are drawn at, the viewport's height over 1080, rounded up to a sixth and at most 2.
    // When the window's size moves the scale, every picture is rasterized again at its next draw.
    void SetSvgRasterScale(float scale) { _svgScale = scale; }
    static float RasterScaleFor(float viewportHeight);
    float RasterScale() const { return _svgScale > 0 ? _svgScale : _rasterScale; }
    // The next Present writes the finished frame to a PNG before showing it.
    void RequestScreenshot(std::string path) { _screenshotPath = std::move(path); }
    // Outcome of the last requested screenshot.
    bool LastScreenshotOk() const { return _screenshotOk; }

    // For leak checks: SDL textures alive (pictures and cached text) and open fonts.
    int LiveSdlTextures() const { return _liveSdlTextures; }
    size_t TextCacheSize() const { return _textCache.size(); }
    size_t OpenFontCount() const { return _fonts.size(); }
    size_t AtlasPageCount() const { return _pages.size(); }
    // The font file in use, empty when none could be found.
    const std::string& ResolvedFontPath();

private:
    struct Image {
        SDL_Texture* texture = nullptr;  // an atlas page or a texture of its own
        int x = 0, y = 0, w = 0, h = 0;  // the picture's pixels inside it
        bool own = false;                // freed with the picture
        int64_t lastDrawn = 0;           // frame
        std::string key;                 // what it was loaded from
    };
    struct AtlasPage {
        SDL_Texture* texture = nullptr;
        AtlasPacker packer;
    };
    struct TextLine {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };

    SDL_Texture* MakeTexture(SDL_Surface* surface);
    bool Upload(SDL_Surface* surface, Image& out);
    bool PlaceInAtlas(int w, int h, AtlasPage*& page, int& x, int& y);
    SDL_Surface* SurfaceFor(const std::string& key, Vec2& ownSize);
    // Every picture waits for its next draw again (a new raster scale), pages and all.
    void ReleasePictures();
    // Lets go of text lines and pictures of their own not drawn lately.
    void ReleaseIdle();
    void FreeTexture(SDL_Texture* texture);
    SDL_Surface* LoadSurface(const std::string& key, Vec2& ownSize);
    // What a rasterized picture is kept under: the drawing and the library that rasterizes it.
    static std::string RasterSource(const std::string& preparedSvg);
    // The pixels kept from an earlier start, or none; and keeping new ones.
    static SDL_Surface* CachedRaster(const std::string& source, int w, int h);
    static void KeepRaster(const std::string& source, SDL_Surface* surface);
    // The size an SVG file declares, without rasterizing it; none for other files.
    std::optional<Vec2> DeclaredSvgSize(const std::string& key) const;
    // The picture's pixels on the device, rasterized on the first call for a waiting one.
    Image* Picture(uint32_t id);
    SDL_Surface* MakeBuiltin(std::string_view name);
    _TTF_Font* Font(int pixelSize);
    TextLine* Line(std::string_view text, int pixelSize);
    void TrimTextCache();
    void ApplyClip();
    void SaveScreenshot();

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, TextureHandle> _byPath;
    std::unordered_map<uint32_t, Image> _images;
    std::unordered_map<uint32_t, std::string> _pending;  // handed out, rasterized at the first draw
    std::vector<AtlasPage> _pages;
    int _pageWidth = ATLAS_PAGE_WIDTH;
    int _pageHeight = ATLAS_PAGE_HEIGHT;
    uint32_t _nextId = 1;
    float _svgScale = 0;
    float _rasterScale = 0;  // the one the pictures on the device were rasterized at (0: none yet)

    std::map<int, _TTF_Font*> _fonts;
    std::list<int> _fontUse;  // most recent first
    std::string _resolvedFont;
    std::string _searchedFor;  // the font setting _resolvedFont was found for
    bool _fontSearched = false;
    bool _ttfReady = false;
    std::unordered_map<std::string, TextLine> _textCache;
    int64_t _frame = 0;

    std::vector<Rect> _clips;
    std::string _screenshotPath;
    bool _screenshotOk = false;
    int _liveSdlTextures = 0;
};

}  // namespace engine

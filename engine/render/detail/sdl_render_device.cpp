/*
 * Draws pictures, rectangles and text through an SDL renderer. LoadTexture turns a path into a
 * handle; its pixels sit in _images, or its key waits in _pending until DrawTexture asks Picture
 * for them. Small pictures share atlas pages, the others own a texture, and text is cached line by
 * line. BeginFrame advances the frame count by which both caches age and may drop pictures, so a
 * handle can outlive its texture. A frame runs from BeginFrame through draws and clips to Present,
 * which paints the bars, takes a requested screenshot and shows the result.
 */
#include "engine/render/detail/sdl_render_device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/detail/texture_source.h"
#include "engine/render/picture_cache.h"

namespace engine {

namespace {

// Tried in this order when no font path is set or the one set is not a file.
constexpr const char* DEFAULT_FONTS[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr int MAX_TEXTURE_SIDE = 4096;

// Clamps before scaling, so colours outside 0..1 cannot wrap around: 1.2 gives 255, and 0.5 gives
// 127.5, rounded to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_FRect ToSdl(Rect r) {
    return {r.x, r.y, r.w, r.h};
}

// Splits at '\n'; a trailing newline gives an empty last line.
std::vector<std::string_view> Lines(std::string_view text) {
    // The pieces are views into text and hold only while it lives. Empty text gives one empty
    // line, so the result has at least one entry.
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : _renderer(renderer) {
    if (TTF_Init() == 0)
        _ttfReady = true;
    else
        Log::Error(std::string("SDL_ttf could not start, text is not drawn: ") + TTF_GetError());
    // IMG_Init returns the formats that are ready, so the PNG bit is tested rather than the whole
    // value.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Warning(std::string("SDL_image has no PNG support: ") + IMG_GetError());
    // SDL reads this hint when a texture is created, so it has to be set before the first one is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RendererInfo info;
    // A renderer with a smaller texture limit gets smaller pages; one that reports no limit keeps
    // the default size.
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0 && info.max_texture_width > 0) {
        _pageWidth = std::min(ATLAS_PAGE_WIDTH, info.max_texture_width);
        _pageHeight = std::min(ATLAS_PAGE_HEIGHT, info.max_texture_height);
    }
}

SdlRenderDevice::~SdlRenderDevice() {
    // Textures and fonts go first: fonts must be closed before TTF_Quit, and the leak count below
    // means something only once the caches are empty.
    UnloadTextures();
    for (auto& [size, font] : _fonts) TTF_CloseFont(font);
    _fonts.clear();
    if (_ttfReady) TTF_Quit();
    IMG_Quit();
    if (_liveSdlTextures != 0)
        Log::Warning("SdlRenderDevice: " + std::to_string(_liveSdlTextures) + " texture(s) leaked");
}

// ---- textures ----

SDL_Texture* SdlRenderDevice::MakeTexture(SDL_Surface* surface) {
    if (!surface || !_renderer) return nullptr;
    SDL_Texture* t = nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        // Uploaded as it is: SDL would convert a copy to the renderer's first format otherwise.
        t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, surface->w,
                              surface->h);
        if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    // Reached by surfaces in other formats and by an RGBA upload that failed; here SDL chooses the
    // format and converts.
    if (!t) t = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!t) {
        Log::Warning(std::string("SDL could not make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Counted here and for each atlas page, and counted down in FreeTexture. A texture destroyed
    // any other way would upset the leak count in the destructor.
    ++_liveSdlTextures;
    return t;
}

void SdlRenderDevice::FreeTexture(SDL_Texture* t) {
    if (!t) return;
    SDL_DestroyTexture(t);
    --_liveSdlTextures;
}

// Tries the existing pages in order and opens a new one only when none has room. The x and y
// handed back are the corner of the whole w x h place, padding included.
bool SdlRenderDevice::PlaceInAtlas(int w, int h, AtlasPage*& page, int& x, int& y) {
    for (AtlasPage& p : _pages)
        if (p.packer.Place(w, h, x, y)) {
            page = &p;
            return true;
        }
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       _pageWidth, _pageHeight);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++_liveSdlTextures;
    _pages.push_back({t, AtlasPacker(_pageWidth, _pageHeight)});
    page = &_pages.back();
    // Can still fail when the renderer's limit made the page smaller than the picture. The empty
    // page stays for later pictures, and Upload falls back to a texture of its own.
    return page->packer.Place(w, h, x, y);
}

// Fills out with the texture and the picture's place in it. The surface stays the caller's to
// free, whether this succeeds or not.
bool SdlRenderDevice::Upload(SDL_Surface* surface, Image& out) {
    const int P = ATLAS_PADDING;
    // The padding counts towards the limit, so the largest side that still goes to a page is
    // ATLAS_MAX_SIDE - 2 * P.
    if (surface->w + 2 * P <= ATLAS_MAX_SIDE && surface->h + 2 * P <= ATLAS_MAX_SIDE) {
        // Pictures from the cache and the rasterizer are RGBA already: no copy of them then.
        SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            const int w = rgba->w + 2 * P, h = rgba->h + 2 * P;
            // The picture with its edge pixels repeated outwards, so filtering at its border never
            // picks up a neighbour on the page.
            std::vector<Uint32> px(static_cast<size_t>(w) * h);
            SDL_LockSurface(rgba);
            for (int y = 0; y < h; ++y) {
                // Rows in the padding clamp to the nearest picture row. With P = 2 and a height of
                // 10, y runs from 0 to 13 and reads rows 0, 0, 0, 1 up to 9, 9, 9.
                int sy = std::clamp(y - P, 0, rgba->h - 1);
                auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                            sy * rgba->pitch);
                for (int x = 0; x < w; ++x)
                    px[static_cast<size_t>(y) * w + x] = row[std::clamp(x - P, 0, rgba->w - 1)];
            }
            SDL_UnlockSurface(rgba);
            AtlasPage* page = nullptr;
            int ax = 0, ay = 0;
            bool placed = PlaceInAtlas(w, h, page, ax, ay);
            if (placed) {
                SDL_Rect r{ax, ay, w, h};
                // The pitch is w * 4 because px is packed without gaps, whatever pitch the surface
                // had.
                placed = SDL_UpdateTexture(page->texture, &r, px.data(), w * 4) == 0;
                // The recorded place leaves the padding out, so a uv of 0..1 covers just the
                // picture. The false marks the texture as the page's: ReleasePictures, ReleaseIdle
                // and UnloadTextures must not free it through the image.
                if (placed) out = {page->texture, ax + P, ay + P, rgba->w, rgba->h, false, 0, {}};
            }
            // Only a converted copy is freed here.
            if (rgba != surface) SDL_FreeSurface(rgba);
            if (placed) return true;
        }
    }
    // Too large for a page, or the page could not be used: the picture gets a texture of its own,
    // which can be freed when idle.
    SDL_Texture* t = MakeTexture(surface);
    if (!t) return false;
    out = {t, 0, 0, surface->w, surface->h, true, 0, {}};
    return true;
}

// Makes the white square, or the soft round dot for DOT_TEXTURE. The colour is white in both, so
// the tint of a draw becomes the colour seen.
SDL_Surface* SdlRenderDevice::MakeBuiltin(std::string_view name) {
    const int side = name == DOT_TEXTURE ? 32 : 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < side; ++x) {
            float a = 1.0f;
            if (name == DOT_TEXTURE) {
                // Pixel centres are mapped to -1..1, so r is 0 in the middle and 1 at the middle
                // of each side. Halfway out, alpha is the root of 0.5, about 0.71; the corners lie
                // beyond 1 and clamp to 0.
                float dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                a = Clamp01(1.0f - r);
                a = std::sqrt(a);  // a soft edge, a mostly solid middle
            }
            row[x] = SDL_MapRGBA(s->format, 255, 255, 255, Byte(a));
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// Returns a surface the caller frees, or null after logging. ownSize is the picture's nominal
// size, which for a drawing with a declared size differs from the pixel size of the surface.
SDL_Surface* SdlRenderDevice::LoadSurface(const std::string& key, Vec2& ownSize) {
    std::filesystem::path file = ResolveTextureFile(key);
    if (file.empty()) {
        Log::Warning("Texture not found: \"" + key + "\"");
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    if (IsSvgFile(file)) {
        auto text = ReadWholeFile(file);
        if (!text) {
            Log::Warning("Texture unreadable: " + file.string());
            return nullptr;
        }
        // Read before the text is prepared, as DeclaredSvgSize does, so both work from the same
        // text.
        auto size = ReadSvgSize(*text);
        *text = PrepareSvgForRaster(*text);
        // The stream reads straight from text without copying it, so text must stay unchanged
        // until SDL_RWclose.
        SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        if (size) {
            // The scale is settled by the first sized drawing; from then on BeginFrame watches for
            // a viewport that needs another.
            if (_rasterScale <= 0) _rasterScale = RasterScaleFor(Viewport().h);
            float scale = RasterScale();
            float longest = std::max(size->x, size->y) * scale;
            // Shrinks both sides alike. A 3000 x 1000 drawing at scale 2 would be 6000 wide; the
            // scale drops to about 1.365, which gives 4096 x 1365.
            if (longest > MAX_TEXTURE_SIDE) scale *= MAX_TEXTURE_SIDE / longest;
            const int w = std::max(1, static_cast<int>(std::lround(size->x * scale)));
            const int h = std::max(1, static_cast<int>(std::lround(size->y * scale)));
            // The same drawing at the same size, rasterized by the same library, is kept between
            // starts.
            const std::string source = RasterSource(*text);
            s = CachedRaster(source, w, h);
            if (!s) {
                s = IMG_LoadSizedSVG_RW(rw, w, h);
                // Only a fresh raster is written, not one that was just read from the cache.
                if (s) KeepRaster(source, s);
            }
            ownSize = *size;
        } else {
            // Without a declared size the decoder chooses the pixels, and that size also becomes
            // the nominal one.
            s = IMG_LoadSVG_RW(rw);
            if (s) ownSize = {static_cast<float>(s->w), static_cast<float>(s->h)};
        }
        SDL_RWclose(rw);
    } else {
        s = IMG_Load(file.string().c_str());
        if (s) ownSize = {static_cast<float>(s->w), static_cast<float>(s->h)};
    }
    if (!s) Log::Warning("Texture could not be decoded: " + file.string() + " (" + IMG_GetError() + ")");
    return s;
}

// Puts the version of the linked SDL_image in front of the drawing, so a raster made by another
// version is looked up under different text.
std::string SdlRenderDevice::RasterSource(const std::string& preparedSvg) {
    const SDL_version* v = IMG_Linked_Version();
    std::string source = "SDL_image ";
    source += std::to_string(v->major);
    source += '.';
    source += std::to_string(v->minor);
    source += '.';
    source += std::to_string(v->patch);
    source += '\n';
    source += preparedSvg;
    return source;
}

// Returns a new surface that the caller owns, or null when the cache is off or has no match. The
// pixels are read straight into the surface, which is freed again on a miss.
SDL_Surface* SdlRenderDevice::CachedRaster(const std::string& source, int w, int h) {
    if (PictureCache::Folder().empty()) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    const bool ok = PictureCache::Read(source, w, h, s->pixels, s->pitch);
    SDL_UnlockSurface(s);
    if (ok) return s;
    SDL_FreeSurface(s);
    return nullptr;
}

// Stores RGBA pixels, the format CachedRaster reads back. The surface passed in remains the
// caller's; only a converted copy is freed.
void SdlRenderDevice::KeepRaster(const std::string& source, SDL_Surface* s) {
    if (PictureCache::Folder().empty()) return;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    PictureCache::Write(source, rgba->w, rgba->h, rgba->pixels, rgba->pitch);
    SDL_UnlockSurface(rgba);
    if (rgba != s) SDL_FreeSurface(rgba);
}

float SdlRenderDevice::RasterScaleFor(float viewportHeight) {
    constexpr float STEPS = 6;
    // Rounds up to sixths of a 1080-high viewport, so small changes of the window keep the same
    // rasters. A height of 800 gives 4.44, so 5 steps and a scale of 0.83. The small subtraction
    // keeps an exact step such as 720 at 4 despite float error. The scale stays between 1/6 and 2.
    const float steps = std::ceil(viewportHeight / 1080.0f * STEPS - 1e-3f);
    return std::clamp(steps, 1.0f, 2 * STEPS) / STEPS;
}

// Shared by LoadTexture and Picture: built-in pictures are released like the others and must be
// made again from their name, not looked up as files.
SDL_Surface* SdlRenderDevice::SurfaceFor(const std::string& key, Vec2& own) {
    if (key == WHITE_TEXTURE || key == DOT_TEXTURE) {
        SDL_Surface* s = MakeBuiltin(key);
        if (s) own = {static_cast<float>(s->w), static_cast<float>(s->h)};
        return s;
    }
    return LoadSurface(key, own);
}

// The handle carries the nominal size, at least 1 x 1, and not the raster size: a 120 x 80 drawing
// rasterized at scale 2 still reports 120 x 80. Repeated calls for a path return the same handle
// until UnloadTextures.
TextureHandle SdlRenderDevice::LoadTexture(std::string_view path) {
    std::string key(path);
    if (auto it = _byPath.find(key); it != _byPath.end()) return it->second;
    TextureHandle h;
    Vec2 own;
    SDL_Surface* s = nullptr;
    if (path == WHITE_TEXTURE || path == DOT_TEXTURE) {
        s = SurfaceFor(key, own);
    } else if (const std::optional<Vec2> size = DeclaredSvgSize(key)) {
        // A drawing that says its size waits for its first draw to be rasterized: many pictures
        // are asked for their size long before they show, and some never do.
        h = {_nextId++, std::max(1, static_cast<int>(std::lround(size->x))),
             std::max(1, static_cast<int>(std::lround(size->y)))};
        // The key is copied here before the next line moves it away.
        _pending.emplace(h.id, key);
        _byPath.emplace(std::move(key), h);
        return h;
    } else {
        s = LoadSurface(key, own);
    }
    if (s) {
        Image img;
        if (Upload(s, img)) {
            h = {_nextId++, std::max(1, static_cast<int>(std::lround(own.x))),
                 std::max(1, static_cast<int>(std::lround(own.y)))};
            img.key = key;
            // Starts the idle count at loading, so a picture not drawn yet is not dropped at the
            // next sweep.
            img.lastDrawn = _frame;
            _images[h.id] = std::move(img);
        }
        SDL_FreeSurface(s);
    }
    // Failures are cached too, so a missing file is reported once, not every frame.
    _byPath.emplace(std::move(key), h);
    return h;
}

// Gives nothing for a file that is missing, not an SVG, unreadable or without a size. LoadTexture
// then goes through LoadSurface, which does the logging.
std::optional<Vec2> SdlRenderDevice::DeclaredSvgSize(const std::string& key) const {
    const std::filesystem::path file = ResolveTextureFile(key);
    if (file.empty() || !IsSvgFile(file)) return std::nullopt;
    const auto text = ReadWholeFile(file);
    if (!text) return std::nullopt;
    return ReadSvgSize(*text);
}

// Finds the pixels behind an id, rasterizing or reloading them if they wait in _pending. Null
// means an unknown id or a picture that failed.
SdlRenderDevice::Image* SdlRenderDevice::Picture(uint32_t id) {
    if (auto it = _images.find(id); it != _images.end()) return &it->second;
    auto pending = _pending.find(id);
    if (pending == _pending.end()) return nullptr;
    std::string key = std::move(pending->second);
    // Removed before the attempt, so a failure leaves the id in neither map and is not tried again
    // at each draw.
    _pending.erase(pending);
    Vec2 own;
    SDL_Surface* s = SurfaceFor(key, own);
    if (!s) return nullptr;  // logged; later draws find nothing and skip
    Image img;
    const bool uploaded = Upload(s, img);
    SDL_FreeSurface(s);
    if (!uploaded) return nullptr;
    img.key = std::move(key);
    return &(_images[id] = std::move(img));
}

// Reports the pixels held now and does not cause any loading: a picture still waiting gives
// nothing.
std::optional<Vec2> SdlRenderDevice::RasterSize(TextureHandle texture) const {
    auto it = _images.find(texture.id);
    if (it == _images.end()) return std::nullopt;
    return Vec2{static_cast<float>(it->second.w), static_cast<float>(it->second.h)};
}

// Drops the pixels but keeps the ids and _byPath, so handles given out stay valid and the next
// draw of each loads it again.
void SdlRenderDevice::ReleasePictures() {
    for (auto& [id, img] : _images) {
        if (img.own) FreeTexture(img.texture);
        _pending.emplace(id, std::move(img.key));
    }
    _images.clear();
    for (AtlasPage& p : _pages) FreeTexture(p.texture);
    _pages.clear();
}

void SdlRenderDevice::ReleaseIdle() {
    for (auto it = _images.begin(); it != _images.end();) {
        Image& img = it->second;
        // Only pictures with their own texture go: the packer cannot take a place back, so
        // dropping one from a page would free no memory.
        if (img.own && img.lastDrawn < _frame - PICTURE_IDLE_FRAMES) {
            FreeTexture(img.texture);
            _pending.emplace(it->first, std::move(img.key));
            it = _images.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textCache.begin(); it != _textCache.end();) {
        if (it->second.lastUsed < _frame - TEXT_IDLE_FRAMES) {
            FreeTexture(it->second.texture);
            it = _textCache.erase(it);
        } else {
            ++it;
        }
    }
}

// Unlike ReleasePictures this forgets the paths too, so old handles find nothing. _nextId is not
// reset, which keeps an old id from matching a picture loaded later.
void SdlRenderDevice::UnloadTextures() {
    for (auto& [id, img] : _images)
        if (img.own) FreeTexture(img.texture);
    _images.clear();
    _pending.clear();
    for (AtlasPage& p : _pages) FreeTexture(p.texture);
    _pages.clear();
    _byPath.clear();
    for (auto& [key, line] : _textCache) FreeTexture(line.texture);
    _textCache.clear();
    NewTextureGeneration();
}

// ---- drawing ----

Vec2 SdlRenderDevice::OutputSize() const {
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderDevice::BeginFrame() {
    StartDrawCount();
    ++_frame;
    // Skipped until a sized drawing has set _rasterScale, and when _svgScale is positive. It runs
    // before any draw of the frame, so no texture is freed that this frame has used.
    if (_svgScale <= 0 && _rasterScale > 0) {
        const float scale = RasterScaleFor(Viewport().h);
        if (scale != _rasterScale) {
            Log::Info("Pictures are rasterized again for the new window size");
            ReleasePictures();
            _rasterScale = scale;
        }
    }
    if (_frame % 30 == 0) ReleaseIdle();
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
}

void SdlRenderDevice::DrawTexture(TextureHandle texture, Rect uv, Rect dst, float rotationDeg, Vec2 pivot,
                                  bool flipX, bool flipY, Color tint) {
    // Tested before Picture, so a fully transparent sprite does not cause its drawing to be
    // rasterized.
    if (tint.a <= 0) return;
    Image* picture = Picture(texture.id);
    if (!picture) return;
    picture->lastDrawn = _frame;
    const Image& img = *picture;
    // The uv are fractions of the picture, moved to its place on the page. A 100 x 50 picture at
    // (200, 300) with uv (0.5, 0, 0.5, 1) reads (250, 300, 50, 50).
    SDL_FRect src{img.x + uv.x * img.w, img.y + uv.y * img.h, uv.w * img.w, uv.h * img.h};
    if (src.w <= 0 || src.h <= 0) return;
    CountDrawCall();
    // The tint sticks to the texture, which other pictures on the page share, so it is set for
    // each draw, white included.
    SDL_SetTextureColorMod(img.texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(img.texture, Byte(tint.a));
    SDL_FRect d = ToSdl(dst);
    // The pivot is a fraction of the destination, while SDL wants it in pixels from the
    // destination's corner.
    SDL_FPoint center{pivot.x * dst.w, pivot.y * dst.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // Whole source pixels: SDL's source rect is integer.
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
               std::max(1, static_cast<int>(std::lround(src.w))),
               std::max(1, static_cast<int>(std::lround(src.h)))};
    if (rotationDeg == 0 && flip == 0)
        SDL_RenderCopyF(_renderer, img.texture, &s, &d);
    else
        SDL_RenderCopyExF(_renderer, img.texture, &s, &d, rotationDeg, &center,
                          static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::DrawRect(Rect dst, Color c, bool filled) {
    if (c.a <= 0) return;
    CountDrawCall();
    // Set each time because Present leaves the blend mode at none.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect r = ToSdl(dst);
    if (filled)
        SDL_RenderFillRectF(_renderer, &r);
    else
        SDL_RenderDrawRectF(_renderer, &r);
}

// ---- text ----

const std::string& SdlRenderDevice::ResolvedFontPath() {
    // One search serves until Font sees a new path. An empty result is kept as well, so a missing
    // font is logged once.
    if (_fontSearched) return _resolvedFont;
    _fontSearched = true;
    // Font compares this with _fontPath to notice a change.
    _searchedFor = _fontPath;
    _resolvedFont.clear();
    std::error_code ec;
    if (!_fontPath.empty()) {
        if (std::filesystem::is_regular_file(_fontPath, ec)) {
            _resolvedFont = _fontPath;
            return _resolvedFont;
        }
        Log::Warning("Font not found: " + _fontPath + ", using the default font");
    }
    for (const char* f : DEFAULT_FONTS)
        if (std::filesystem::is_regular_file(f, ec)) {
            _resolvedFont = f;
            return _resolvedFont;
        }
    Log::Error("No font found (install fonts-dejavu-core or name one with --font): text is not drawn");
    return _resolvedFont;
}

// Opens one font per pixel size and keeps the sizes in _fontUse, the latest used in front. Sizes
// above 512 share the font of 512.
_TTF_Font* SdlRenderDevice::Font(int pixelSize) {
    if (!_ttfReady || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 512);
    // A new font path (set after text was drawn) starts over.
    if (_fontSearched && _fontPath != _searchedFor) {
        for (auto& [size, font] : _fonts) TTF_CloseFont(font);
        _fonts.clear();
        _fontUse.clear();
        // Cached lines hold pixels of the old font, and their key does not name the font, so they
        // must go as well.
        for (auto& [key, line] : _textCache) FreeTexture(line.texture);
        _textCache.clear();
        _fontSearched = false;
    }
    if (auto it = _fonts.find(pixelSize); it != _fonts.end()) {
        _fontUse.remove(pixelSize);
        _fontUse.push_front(pixelSize);
        return it->second;
    }
    const std::string& path = ResolvedFontPath();
    // Empty when no font was found, and also after a failed opening below, so neither is tried
    // again until the path changes.
    if (path.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::Error("Font could not be opened: " + path + " (" + TTF_GetError() + ")");
        _resolvedFont.clear();  // not again
        return nullptr;
    }
    // Evicts only after the new font has opened, so a failure costs no font in use.
    if (_fonts.size() >= FONT_SIZE_LIMIT && !_fontUse.empty()) {
        int oldest = _fontUse.back();
        _fontUse.pop_back();
        TTF_CloseFont(_fonts[oldest]);
        _fonts.erase(oldest);
        // Cached lines keep their pixels; only the font goes.
    }
    _fonts[pixelSize] = font;
    _fontUse.push_front(pixelSize);
    return font;
}

// Returns the cached texture of one line, rendering it on first use. It is rendered in white and
// tinted by DrawText, so one entry serves all colours.
SdlRenderDevice::TextLine* SdlRenderDevice::Line(std::string_view text, int pixelSize) {
    std::string key = std::to_string(pixelSize);
    // The separator keeps size and text apart: without it, size 12 with "3" and size 1 with "23"
    // would share a key.
    key += '\x1f';
    key += text;
    if (auto it = _textCache.find(key); it != _textCache.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    std::string line(text);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::Warning(std::string("Text could not be rendered: ") + TTF_GetError());
        return nullptr;
    }
    TextLine entry{MakeTexture(s), s->w, s->h, _frame};
    SDL_FreeSurface(s);
    if (!entry.texture) return nullptr;
    // Trimmed before the insertion, so the entry returned cannot be the one removed.
    TrimTextCache();
    return &_textCache.emplace(std::move(key), entry).first->second;
}

void SdlRenderDevice::TrimTextCache() {
    if (_textCache.size() < TEXT_CACHE_LIMIT) return;
    // Drop the least recently drawn quarter, never a line drawn this frame.
    std::vector<std::pair<int64_t, std::string>> byAge;
    // Keys are copied because the entries are erased while the list is still in use.
    byAge.reserve(_textCache.size());
    for (auto& [key, line] : _textCache)
        if (line.lastUsed < _frame) byAge.emplace_back(line.lastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    // When all lines were drawn this frame the list is empty and nothing is dropped; the cache
    // then grows past its limit instead of losing a texture in use.
    size_t drop = std::min(byAge.size(), std::max<size_t>(1, TEXT_CACHE_LIMIT / 4));
    for (size_t i = 0; i < drop; ++i) {
        auto it = _textCache.find(byAge[i].second);
        FreeTexture(it->second.texture);
        _textCache.erase(it);
    }
}

Vec2 SdlRenderDevice::MeasureText(std::string_view utf8, int pixelSize) {
    if (utf8.empty() || pixelSize <= 0) return {0, 0};
    TTF_Font* font = Font(pixelSize);
    auto lines = Lines(utf8);
    // An estimate that lets layout work without a font, counting bytes: 10 bytes on one line at
    // size 20 give 110 x 24.
    if (!font)
        return {std::round(utf8.size() * pixelSize * 0.55f), std::round(lines.size() * pixelSize * 1.2f)};
    int widest = 0;
    for (std::string_view l : lines) {
        if (l.empty()) continue;
        std::string s(l);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    int skip = TTF_FontLineSkip(font);
    // The last line adds the font's height instead of a full skip: three lines with a skip of 20
    // and a height of 18 give 58.
    int height = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

void SdlRenderDevice::DrawText(std::string_view utf8, Vec2 topLeft, int pixelSize, Color c) {
    if (utf8.empty() || pixelSize <= 0 || c.a <= 0) return;
    TTF_Font* font = Font(pixelSize);
    if (!font) return;
    CountDrawCall();
    int skip = TTF_FontLineSkip(font);
    float y = topLeft.y;
    for (std::string_view l : Lines(utf8)) {
        // SDL_ttf does not render text of zero width, so an empty line only moves y down.
        if (!l.empty())
            if (TextLine* line = Line(l, pixelSize)) {
                SDL_SetTextureColorMod(line->texture, Byte(c.r), Byte(c.g), Byte(c.b));
                SDL_SetTextureAlphaMod(line->texture, Byte(c.a));
                // Whole pixels keep the glyphs sharp, as the texture is filtered linearly and
                // would blur between two pixels.
                SDL_FRect d{std::round(topLeft.x), std::round(y), static_cast<float>(line->width),
                            static_cast<float>(line->height)};
                SDL_RenderCopyF(_renderer, line->texture, nullptr, &d);
            }
        y += skip;
    }
}

// ---- clip, present ----

void SdlRenderDevice::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    Rect c = _clips.back();
    // Rounded outwards so that partly covered pixels stay in: x = 10.4 with a width of 5.2 covers
    // 10 to 16.
    SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
               static_cast<int>(std::ceil(c.x + c.w)) - static_cast<int>(std::floor(c.x)),
               static_cast<int>(std::ceil(c.y + c.h)) - static_cast<int>(std::floor(c.y))};
    // An empty SDL clip rect means "no clip": keep a 0-area clip off-screen instead.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &r);
}

void SdlRenderDevice::PushClip(Rect r) {
    // Each entry is already cut to the one below it, so the top alone is the clip in force, and
    // popping brings back the outer one.
    _clips.push_back(_clips.empty() ? r : IntersectRects(_clips.back(), r));
    ApplyClip();
}

void SdlRenderDevice::PopClip() {
    if (_clips.empty()) {
        Log::Warning("PopClip without PushClip");
        return;
    }
    _clips.pop_back();
    ApplyClip();
}

void SdlRenderDevice::SaveScreenshot() {
    // The request is taken before the attempt, so a failure is not repeated at the next frame.
    std::string path = std::move(_screenshotPath);
    _screenshotPath.clear();
    _screenshotOk = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
        return;
    }
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        Log::Error(std::string("Screenshot failed: ") + SDL_GetError());
    } else if (IMG_SavePNG(s, path.c_str()) != 0) {
        Log::Error("Screenshot could not be written to " + path + " (" + IMG_GetError() + ")");
    } else {
        _screenshotOk = true;
        Log::Info("Screenshot written to " + path);
    }
    SDL_FreeSurface(s);
}

void SdlRenderDevice::Present() {
    if (!_clips.empty()) {
        Log::Warning("Frame presented with " + std::to_string(_clips.size()) + " clip(s) still pushed");
        // Leftover clips are dropped so they cannot cut off the bars.
        _clips.clear();
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Black bars outside the 16:9 viewport.
    Vec2 out = OutputSize();
    Rect vp = Viewport();
    // The bars overwrite whatever sprites drew outside the viewport.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_FRect bars[4] = {{0, 0, out.x, vp.y},
                         {0, vp.y + vp.h, out.x, out.y - vp.y - vp.h},
                         {0, vp.y, vp.x, vp.h},
                         {vp.x + vp.w, vp.y, out.x - vp.x - vp.w, vp.h}};
    for (auto& b : bars)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRectF(_renderer, &b);
    // Must come before SDL_RenderPresent, after which the back buffer's content is no longer
    // defined. The bars are already in the picture.
    if (!_screenshotPath.empty()) SaveScreenshot();
    SDL_RenderPresent(_renderer);
}

}  // namespace engine

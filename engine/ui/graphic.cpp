/*
 * Draws a canvas's images and texts in output pixels and reports how large their content is. A
 * draw first combines the colours and stops if nothing would show; an image then sends its rect,
 * or the filled part of it, through the drawing context to the device, while a text places
 * measured lines in its pixel box. Textures, line layouts and preferred sizes are cached and
 * checked at each use, so the setters only mark them stale and the next draw or size query does
 * the work.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/canvas.h"

namespace engine {

// ---- drawing context ----

Vec2 UiDrawContext::ToPixels(Vec2 c) const {
    // Canvas y grows upwards and pixel y downwards: with viewport.y 0 and scale 2, a point 10
    // below the reference height lands on pixel row 20.
    return {viewport.x + c.x * scale, viewport.y + (Canvas::REFERENCE_HEIGHT - c.y) * scale};
}

Rect UiDrawContext::ToPixels(Rect r) const {
    Vec2 tl = ToPixels(Vec2{r.x, r.y + r.h});
    return {tl.x, tl.y, r.w * scale, r.h * scale};
}

// The rect is relative to the frame's pivot, so scale and rotation act about that point. A
// negative scale swaps the two edges of an axis; min and fabs put them back in order and the
// device is asked to flip the texture instead.
void UiDrawContext::DrawLocal(const UiFrame& f, Rect r, TextureHandle tex, Rect uv, Color color) const {
    if (!tex.Valid() || color.a <= 0) return;
    const Vec2 p = ToPixels(f.pivotPosition);
    const float sx = f.scale.x * scale, sy = f.scale.y * scale;
    // Offsets from the pivot in output pixels before rotation (y down on screen).
    const float x0 = r.x * sx, x1 = (r.x + r.w) * sx;
    const float y0 = -(r.y + r.h) * sy, y1 = -r.y * sy;
    const float left = std::min(x0, x1), top = std::min(y0, y1);
    const float w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
    // The pivot fractions below divide by w and h.
    if (w <= 0 || h <= 0) return;
    // The pivot goes in as a fraction of the drawn rectangle: edges at -50 and 150 give left -50,
    // w 200 and a fraction of 0.25. The angle changes sign because y points down here.
    device.DrawTexture(tex, uv, {p.x + left, p.y + top, w, h}, -f.rotation, {-left / w, -top / h}, x1 < x0,
                       y1 < y0, color);
}

// ---- Graphic ----

Color Graphic::DrawColor(float groupAlpha) const {
    // The stored colour stays as set, so a fade and a pressed look don't overwrite each other.
    // Only alpha is clamped.
    return {_color.r * _stateTint.r, _color.g * _stateTint.g, _color.b * _stateTint.b,
            Clamp01(_color.a * _stateTint.a * groupAlpha)};
}

// ---- Image ----

void Image::SetSprite(std::string path) {
    if (path == _sprite) return;
    _sprite = std::move(path);
    // Forces the next Texture call to load, as its check compares the device and generation but
    // not the path.
    _textureDevice = nullptr;
}

TextureHandle Image::Texture(RenderDevice& device) const {
    // An invalid handle is kept too, so a missing file isn't requested on every draw, only after
    // the path, device or generation changes.
    if (_textureDevice != &device || _textureGeneration != device.TextureGeneration()) {
        _texture = device.LoadTexture(_sprite.empty() ? WHITE_TEXTURE : std::string_view(_sprite));
        _textureDevice = &device;
        _textureGeneration = device.TextureGeneration();
    }
    return _texture;
}

Vec2 Image::NativeSize() const {
    if (_sprite.empty()) return {0, 0};
    RenderDevice* device = RenderDevice::Current();
    if (!device) return {0, 0};
    TextureHandle t = Texture(*device);
    return {static_cast<float>(t.width), static_cast<float>(t.height)};
}

void Image::SetNativeSize() {
    Vec2 size = NativeSize();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || size.x <= 0 || size.y <= 0) return;
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(size);
}

void Image::Draw(const UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) {
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    TextureHandle tex = Texture(ctx.device);
    if (!tex.Valid()) return;  // the device logged the missing file
    Rect r = frame.rect;
    if (_preserveAspect && !_sprite.empty() && tex.width > 0 && tex.height > 0 && r.w > 0 && r.h > 0) {
        float aspect = static_cast<float>(tex.width) / static_cast<float>(tex.height);
        // Shrinks one side and centres the result: a 200x100 texture (aspect 2) in a 300x100 rect
        // gets w 200 and x moves by 50; in a 100x100 rect it gets h 50 and y moves by 25.
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    if (_type == Type::Simple || _fillAmount >= 1.0f) {
        ctx.DrawLocal(frame, r, tex, FULL_UV, c);
        return;
    }
    const float f = _fillAmount;
    if (f <= 0) return;
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            // Rect and uv are cut by the same fraction, so the picture is uncovered, not squeezed:
            // 0.25 from the right draws the last quarter with u from 0.75 to 1. Any other origin
            // value fills from the left.
            if (_fillOrigin == ORIGIN_RIGHT)
                ctx.DrawLocal(frame, {r.x + r.w * (1 - f), r.y, r.w * f, r.h}, tex, {1 - f, 0, f, 1}, c);
            else
                ctx.DrawLocal(frame, {r.x, r.y, r.w * f, r.h}, tex, {0, 0, f, 1}, c);
            break;
        case FillMethod::Vertical:
            // Texture rows run top-down, canvas rows bottom-up.
            if (_fillOrigin == ORIGIN_TOP)
                ctx.DrawLocal(frame, {r.x, r.y + r.h * (1 - f), r.w, r.h * f}, tex, {0, 0, 1, f}, c);
            else
                ctx.DrawLocal(frame, {r.x, r.y, r.w, r.h * f}, tex, {0, 1 - f, 1, f}, c);
            break;
        case FillMethod::Radial360:
            DrawRadial(ctx, frame, r, tex, c);
            break;
    }
}

// A radial wipe drawn as columns of cells: each column is cut into the runs of cells whose centre
// lies inside the swept angle. Fine enough at the cell size chosen for the image's pixel size.
void Image::DrawRadial(const UiDrawContext& ctx, const UiFrame& frame, Rect r, TextureHandle tex,
                       Color c) const {
    const float pixels = std::max(std::fabs(r.w * frame.scale.x), std::fabs(r.h * frame.scale.y)) * ctx.scale;
    // 60 pixels on the longer side give 20 * 2 = 40 cells a side; the clamp keeps n between 12 and
    // 96. An even n also keeps cell centres off the image's middle, where there is no angle to
    // measure.
    const int n = std::clamp(static_cast<int>(pixels / 3.0f), 6, 48) * 2;  // even: whole quadrants
    static const Vec2 ORIGINS[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const Vec2 o = ORIGINS[std::clamp(_fillOrigin, 0, 3)];
    const float originAngle = std::atan2(o.y, o.x);
    const float sweep = _fillAmount * 2.0f * PI;
    // Tells whether a cell's centre has been swept, by its angle from the origin in the fill
    // direction. Clockwise from the top, the direction straight right has a = 0 and from = PI / 2,
    // so it shows once the fill reaches 0.25.
    auto visible = [&](int i, int j) {
        Vec2 d{(i + 0.5f) / n - 0.5f, (j + 0.5f) / n - 0.5f};
        float a = std::atan2(d.y, d.x);
        float from = _fillClockwise ? originAngle - a : a - originAngle;
        from = std::fmod(from, 2.0f * PI);
        // fmod keeps the sign of its input, so negative angles are moved up by a full turn.
        if (from < 0) from += 2.0f * PI;
        return from <= sweep;
    };
    const float cw = r.w / n, ch = r.h / n, du = 1.0f / n;
    const int half = n / 2;
    // Quadrants wholly inside the sweep are one draw each, so seams only show along the cut edge.
    for (int qx = 0; qx < 2; ++qx)
        for (int qy = 0; qy < 2; ++qy) {
            const int i0 = qx * half, i1 = i0 + half, j0q = qy * half, j1q = j0q + half;
            int shown = 0;
            for (int i = i0; i < i1; ++i)
                for (int j = j0q; j < j1q; ++j) shown += visible(i, j) ? 1 : 0;
            if (shown == 0) continue;
            if (shown == half * half) {
                // Cell rows count up from the bottom but v runs down, so v starts at the
                // quadrant's upper edge, j1q.
                ctx.DrawLocal(frame, {r.x + i0 * cw, r.y + j0q * ch, half * cw, half * ch}, tex,
                              {i0 * du, 1.0f - j1q * du, half * du, half * du}, c);
                continue;
            }
            for (int i = i0; i < i1; ++i) {
                int j = j0q;
                while (j < j1q) {
                    while (j < j1q && !visible(i, j)) ++j;
                    const int j0 = j;
                    while (j < j1q && visible(i, j)) ++j;
                    if (j > j0)
                        ctx.DrawLocal(frame, {r.x + i * cw, r.y + j0 * ch, cw, (j - j0) * ch}, tex,
                                      {i * du, 1.0f - j * du, du, (j - j0) * du}, c);
                }
            }
        }
}

// ---- Text ----

size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

size_t Utf8PrefixBytes(std::string_view s, size_t codePoints) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops on the first byte of the next code point, so no sequence is cut: a two-byte
            // letter followed by "a" gives 2 for one code point. Asking for more than there are
            // gives the whole length.
            if (seen == codePoints) return i;
            ++seen;
        }
    }
    return s.size();
}

Vec2 Text::Measure(std::string_view utf8, int pixelSize) {
    if (RenderDevice* device = RenderDevice::Current()) return device->MeasureText(utf8, pixelSize);
    // No device: a rough figure for a sans font, so layouts still have sizes.
    size_t lines = 1, longest = 0, current = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        if (utf8[i] == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
            ++i;
            continue;
        }
        size_t next = i + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
        ++current;
        i = next;
    }
    longest = std::max(longest, current);
    // Lines "ab" and "abcd" at size 20 give 44 by 46.8; an empty string still has one line's
    // height.
    return {0.55f * pixelSize * longest, 1.17f * pixelSize * lines};
}

void Text::SetText(std::string utf8) {
    if (utf8 == _text) return;
    _text = std::move(utf8);
    Remeasure();
}

void Text::SetFontSize(int size) {
    size = size > 0 ? size : 1;
    if (size == _fontSize) return;
    _fontSize = size;
    Remeasure();
}

void Text::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    Remeasure();
}

// Has to follow a change of string or font size: neither cache check compares the text, and
// PreferredSize doesn't compare the font size.
void Text::Remeasure() {
    _layout.valid = false;
    _preferred.valid = false;
}

Vec2 Text::PreferredSize() const {
    const RenderDevice* device = RenderDevice::Current();
    const std::string& font = device ? device->FontPath() : std::string();
    // A null device is part of the key too, so an estimate made without a device is replaced once
    // there is one.
    if (!_preferred.valid || _preferred.device != device || _preferred.font != font) {
        _preferred.size = Measure(_text, _fontSize);
        _preferred.device = device;
        _preferred.font = font;
        _preferred.valid = true;
    }
    return _preferred.size;
}

namespace {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        lines.emplace_back(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Greedy word wrap of one line to maxWidth pixels.
void WrapLine(RenderDevice& device, const std::string& line, int px, float maxWidth,
              std::vector<std::string>& out) {
    if (device.MeasureText(line, px).x <= maxWidth) {
        out.push_back(line);
        return;
    }
    std::string current;
    size_t i = 0;
    while (i <= line.size()) {
        size_t sp = line.find(' ', i);
        std::string word = line.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        std::string tryLine = current.empty() ? word : current + " " + word;
        // With room for seven equally wide letters, "one two six" puts out "one two" and carries
        // "six" over. A single word wider than maxWidth isn't split; it gets a line to itself and
        // sticks out.
        if (!current.empty() && device.MeasureText(tryLine, px).x > maxWidth) {
            out.push_back(current);
            current = word;
        } else {
            current = tryLine;
        }
        if (sp == std::string::npos) break;
        i = sp + 1;
    }
    out.push_back(current);
}

}  // namespace

// Measures in output pixels, so a new canvas scale or wrap width measures again. The result refers
// to the text's own cache, which a later call may rewrite.
const Text::Layout& Text::LayoutFor(RenderDevice& device, int px, float wrapWidth) {
    Layout& l = _layout;
    if (l.valid && l.device == &device && l.px == px && l.wrapWidth == wrapWidth &&
        l.font == device.FontPath())
        return l;
    l.device = &device;
    l.font = device.FontPath();
    l.px = px;
    l.wrapWidth = wrapWidth;
    l.lines.clear();
    l.sizes.clear();
    l.blockH = 0;
    l.valid = true;
    if (_text.find('\n') == std::string::npos && wrapWidth <= 0) {
        // One line as it stands (most labels): no copy of the string.
        l.sizes.push_back(device.MeasureText(_text, px));
        l.blockH = l.sizes.back().y;
        return l;
    }
    for (const std::string& line : SplitLines(_text)) {
        if (wrapWidth > 0)
            WrapLine(device, line, px, wrapWidth, l.lines);
        else
            l.lines.push_back(line);
    }
    // Blank lines take an ordinary line's height, so they still space out the text around them.
    const float emptyH = device.MeasureText("Ag", px).y;
    for (const std::string& line : l.lines) {
        Vec2 size = line.empty() ? Vec2{0, emptyH} : device.MeasureText(line, px);
        l.sizes.push_back(size);
        l.blockH += size.y;
    }
    return l;
}

void Text::Draw(const UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) {
    if (_text.empty()) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    const int px = static_cast<int>(std::lround(_fontSize * ctx.scale * std::fabs(frame.scale.y)));
    if (px < 1) return;
    const Rect box = ctx.ToPixels(frame.CanvasBounds());
    const int a = static_cast<int>(_alignment);
    // The enum runs row by row, three to a row: LowerCenter is 7, so col is 1 and row is 2.
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Bold is a second copy drawn this far to the right, 2 pixels at px 48; the measured widths
    // leave it out.
    const float boldShift = std::max(1.0f, px / 24.0f);
    const Layout& layout = LayoutFor(ctx.device, px, _wrap && box.w > 0 ? box.w : 0);
    float y = row == 0   ? box.y
              : row == 1 ? box.y + (box.h - layout.blockH) * 0.5f
                         : box.y + box.h - layout.blockH;
    for (size_t i = 0; i < layout.sizes.size(); ++i) {
        // LayoutFor leaves lines empty for a single unwrapped line, which is _text itself;
        // otherwise lines and sizes match index by index.
        const std::string& line = layout.lines.empty() ? _text : layout.lines[i];
        const float w = layout.sizes[i].x;
        const float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - w) * 0.5f : box.x + box.w - w;
        if (!line.empty()) {
            // Whole pixels keep glyphs crisp.
            const Vec2 at{std::round(x), std::round(y)};
            ctx.device.DrawText(line, at, px, c);
            if (_bold) ctx.device.DrawText(line, {at.x + boldShift, at.y}, px, c);
        }
        y += layout.sizes[i].y;
    }
}

}  // namespace engine

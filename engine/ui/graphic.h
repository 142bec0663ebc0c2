#pragma once
// What a canvas draws: images (with fill) and texts. Both fade (IFadeable) through their colour's
// alpha; alpha groups above them multiply in at draw time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_device.h"
#include "engine/scene/scene.h"
#include "engine/tween/fadeable.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Everything a graphic needs to turn canvas space into output pixels.
struct UiDrawContext {
    RenderDevice& device;
    Rect viewport;  // pixels
    float scale;    // output pixels per reference pixel

    Vec2 ToPixels(Vec2 canvas) const;
    Rect ToPixels(Rect canvasRect) const;  // axis-aligned
    // Draws a texture over a local sub-rect of a frame (rotation and scale of the frame apply).
    void DrawLocal(const UiFrame& frame, Rect localRect, TextureHandle texture, Rect uv, Color color) const;
};

class Graphic : public Component, public IFadeable {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float GetAlpha() const override { return _color.a; }
    void SetAlpha(float alpha) override { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // Multiplies the colour while drawing; selectables use it for pressed and disabled looks.
    Color StateTint() const { return _stateTint; }
    void SetStateTint(Color c) { _stateTint = c; }

    // Size the content asks for (layouts and size fitters), in reference pixels.
    virtual Vec2 PreferredSize() const { return {0, 0}; }
    virtual void Draw(const UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) = 0;

protected:
    Color DrawColor(float groupAlpha) const;

    Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;
    Color _stateTint{1, 1, 1, 1};
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: horizontal LEFT/RIGHT, vertical BOTTOM/TOP, radial BOTTOM/RIGHT/TOP/LEFT.
    static constexpr int ORIGIN_LEFT = 0, ORIGIN_RIGHT = 1;
    static constexpr int ORIGIN_BOTTOM = 0, ORIGIN_TOP = 1;
    static constexpr int RADIAL_BOTTOM = 0, RADIAL_RIGHT = 1, RADIAL_TOP = 2, RADIAL_LEFT = 3;

    // A resource path ("Sprites/UI/button"); empty draws a plain tinted rectangle.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string path);
    Type GetType() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float v) { _fillAmount = Clamp01(v); }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool cw) { _fillClockwise = cw; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

    // The sprite's own size in pixels (0,0 without a sprite or a device to ask).
    Vec2 NativeSize() const;
    // Makes the rect the sprite's own size (anchors collapse onto their minimum, as sizes only mean
    // a size then).
    void SetNativeSize();

    Vec2 PreferredSize() const override { return NativeSize(); }
    void Draw(const UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) override;

private:
    TextureHandle Texture(RenderDevice& device) const;
    void DrawRadial(const UiDrawContext& ctx, const UiFrame& frame, Rect local, TextureHandle tex,
                    Color c) const;

    std::string _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    // A loaded handle stays good while the device's texture generation does.
    mutable TextureHandle _texture;
    mutable const RenderDevice* _textureDevice = nullptr;
    mutable uint64_t _textureGeneration = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { _raycastTarget = false; }  // labels rarely catch clicks; the button under them does

    const std::string& GetText() const { return _text; }
    void SetText(std::string utf8);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    // Breaks lines at spaces to stay inside the rect's width.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);

    // Unwrapped size of the text at its font size.
    Vec2 PreferredSize() const override;
    void Draw(const UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) override;

    // Text measured through the current device, or estimated when there is none.
    static Vec2 Measure(std::string_view utf8, int pixelSize);

private:
    // The measured lines of the text, kept until the string, the size, the font or the wrap width
    // changes: a text is measured once, not every frame.
    struct Layout {
        const RenderDevice* device = nullptr;
        std::string font;
        int px = 0;
        float wrapWidth = 0;  // 0: unwrapped
        std::vector<std::string> lines;
        std::vector<Vec2> sizes;
        float blockH = 0;
        bool valid = false;
    };
    struct Preferred {
        const RenderDevice* device = nullptr;
        std::string font;
        Vec2 size;
        bool valid = false;
    };
    const Layout& LayoutFor(RenderDevice& device, int px, float wrapWidth);
    void Remeasure();

    std::string _text;
    int _fontSize = 36;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _bold = false;
    bool _wrap = false;
    Layout _layout;
    mutable Preferred _preferred;
};

// Number of code points of a UTF-8 string, and the byte length of its first n code points.
size_t Utf8Length(std::string_view s);
size_t Utf8PrefixBytes(std::string_view s, size_t codePoints);

}  // namespace engine

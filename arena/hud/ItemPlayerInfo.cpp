/*
 * Draws a fish's name tag through the render device and lays out its parts. SetPlayerInfo fills in
 * the name and picks the base height; for an ordinary fish it also places flag and name. TagText
 * reads its fields afresh at each Draw, so changes need no further call. _isBoss must be set
 * before SetPlayerInfo, which branches on it.
 */
#include "arena/hud/ItemPlayerInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

void TagText::Draw(engine::RenderDevice& device, const engine::Camera& camera) {
    if (_text.empty() || _color.a <= 0) return;
    const engine::Rect vp = device.Viewport();
    const engine::Transform& t = GetTransform();
    const float ppu = camera.PixelsPerUnit(vp);
    // The text follows world scale and zoom: height 1 at scale 0.5 and 40 pixels per unit gives 20
    // pixels. The absolute value keeps a mirrored parent from making it negative.
    const int px = static_cast<int>(std::lround(_height * std::fabs(t.LossyScale().y) * ppu));
    if (px < 4) return;  // too small to read
    const engine::Vec2 anchor = camera.WorldToScreen(t.Position().xy(), vp);
    const engine::Vec2 size = device.MeasureText(_text, px);
    engine::Vec2 topLeft{anchor.x, anchor.y - size.y * 0.5f};
    if (_align == Align::Center) topLeft.x -= size.x * 0.5f;
    if (topLeft.x > vp.x + vp.w || topLeft.x + size.x < vp.x || topLeft.y > vp.y + vp.h ||
        topLeft.y + size.y < vp.y)
        return;
    const float off = std::max(1.0f, static_cast<float>(px) / 14.0f);
    if (_shadow.a > 0) device.DrawText(_text, {topLeft.x + off, topLeft.y + off}, px, _shadow);
    if (_outline.a > 0) {
        const float o = std::max(1.0f, static_cast<float>(px) / 16.0f);
        // Eight shifted copies form the outline, drawn before the fill so the letters stay on top.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    device.DrawText(_text, {topLeft.x + dx * o, topLeft.y + dy * o}, px, _outline);
    }
    device.DrawText(_text, topLeft, px, _color);
}

void ItemPlayerInfo::OnCloned(const engine::CloneMap& map) {
    map.Remap(_textName);
    map.Remap(_imgFlag);
    map.Remap(_layout);
}

void ItemPlayerInfo::SetPlayerInfo(const std::string& name, const std::string& path) {
    if (_textName) _textName->_text = name;
    // Stored before the boss returns, so a later UpdateDistance lifts its tag from 12; this call
    // leaves a boss's layout unmoved.
    _baseDistance = _isBoss ? 12.0f : 9.0f;
    if (_isBoss) return;  // a boss has a title, not a flag
    if (_imgFlag) {
        // No flag is no picture (a sprite without one would draw a plain block).
        _imgFlag->GetGameObject()->SetActive(!path.empty());
        _imgFlag->SetSprite(path);
        // Counted in characters as the player sees them, not in bytes.
        size_t chars = 0;
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once.
        for (unsigned char c : name)
            if ((c & 0xC0) != 0x80) ++chars;
        const float x = chars < 8 ? FLAG_X_SHORT : FLAG_X_LONG;
        engine::Transform& ft = _imgFlag->GetTransform();
        ft.SetLocalPosition({x, ft.LocalPosition().y, 0});
        if (_textName) {
            engine::Transform& tt = _textName->GetTransform();
            tt.SetLocalPosition({x + TEXT_GAP, tt.LocalPosition().y, 0});
        }
    }
    UpdateDistance(0.4f);
}

void ItemPlayerInfo::MarkAsOwn() {
    if (TagText* text = _textName.Get()) {
        text->_color = OWN_COLOR;
        text->_outline = OWN_OUTLINE;
        text->SetSortingOrder(OWN_TAG_ORDER);
    }
    if (engine::SpriteRenderer* flag = _imgFlag.Get()) flag->SetSortingOrder(OWN_TAG_ORDER);
}

void ItemPlayerInfo::UpdateDistance(float scale) {
    if (!_layout) return;
    // Scale 0.4 gives the base height and 1.1 adds all of _distance: 9 becomes 16. Nothing is
    // clamped, so smaller scales sink below the base.
    _layout->GetTransform().SetLocalPosition({0, _baseDistance + (scale - 0.4f) / 0.7f * _distance, 0});
}

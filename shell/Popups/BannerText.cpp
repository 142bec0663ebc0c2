/*
 * Plays picture banners and keeps the showing ones from covering each other or a protected area.
 * SetBanner picks the sprite, then PlayBanner runs a chain of tweens in which each completion
 * callback starts the next stage, ending with the object deactivated. Separately, BannerLayout's
 * LateUpdate moves the banner objects vertically, while the shake moves only the image inside, so
 * the two don't fight over one position. The active state links them: a hidden banner loses its
 * placement and is placed afresh when shown again.
 */
#include "shell/Popups/BannerText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using engine::Ease;
using engine::Tweens;

void BannerText::Awake() {
    // StopTweens returns the image here, so this has to be read before any shake has moved it.
    if (engine::Image* img = _imgCombo.Get()) _restPosition = img->GetTransform().LocalPosition();
}

void BannerText::OnCloned(const engine::CloneMap& map) {
    map.Remap(_imgCombo);
}

// The id is checked before it is used as an index, so a negative or too large id leaves the
// current picture unchanged.
bool BannerText::SetBanner(int idText, const char* who) {
    engine::Image* img = _imgCombo.Get();
    if (!img || !HasBanner(idText)) {
        GameLog::Warning(std::string(who) + " crash. no banner " + std::to_string(idText));
        return false;
    }
    img->SetSprite(_listTextCombo[static_cast<size_t>(idText)]);
    img->SetNativeSize();
    return true;
}

void BannerText::StopTweens() {
    engine::Image* img = _imgCombo.Get();
    if (!img) return;
    Tweens::Kill(img);                  // fades
    Tweens::Kill(img->GetTransform());  // pop and shake
    // A shake cut short would leave the banner off its place for the next one.
    img->GetTransform().SetLocalPosition(_restPosition);
}

void BannerText::StopAllAnimation() {
    StopTweens();
    GetGameObject()->SetActive(false);
}

// Repeats through its own completion callback, so it runs until StopTweens kills it.
void BannerText::DoShake() {
    engine::Image* img = _imgCombo.Get();
    if (!img) return;
    Tweens::DOShakePosition(img->GetTransform(), SHAKE_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO,
                            SHAKE_RANDOMNESS, true, true)
        .OnComplete([this] { DoShake(); });
}

// With hold 1 and fade 0.5 the banner hides about 1.7 s after the call: 0.2 pop, 1 hold, 0.5 fade.
// Tweens of an earlier banner are stopped first, or its fade could hide this one.
void BannerText::PlayBanner(float hold, float fade) {
    engine::Image* img = _imgCombo.Get();
    if (!img) return;
    StopTweens();
    img->SetAlpha(0);
    img->GetTransform().SetLocalScale({0, 0, 0});
    Tweens::DOScale(img->GetTransform(), 1.0f, POP_DURATION).SetEase(Ease::InCubic);
    Tweens::DOFade(*img, 1.0f, POP_DURATION).SetEase(Ease::InCubic).OnComplete([this, hold, fade] {
        DoShake();
        // Looked up again because the image may have gone during the pop.
        if (engine::Image* shown = _imgCombo.Get())
            Tweens::DOFade(*shown, 0.0f, fade).SetEase(Ease::OutSine).SetDelay(hold).OnComplete([this] {
                StopAllAnimation();
            });
    });
}

// Reads the local position as an offset from the canvas centre to the banner's centre, so it holds
// only for a parent centred on the canvas and unscaled.
engine::Rect BannerLayout::RectOf(const BannerText& banner) {
    const auto* rt = banner.GetComponent<engine::RectTransform>();
    const engine::Vec2 size = rt ? rt->SizeDelta() : engine::Vec2{1000, 280};
    const engine::Vec3 scale = banner.GetTransform().LocalScale();
    const engine::Vec3 at = banner.GetTransform().LocalPosition();
    const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    const float cx = engine::Canvas::REFERENCE_WIDTH * 0.5f + at.x;
    const float cy = engine::Canvas::REFERENCE_HEIGHT * 0.5f + at.y;
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

void BannerLayout::LateUpdate() {
    const std::optional<engine::Rect> fish = _keepClear ? _keepClear() : std::nullopt;
    std::vector<engine::Rect>& keep = _keep;
    keep.clear();
    if (fish) keep.push_back(*fish);
    const float middle = engine::Canvas::REFERENCE_HEIGHT * 0.5f;
    for (const auto& ref : _banners) {
        BannerText* b = ref.Get();
        if (!b) continue;
        if (!b->GetGameObject()->ActiveSelf()) {
            b->_placed = false;
            continue;
        }
        engine::Rect r = RectOf(*b);
        const float half = r.h * 0.5f;
        const float lo = LOWEST + half, hi = HIGHEST - half;  // where its centre may go
        // The heights its centre must not take: beside anything it keeps clear of.
        std::vector<std::pair<float, float>>& blocked = _blocked;
        blocked.clear();
        // Only rects that overlap the banner horizontally block heights. A kept rect with y 400
        // and height 100 bars a 280-high banner's centre from 248 to 652 (140 half height plus the
        // gap of 12).
        for (const engine::Rect& k : keep)
            if (r.x < k.x + k.w && k.x < r.x + r.w)
                blocked.emplace_back(k.y - half - GAP, k.y + k.h + half + GAP);
        auto clear = [&](float y) {
            // The 0.01 tolerance lets a centre sit exactly on a limit or the edge of a blocked
            // span, where the candidates lie.
            if (y < lo - 0.01f || y > hi + 0.01f) return false;
            for (const auto& [from, to] : blocked)
                if (y > from + 0.01f && y < to - 0.01f) return false;
            return true;
        };
        const float now = r.y + half;
        float y = now;
        // A placed banner stays put while its spot is clear, even if its preferred height has
        // become free again.
        if (!b->_placed || !clear(now)) {
            // std::clamp needs lo <= hi, so a banner may be at most 910 high.
            const float want = std::clamp(middle + b->_preferredY, lo, hi);
            std::vector<float>& candidates = _candidates;
            candidates.assign({want, lo, hi});
            // The nearest free height is either the wanted one or an edge of some span, so testing
            // these is enough. Wanting 500 with 248 to 652 blocked gives 652. If none is clear,
            // the wanted height is used despite the overlap.
            for (const auto& [from, to] : blocked) candidates.insert(candidates.end(), {from, to});
            float best = want;
            bool found = false;
            for (float c : candidates)
                if (clear(c) && (!found || std::fabs(c - want) < std::fabs(best - want))) {
                    best = c;
                    found = true;
                }
            y = best;
        }
        b->_placed = true;
        engine::Transform& t = b->GetTransform();
        const engine::Vec3 at = t.LocalPosition();
        if (y != now) t.SetLocalPosition({at.x, y - middle, at.z});
        r.y = y - half;
        // Added at its new height, so banners later in the list give way to this one.
        keep.push_back(r);
    }
}

#include "shell/Popups/ResumeBlock.h"

#include <string>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

void ResumeBlock::OnEnable() {
    PlaceContent();
    StartCoroutine(StartCountDown());
}

void ResumeBlock::PlaceContent() {
    engine::GameObject* content = _content.Get();
    if (!content) return;
    const std::optional<engine::Rect> keep = _keepClear ? _keepClear() : std::nullopt;
    // A fish left of the middle gets the words on its right; otherwise (the middle too: a revived
    // fish sets off to the right) on its left.
    const bool right = keep && keep->x + keep->w * 0.5f < engine::Canvas::REFERENCE_WIDTH * 0.5f - 1.0f;
    engine::Transform& t = content->GetTransform();
    const engine::Vec3 at = t.LocalPosition();
    t.SetLocalPosition({right ? SIDE_X : -SIDE_X, at.y, at.z});
}

void ResumeBlock::OnDisable() {
    StopAllCoroutines();
}

void ResumeBlock::OnCloned(const engine::CloneMap& map) {
    map.Remap(_textTime);
    map.Remap(_content);
}

// Real time throughout: game time does not move at scale 0.
engine::Routine ResumeBlock::StartCountDown() {
    engine::Time::SetTimeScale(0);
    for (int n = COUNT_FROM; n > 0; --n) {
        if (engine::Text* t = _textTime.Get()) t->SetText(std::to_string(n));
        co_await engine::WaitForSecondsRealtime(STEP);
    }
    engine::Time::SetTimeScale(1);
    GetGameObject()->SetActive(false);
}

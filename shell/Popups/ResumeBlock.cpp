#include "shell/Popups/ResumeBlock.h"

#include <string>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"

void ResumeBlock::OnEnable() {
    StartCoroutine(StartCountDown());
}

void ResumeBlock::OnDisable() {
    StopAllCoroutines();
}

void ResumeBlock::OnCloned(const engine::CloneMap& map) {
    map.Remap(_textTime);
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

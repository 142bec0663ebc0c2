#pragma once
// The revive offer after the player's fish was killed. Its countdown, killer line and buttons come
// with the death and revive sequence; for now it opens with the seconds it was given.
#include <string>

#include "engine/ui/graphic.h"
#include "shell/Popup.h"

class ReviveView : public Popup {
public:
    float _timeLeft = 0;
    float _totalTime = 0;
    engine::Ref<engine::Text> _lbTime;  // the seconds shown

    void StartTimer(float time) {
        _timeLeft = _totalTime = time;
        if (engine::Text* lb = _lbTime.Get()) lb->SetText(std::to_string(static_cast<int>(time)));
    }

    // Fades out; clicks come back once it is hidden.
    void OnClickHide() override {
        if (!_isAllowClick) return;
        OnFadeOut([this] { AllowClickAndHide(); });
    }

    void OnCloned(const engine::CloneMap& map) override {
        Popup::OnCloned(map);
        map.Remap(_lbTime);
    }
};

#pragma once
// The banner over the frozen arena when a challenge stage is won. Its animation comes with the
// challenge screens; it pops open on real time and fades out.
#include "shell/Popup.h"

class StageCompleteView : public Popup {
public:
    void OnClickHide() override {
        if (!_isAllowClick) return;
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};

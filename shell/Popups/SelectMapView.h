#pragma once
// The map chooser. Its map buttons come with the map screens. It leaves without an animation.
#include "shell/Popup.h"

class SelectMapView : public Popup {
public:
    void OnClickHide() override {
        if (!_isAllowClick) return;
        PlayButtonSound();
        GetGameObject()->SetActive(false);
    }
};

#pragma once
// The shop. Its catalogue, tabs and cards come with the shop; for now it opens and closes.
#include "shell/Popup.h"

class ShopView : public Popup {
public:
    // Builds the catalogue once, at creation; starts from the closed look.
    void LoadShopData() { Reset(); }

    void OnClickHide() override {
        if (!_isAllowClick) return;
        PlayButtonSound();
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};

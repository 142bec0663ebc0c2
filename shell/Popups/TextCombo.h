#pragma once
// The combo banner of the player's fish: "Double kill" to "Unstoppable" (banner id = combo
// multiplier - 2). It stays 1 s after popping in and fades out over 1 s.
#include "shell/Popups/BannerText.h"

class TextCombo : public BannerText {
public:
    static constexpr float HOLD = 1.0f;
    static constexpr float FADE = 1.0f;

    // A new combo while one shows restarts the banner with the new picture.
    void ShowText(int idText) {
        if (SetBanner(idText, "TextCombo.ShowText")) ShowComboAnimation();
    }
    void ShowComboAnimation() { PlayBanner(HOLD, FADE); }
};

#pragma once
// The arena-event banner: 0 boss, 1 monster, 2 eclipse, 3 sea mines (not the order of the arena
// events themselves). It stays for the time it is given and fades out over 0.5 s.
#include "shell/Popups/BannerText.h"

class TextEvent : public BannerText {
public:
    static constexpr float FADE = 0.5f;

    void ShowText(int idText, float time) {
        if (SetBanner(idText, "TextEvent.ShowText")) ShowComboAnimation(time);
    }
    void ShowComboAnimation(float time) { PlayBanner(time, FADE); }
};

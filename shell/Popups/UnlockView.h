#pragma once
// Announces a new item or map. Its picture, texts and claim button come with the shop; for now it
// remembers which form it was opened in.
#include "shell/Popup.h"

struct ItemShopData;

class UnlockView : public Popup {
public:
    bool _isShowOnly = false;

    // data none: a map. Show-only: a reward announced with a Confirm button, nothing to claim.
    void SetInfoUnlock(const ItemShopData* /*data*/, bool isShowOnly) { _isShowOnly = isShowOnly; }
};

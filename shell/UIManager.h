#pragma once
// The dialog registry. For now only the combo banner the fish raises.
#include <string>

#include "core/Singleton.h"

class UIManager : public Singleton<UIManager> {
public:
    static constexpr const char* COMBO_TEXTS[5] = {"DOUBLE KILL", "TRIPLE KILL", "QUADRA KILL", "PENTA KILL",
                                                   "UNSTOPPABLE"};

    int _lastComboText = -1;  // banner shown last, -1 before any
    int _comboTextCount = 0;

    // Shows combo banner idText (0: a double kill ... 4: unstoppable).
    void ShowComboText(int idText);
};

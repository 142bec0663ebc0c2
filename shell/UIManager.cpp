#include "shell/UIManager.h"

#include "engine/core/log.h"

void UIManager::ShowComboText(int idText) {
    if (idText < 0 || idText >= 5) {
        engine::Log::Info("Velquor => ShowComboText crash. no banner " + std::to_string(idText));
        return;
    }
    _lastComboText = idText;
    ++_comboTextCount;
    engine::Log::Info(std::string("=====> Combo: ") + COMBO_TEXTS[idText]);
}

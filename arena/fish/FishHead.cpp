/*
 * Shows one skin's picture on whichever targets the object has, sprite renderer or UI image, using
 * one index into _listHead.
 */
#include "arena/fish/FishHead.h"

#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

void FishHead::OnCloned(const engine::CloneMap& map) {
    map.Remap(_imgHead);
    RemapUiHead(map);
}

void FishHead::SetInfoHead(int type) {
    // A bad index returns before _type changes, so the old type and the old picture still match.
    if (type < 0 || type >= static_cast<int>(_listHead.size())) {
        GameLog::Warning("SetInfoHead crash. no head picture for skin " + std::to_string(type));
        return;
    }
    _type = type;
    const std::string& sprite = _listHead[static_cast<size_t>(type)];
    if (_imgHead) _imgHead->SetSprite(sprite);
    ShowUiHead(sprite);
}

// The results screen's picture; sized to the head's own picture.
void FishHead::RemapUiHead(const engine::CloneMap& map) {
    map.Remap(_uiHead);
}

void FishHead::ShowUiHead(const std::string& sprite) {
    if (!_uiHead) return;
    _uiHead->SetSprite(sprite);
    _uiHead->SetNativeSize();
}

/*
 * Switches the arrow's sprite: type 0 picks the first, others the second.
 */
#include "arena/Indicator.h"

#include "engine/render/sprite_renderer.h"

void Indicator::OnCloned(const engine::CloneMap& map) {
    map.Remap(_img);
}

void Indicator::SetInfoIndicator(int type) {
    if (_img) _img->SetSprite(_listSprite[type != 0 ? 1 : 0]);
}

#include "arena/pickups/BuffVacum.h"

#include "arena/fish/Player.h"

void BuffVacum::OnCloned(const engine::CloneMap& map) {
    Buff::OnCloned(map);
    map.Remap(_vacumArea);
    map.Remap(_bubble);
}

void BuffVacum::Take(PlayerModel* /*model*/, Player* fish) {
    // On the fish itself, not on its model: the area neither turns nor mirrors with the body.
    AttachTo(fish->GetGameObject());
    PlayTakeSound(fish);
    OnAttach();
}

void BuffVacum::OnAttach() {
    if (_vacumArea) _vacumArea->SetActive(true);
    if (_bubble) _bubble->SetActive(false);
    DisableAsPickUp();
    StartCoroutine(StartBuff());
}

engine::Routine BuffVacum::StartBuff() {
    co_await engine::WaitForSeconds(DURATION);
    OnConsume();
}

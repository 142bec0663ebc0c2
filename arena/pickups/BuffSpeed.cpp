#include "arena/pickups/BuffSpeed.h"

#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"

void BuffSpeed::OnCloned(const engine::CloneMap& map) {
    Buff::OnCloned(map);
    map.Remap(_anim);
    map.Remap(_bubble);
    _model.Reset();
    _fish.Reset();
    _attached = false;
}

void BuffSpeed::OnShow() {
    Buff::OnShow();
    if (_anim) _anim->SetActive(false);
}

void BuffSpeed::Take(PlayerModel* model, Player* fish) {
    _model = model;
    _fish = fish;
    AttachTo(model->GetGameObject());
    PlayTakeSound(fish);
    OnAttach();
}

void BuffSpeed::OnAttach() {
    _attached = true;
    if (_anim) _anim->SetActive(true);
    if (_bubble) _bubble->SetActive(false);
    DisableAsPickUp();
    StartCoroutine(StartBuff());
}

// Game time: the buff's 10 s stand still while the game is paused.
engine::Routine BuffSpeed::StartBuff() {
    if (_fish) _fish->ChangeSpeedBuff(SPEED_MULTIPLY);
    co_await engine::WaitForSeconds(DURATION);
    // Whoever set it last, the first buff to run out brings the fish back to its own pace.
    if (_fish) _fish->ChangeSpeedBuff(1.0f);
    OnConsume();
}

void BuffSpeed::CleanUp() {
    // Taken away before its time (the player's fish was killed, or the match ended): the step that
    // brings the carrier back to its own pace never ran. The player's controller resets itself at
    // the revive; a bot would keep 1.5 for good, so it is set back to 1 here.
    if (_attached && !_isConsume && _fish && !_fish->_isPlayer && !_fish->IsKilled())
        _fish->ChangeSpeedBuff(1.0f);
    Buff::CleanUp();
}

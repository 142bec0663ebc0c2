#include "arena/pickups/Energy.h"

#include <cmath>

#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

using engine::Log;

void Energy::OnCloned(const engine::CloneMap& map) {
    map.Remap(_picture);
    _subscribed = false;
    _isTaken = false;
}

void Energy::Start() {
    // Out of step with its neighbours, so the stock does not throb as one.
    const engine::Vec3 p = GetTransform().Position();
    _phase = std::fmod(std::fabs(p.x * 1.7f + p.y * 2.3f), 1.0f);
    // Worked out by the picture when it is drawn: some hundred and fifty pick-ups cost nothing
    // per frame.
    if (engine::SpriteRenderer* picture = _picture.Get()) picture->SetPulse(_pulseScale, _pulseCycle, _phase);
}

void Energy::OnDestroy() {
    Unsubscribe();
}

void Energy::Unsubscribe() {
    if (_subscribed && EventManager::Exists())
        EventManager::Instance()->onSessionEnd.Unsubscribe(this, &Energy::CleanUp);
    _subscribed = false;
}

void Energy::setInfoEnergy() {
    if (!_subscribed) {
        EventManager::Instance()->onSessionEnd.Subscribe(this, &Energy::CleanUp);
        _subscribed = true;
    }
    const float x = engine::Random::Range(-SCATTER, SCATTER);
    const float y = engine::Random::Range(-SCATTER, SCATTER);
    GetTransform().SetLocalPosition({x, y, 0});
}

void Energy::OnTriggerEnter2D(engine::Collider2D* other) {
    // Two fish reaching it in the same step: the first takes it, so the stock stays as it was.
    if (_isTaken || !other) return;
    PlayerModel* model = other->GetGameObject()->GetComponentInParent<PlayerModel>();
    if (!model) {
        GameLog::Warning("Energy trigger crash. Obj name: " + other->GetGameObject()->Name());
        return;
    }
    Player* fish = model->_player.Get();
    if (!fish) {
        GameLog::Warning("Energy trigger crash. Model -> player is null === Collision with" +
                         other->GetGameObject()->Name());
        return;
    }
    if (fish->IsKilled() || fish->_isBoss) return;
    if (fish->_isPlayer && fish->_pController) fish->_pController->RecoverBoostValue(RECOVER_MULTIPLY);
    _isTaken = true;
    EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::UPDATE_ENERGY_GAIN);
    CleanUp();
}

void Energy::CleanUp() {
    Unsubscribe();
    engine::Tweens::Kill(GetGameObject());
    engine::Destroy(GetGameObject());
}

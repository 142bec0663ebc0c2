/*
 * Runs a piece of food from its drop to being eaten or removed. Start scatters it with a tween
 * that ends in InitSushi, which makes it edible; from then on trigger contacts and the landing
 * check share HandleContact, where the eating is decided. A target, once set, makes Update pull
 * the sushi towards it. Eating and the end of the session both finish in CleanUp.
 */
#include "arena/pickups/Sushi.h"

#include <cmath>

#include "arena/Layers.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/pickups/VacumArea.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "shell/SFXManager.h"

using engine::Log;

void Sushi::OnCloned(const engine::CloneMap& map) {
    map.Remap(_colider);
    _target.Reset();
    _subscribed = false;
    _isEaten = false;
    _isEnable = false;
}

// Subscribed from creation: a match may end before the first frame of a sushi dropped in it.
void Sushi::OnEnable() {
    if (_subscribed) return;
    EventManager::Instance()->onSessionEnd.Subscribe(this, &Sushi::CleanUp);
    _subscribed = true;
}

void Sushi::OnDisable() {
    Unsubscribe();
}

// The drop starts from where the sushi was put, so it waits for the first frame.
void Sushi::Start() {
    if (!_colider) _colider = GetComponent<engine::CircleCollider2D>();
    _target.Reset();
    _isEnable = false;
    const engine::Vec3 p = GetTransform().Position();
    const float dx = engine::Random::Range(-DROP_SPREAD, DROP_SPREAD);
    const float dy = engine::Random::Range(-DROP_SPREAD, DROP_SPREAD);
    engine::Tweens::DOMove(GetTransform(), {p.x + dx, p.y + dy, 0}, DROP_TIME)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([this] { InitSushi(); });
}

void Sushi::Update() {
    engine::GameObject* target = _target.Get();
    if (!target || _isEaten) return;
    const engine::Vec3 from = GetTransform().Position();
    const engine::Vec3 to = target->GetTransform().Position();
    const engine::Vec3 d = to - from;
    const float dist = d.Length();
    const float step = MAGNET_SPEED * engine::Time::DeltaTime();
    // At 0.02 seconds a frame the step is 0.4 units. A sushi nearer than that lands exactly on the
    // target, which prevents overshooting and also a division by a zero distance.
    GetTransform().SetPosition(dist <= step ? to : from + d * (step / dist));
}

void Sushi::Unsubscribe() {
    if (_subscribed && EventManager::Exists())
        EventManager::Instance()->onSessionEnd.Unsubscribe(this, &Sushi::CleanUp);
    // Cleared even when the manager is gone, so the call from OnDisable after CleanUp does nothing
    // more.
    _subscribed = false;
}

void Sushi::InitSushi() {
    _isEnable = true;
    if (!_colider) return;
    engine::PhysicsWorld& physics = engine::Engine::Current().Physics();
    // A fish that touched the sushi during the drop had its contact turned away by _isEnable, and
    // entering is not reported again while it stays there, so the overlap is looked up on landing.
    const auto found = physics.OverlapCircleAll(GetTransform().Position().xy(), _colider->Radius(),
                                                engine::PhysicsWorld::LayerBit(Layers::MODEL));
    for (engine::Collider2D* c : found) {
        if (!c->GetGameObject()->GetComponentInParent<PlayerModel>()) continue;
        HandleContact(c);
        return;
    }
}

void Sushi::StartSucking(engine::GameObject* target) {
    // The drop tween must stop first, or it would go on writing the position that Update now
    // moves. Its landing step is then done by hand.
    engine::Tweens::Kill(GetGameObject());
    InitSushi();
    // InitSushi may just have fed the sushi to a fish on the spot; then there is nothing left to
    // pull.
    if (!_isEaten) _target = target;
}

void Sushi::OnTriggerEnter2D(engine::Collider2D* other) {
    // A magnet's pull area is no mouth: it only sets the target (VacumArea hears the same contact).
    if (other && other->GetGameObject()->GetComponent<VacumArea>()) return;
    HandleContact(other);
}

void Sushi::HandleContact(engine::Collider2D* other) {
    if (!_isEnable || _isEaten || !other) return;
    PlayerModel* model = other->GetGameObject()->GetComponentInParent<PlayerModel>();
    if (!model) {
        GameLog::Warning("Shushi trigger crash. Obj name: " + other->GetGameObject()->Name());
        return;
    }
    Player* fish = model->_player.Get();
    if (!fish) {
        GameLog::Warning("Shushi trigger crash. Model -> player is null === Collision with" +
                         other->GetGameObject()->Name());
        return;
    }
    if (fish->IsKilled() || fish->_isBoss) return;
    // Eaten once, even when two fish reach it in the same step.
    _isEaten = true;
    model->IncreaseModelLevel();
    if (fish->_isPlayer) {
        SFXManager::Instance()->PlaySFX(Config::SOUND::EAT, 1.0f);
        if (fish->_pController) fish->_pController->RecoverBoostValue(RECOVER_MULTIPLY);
    }
    CleanUp();
}

void Sushi::CleanUp() {
    // The drop's callback holds a bare this and must not outlive the object.
    engine::Tweens::Kill(GetGameObject());
    Unsubscribe();
    _target.Reset();
    engine::Destroy(GetGameObject());
}

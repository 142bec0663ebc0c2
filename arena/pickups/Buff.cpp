#include "arena/pickups/Buff.h"

#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "shell/SFXManager.h"

using engine::Log;

void Buff::OnCloned(const engine::CloneMap& map) {
    map.Remap(_collider);
    map.Remap(_icon);
    _subscribed = false;
}

void Buff::OnEnable() {
    if (_subscribed) return;
    EventManager* bus = EventManager::Instance();
    bus->onUserKilled.Subscribe(this, &Buff::CleanUp);
    bus->onSessionEnd.Subscribe(this, &Buff::CleanUp);
    _subscribed = true;
}

void Buff::OnDisable() {
    Unsubscribe();
}

void Buff::Unsubscribe() {
    if (_subscribed && EventManager::Exists()) {
        EventManager* bus = EventManager::Instance();
        bus->onUserKilled.Unsubscribe(this, &Buff::CleanUp);
        bus->onSessionEnd.Unsubscribe(this, &Buff::CleanUp);
    }
    _subscribed = false;
}

void Buff::OnShow() {
    _isConsume = false;
    _isReady = false;
    engine::Transform& t = GetTransform();
    engine::Tweens::Kill(GetGameObject());
    t.SetLocalScale({0, 0, 0});
    engine::Tweens::DOScale(t, 1.0f, POP_TIME).SetEase(engine::Ease::OutBack).OnComplete([this] {
        _isReady = true;
    });
}

void Buff::OnConsume() {
    _isConsume = true;
    CleanUp();
}

void Buff::CleanUp() {
    engine::Tweens::Kill(GetGameObject());
    engine::Destroy(GetGameObject());
}

void Buff::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!_isReady || !other) return;
    PlayerModel* model = other->GetGameObject()->GetComponentInParent<PlayerModel>();
    if (!model) {
        GameLog::Warning(std::string(KindName()) +
                         " trigger crash. Obj name: " + other->GetGameObject()->Name());
        return;
    }
    Player* fish = model->_player.Get();
    if (!fish) {
        GameLog::Warning(std::string(KindName()) +
                         " trigger crash. Model -> player is null === Collision with" +
                         other->GetGameObject()->Name());
        return;
    }
    if (fish->IsKilled() || _isConsume) return;
    Take(model, fish);
}

void Buff::PlayTakeSound(const Player* fish) {
    if (fish && fish->_isPlayer) SFXManager::Instance()->PlaySFX(Config::SOUND::HEAD_COLLECTED, 1.0f);
}

void Buff::AttachTo(engine::GameObject* parent) {
    engine::GameObject* self = GetGameObject();
    self->SetParent(parent, false);
    engine::Transform& t = self->GetTransform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(0);
    t.SetLocalScale({1, 1, 1});
}

void Buff::DisableAsPickUp() {
    engine::Tweens::Kill(GetGameObject());
    if (_collider) _collider->SetEnabled(false);
    engine::GameObject* first =
        _icon ? _icon.Get()
              : (GetGameObject()->Children().empty() ? nullptr : GetGameObject()->Children().front());
    if (first) first->SetActive(false);
}

/*
 * Turns each kill event into a copy of the blood template where the fish died, parented to this
 * component's object. The copies gather there until the session-end event destroys the children. A
 * stain fades by its own tween once started, which does not remove its object.
 */
#include "arena/hud/EffectManager.h"

#include "arena/fish/Player.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

void BloodStain::OnCloned(const engine::CloneMap& map) {
    map.Remap(_stain);
}

void BloodStain::Start() {
    // A zero or negative time starts no tween, so the stain keeps its alpha.
    if (_stain && _fadeTime > 0) engine::Tweens::DOFade(*_stain.Get(), 0.0f, _fadeTime);
}

// Subscribed once, when first active, for as long as the component lives.
void EffectManager::OnEnable() {
    if (_subscribed) return;
    EventManager* bus = EventManager::Instance();
    bus->onPlayerKill.Subscribe(this, &EffectManager::PlayerKillListener);
    bus->onSessionEnd.Subscribe(this, &EffectManager::SessionEndListener);
    _subscribed = true;
}

void EffectManager::OnDestroy() {
    // The bus can be gone before this component; asking Exists first keeps Instance from being
    // called then.
    if (!_subscribed || !EventManager::Exists()) return;
    EventManager* bus = EventManager::Instance();
    bus->onPlayerKill.Unsubscribe(this, &EffectManager::PlayerKillListener);
    bus->onSessionEnd.Unsubscribe(this, &EffectManager::SessionEndListener);
    _subscribed = false;
}

void EffectManager::PlayerKillListener(Player* player, Player* /*sender*/) {
    if (!player) {
        GameLog::Warning("Blood crash. player is null");
        return;
    }
    if (!_bloodParticle) {
        GameLog::Warning("Blood crash. _bloodParticle is null");
        return;
    }
    engine::GameObject* blood = engine::Instantiate(*_bloodParticle.Get(), GetGameObject());
    blood->GetTransform().SetPosition(player->GetTransform().Position());
    blood->GetTransform().SetLocalScale({1, 1, 1});
}

// Destroys every child, whatever it is, so nothing meant to outlast a match belongs under this
// object.
void EffectManager::SessionEndListener() {
    for (engine::GameObject* ch : GetGameObject()->Children()) engine::Destroy(ch);
}

/*
 * Hits the fish around its position once, then plays the blast picture and destroys itself. Start
 * names the carrier, plays the sound, runs Blast and leaves the rest to the PlayOut coroutine.
 * Kills go out as events on the bus with the carrier as killer. CleanUp ends it after the picture
 * or at the session end, whichever comes first.
 */
#include "arena/events/Explosion.h"

#include "arena/Layers.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "shell/SFXManager.h"

using engine::Log;

void Explosion::OnCloned(const engine::CloneMap& map) {
    map.Remap(_image);
    // Start looks the carrier up again on the copy's own object, and the cleared flag lets the
    // copy subscribe for itself.
    _player.Reset();
    _subscribed = false;
}

// Subscribed from creation: the match may end before its first frame.
void Explosion::OnEnable() {
    if (_subscribed) return;
    EventManager::Instance()->onSessionEnd.Subscribe(this, &Explosion::CleanUp);
    _subscribed = true;
}

void Explosion::Start() {
    _player = GetComponent<Player>();
    // Done before Blast, so that the killer already has its name when the kill events go out.
    if (Player* carrier = _player.Get()) {
        auto info = std::make_shared<PlayerInfo>();
        info->name = _name;
        carrier->_playerInfo = info;
    }
    SFXManager::Instance()->PlaySFX(Config::SOUND::EXPLOSION, 1.0f);
    Blast();
    StartCoroutine(PlayOut());
}

void Explosion::OnDisable() {
    Unsubscribe();
}

// Reached from both CleanUp and OnDisable; the flag makes the second call do nothing.
void Explosion::Unsubscribe() {
    if (_subscribed && EventManager::Exists())
        EventManager::Instance()->onSessionEnd.Unsubscribe(this, &Explosion::CleanUp);
    _subscribed = false;
}

void Explosion::Blast() {
    engine::PhysicsWorld& physics = engine::Engine::Current().Physics();
    const auto found = physics.OverlapCircleAll(GetTransform().Position().xy(), _radius,
                                                engine::PhysicsWorld::LayerBit(Layers::MODEL));
    // Handles, not pointers: a kill delivered for one fish may take colliders of others with it.
    std::vector<engine::Ref<engine::Collider2D>> hits(found.begin(), found.end());
    for (const auto& hit : hits) {
        engine::Collider2D* c = hit.Get();
        // Empty when an earlier kill in this loop destroyed the collider.
        if (!c) continue;
        PlayerModel* model = c->GetGameObject()->GetComponentInParent<PlayerModel>();
        Player* fish = model ? model->_player.Get() : nullptr;
        if (!fish) {
            GameLog::Warning("Explosion crash: Collison with: " + c->GetGameObject()->Name());
            continue;
        }
        switch (fish->_playerState) {
            case Config::PLAYER_STATE::ACTIVE:
                EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, fish,
                                                          _player.Get());
                break;
            case Config::PLAYER_STATE::PROTECTED:
                // The shield goes; its timer runs on and sets ACTIVE again when it ends.
                fish->SetPlayerState(Config::PLAYER_STATE::ACTIVE);
                break;
            // A fish in some other state is neither killed nor changed.
            default:
                break;
        }
    }
    Log::Info("TriggerBomb");
}

// Game time, like the mine it came from.
engine::Routine Explosion::PlayOut() {
    // With six frames of 0.09 s the flip-book takes 0.54 s, and the last picture fades over the
    // remaining 0.26 s of a 0.8 s life. If the frames last longer than _lifetime, there is no fade
    // and CleanUp follows the last frame.
    const float frameTime = _frameTime > 0 ? _frameTime : 0.1f;
    float shown = 0;
    for (const std::string& frame : _frames) {
        if (_image) _image->SetSprite(frame);
        co_await engine::WaitForSeconds(frameTime);
        shown += frameTime;
    }
    // The smoke thins out over what is left of its life.
    if (_image && _lifetime > shown) engine::Tweens::DOFade(*_image, 0.0f, _lifetime - shown);
    if (_lifetime > shown) co_await engine::WaitForSeconds(_lifetime - shown);
    CleanUp();
}

void Explosion::CleanUp() {
    Unsubscribe();
    engine::Destroy(GetGameObject());
}

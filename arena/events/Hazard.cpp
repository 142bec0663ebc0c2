/*
 * Gives the hazards a shared life: they listen for the session end while enabled, are announced
 * through a carrier fish, and leave through DestroyHazard. A derived class calls ForgetCopiedState
 * when cloned and AnnounceCarrier from Start, and ends its own CleanUp with DestroyHazard.
 */
#include "arena/events/Hazard.h"

#include <memory>

#include "arena/ArenaManager.h"
#include "arena/fish/Player.h"
#include "arena/hud/CameraFollow.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

void Hazard::OnEnable() {
    if (_subscribed) return;
    EventManager::Instance()->onSessionEnd.Subscribe(this, &Hazard::SessionEnded);
    _subscribed = true;
}

void Hazard::OnDisable() {
    Unsubscribe();
}

void Hazard::Unsubscribe() {
    if (_subscribed && EventManager::Exists())
        EventManager::Instance()->onSessionEnd.Unsubscribe(this, &Hazard::SessionEnded);
    _subscribed = false;
}

void Hazard::ForgetCopiedState() {
    _camera.Reset();
    _indicator.Reset();
    // Left true, it would make OnEnable skip the subscription of the copy.
    _subscribed = false;
}

void Hazard::AnnounceCarrier(Player* carrier, bool keepInfo, const char* what) {
    if (ArenaManager::Exists()) _camera = ArenaManager::Instance()->_camera;
    if (!carrier) {
        GameLog::Warning(std::string(what) + " crash. no carrier fish: " + GetGameObject()->Name());
        return;
    }
    if (!keepInfo || !carrier->_playerInfo) {
        auto info = std::make_shared<PlayerInfo>();
        info->name = _name;
        carrier->_playerInfo = info;
    }
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::ENEMY_SPAWN, carrier, nullptr);
    // The orchestrator hangs the arrow on the carrier it was told about; the hazard runs it.
    if (!_indicator && carrier->_indicator) {
        _indicator = carrier->_indicator;
        // The arrow now belongs to the hazard alone, which destroys it in DestroyHazard.
        carrier->_indicator.Reset();
    }
}

void Hazard::DestroyHazard() {
    if (_indicator) engine::Destroy(_indicator.Get());
    _indicator.Reset();
    // Before the object goes, since the callback of the mine's fall holds a bare pointer to it.
    engine::Tweens::Kill(GetGameObject());
    Unsubscribe();
    engine::Destroy(GetGameObject());
}

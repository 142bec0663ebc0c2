/*
 * Sends one monster across the arena along a straight horizontal lane and reports a kill for each
 * living fish it touches. Start only announces the carrier and takes over its arrow; the crossing
 * needs a separate call to StartMonster, which fixes the lane and starts the warning wait. When
 * the wait ends, the coroutine sets _isStart and FixedUpdate moves the monster until its time is
 * up. Both the end of the crossing and the end of the session lead to CleanUp, which destroys the
 * object.
 */
#include "arena/Monster.h"

#include <algorithm>
#include <cmath>

#include "arena/ArenaEvents.h"
#include "arena/ArenaManager.h"
#include "arena/CameraFollow.h"
#include "arena/HazardTemplates.h"
#include "arena/Indicator.h"
#include "arena/Layers.h"
#include "arena/Player.h"
#include "core/EventManager.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "shell/SFXManager.h"

// _subscribed must be cleared because the clone itself has not registered with the event manager;
// a copied true would make OnEnable return early, and the clone would miss the session end.
void Monster::OnCloned(const engine::CloneMap& map) {
    map.Remap(_monsterInfo);
    map.Remap(_rb);
    map.Remap(_collider);
    _camera.Reset();
    _indicator.Reset();
    _subscribed = false;
    _isStart = false;
}

void Monster::Start() {
    if (!_monsterInfo) _monsterInfo = GetComponent<Player>();
    if (ArenaManager::Exists()) _camera = ArenaManager::Instance()->_camera;
    SFXManager::Instance()->PlayEventAudio(true);
    EventManager* bus = EventManager::Instance();
    if (Player* carrier = _monsterInfo.Get()) {
        // The name is attached before the spawn event goes out, so listeners can already read it
        // from the carrier.
        auto info = std::make_shared<PlayerInfo>();
        info->name = _name;
        carrier->_playerInfo = info;
        bus->EmitEventPlayer(Config::EVENT_TYPE::ENEMY_SPAWN, carrier, nullptr);
        // The orchestrator hangs the arrow on the carrier it was told about; the monster runs it.
        if (!_indicator && carrier->_indicator) {
            // Ownership moves with the reference: from here CleanUp destroys the arrow, so the
            // carrier must not keep it.
            _indicator = carrier->_indicator;
            carrier->_indicator.Reset();
        }
    } else {
        engine::Log::Info("Velquor => Monster crash. no carrier fish: " + GetGameObject()->Name());
    }
}

// Subscribed from creation: the match may end before its first frame.
void Monster::OnEnable() {
    if (_subscribed) return;
    EventManager::Instance()->onSessionEnd.Subscribe(this, &Monster::CleanUp);
    _subscribed = true;
}

void Monster::OnDisable() {
    Unsubscribe();
}

void Monster::Unsubscribe() {
    if (_subscribed && EventManager::Exists())
        EventManager::Instance()->onSessionEnd.Unsubscribe(this, &Monster::CleanUp);
    // Cleared even when the event manager is gone, so a second call, as when OnDisable follows
    // CleanUp, does nothing.
    _subscribed = false;
}

void Monster::StartMonster() {
    _sX = _startX.empty()
              ? 0.0f
              : _startX[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_startX.size())))];
    const ArenaManager* arena = ArenaManager::Exists() ? ArenaManager::Instance() : nullptr;
    const Player* me = arena ? arena->_player.Get() : nullptr;
    // The height is sampled once, so the warning line and the crossing share a lane even if the
    // player swims off meanwhile.
    _sY = me ? me->GetTransform().Position().y : 0.0f;
    if (ArenaEvents* events = ArenaEvents::Current()) events->ShowWarningLine(_sY);
    // The picture swims left: entering on the right it keeps its look, on the left it is mirrored.
    engine::Transform& t = GetTransform();
    const engine::Vec3 s = t.LocalScale();
    // Taking the absolute value first makes the result independent of the current sign: a scale of
    // -2 becomes 2 for a start at 10 and stays -2 for a start at -10.
    t.SetLocalScale({_sX > 0 ? std::fabs(s.x) : -std::fabs(s.x), s.y, s.z});
    t.SetPosition({_sX, _sY, 0});
    if (_rb) _rb->SetPosition({_sX, _sY});
    StartCoroutine(MoveMonster());
}

// Game time: the warning, like the crossing, stands still while the game is paused.
engine::Routine Monster::MoveMonster() {
    co_await engine::WaitForSeconds(WARNING_TIME);
    if (ArenaEvents* events = ArenaEvents::Current()) events->HideWarningLine();
    _percentComplete = 0;
    _elapsedTime = 0;
    _isStart = true;
    SFXManager::Instance()->PlayMonsterAudio(true);
}

void Monster::FixedUpdate() {
    if (!_isStart) return;
    UpdateIndicator();
    // Runs from _sX to its mirror image: with _sX = 12, progress 0 gives 12, 0.25 gives 6, 0.5
    // gives 0 and 1 gives -12.
    const float x = _sX - 2 * _sX * std::clamp(_percentComplete, 0.0f, 1.0f);
    if (_rb)
        _rb->MovePosition({x, _sY});
    else
        GetTransform().SetPosition({x, _sY, 0});
    // Time advances after the move, so the first step places the monster at _sX itself. A
    // _duration of 0 or less ends the crossing in that same step.
    _elapsedTime += engine::Time::FixedDeltaTime();
    _percentComplete = _duration > 0 ? _elapsedTime / _duration : 1.0f;
    if (_percentComplete >= 1) {
        _isStart = false;
        SFXManager* sfx = SFXManager::Instance();
        sfx->PlayEventAudio(false);
        sfx->PlayMonsterAudio(false);
        CleanUp();
    }
}

void Monster::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->CompareTag(Layers::TAG_MODEL)) return;
    Player* fish = other->GetGameObject()->GetComponentInParent<Player>();
    // A fish already dead (lying for its last quarter second, or the player's in the kill-cam) is
    // not killed a second time.
    if (!fish || fish->IsKilled()) return;
    ExecutePlayer(fish);
}

void Monster::ExecutePlayer(Player* player) {
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, player, _monsterInfo.Get());
}

void Monster::UpdateIndicator() {
    if (!_indicator) return;
    _isVisible = PlaceIndicator(_indicator.Get(), _collider.Get(), _camera.Get(), true);
}

void Monster::CleanUp() {
    _isStart = false;
    if (_indicator) engine::Destroy(_indicator.Get());
    _indicator.Reset();
    engine::Tweens::Kill(GetGameObject());
    // The session may end during the warning; this keeps a waiting MoveMonster from starting the
    // crossing afterwards.
    StopAllCoroutines();
    Unsubscribe();
    engine::Destroy(GetGameObject());
}

/*
 * Sends a monster across the arena in a straight horizontal line, killing the fish it touches.
 * StartMonster fixes the side and height and shows the warning line, MoveMonster waits out the
 * warning and sets _isStart, and FixedUpdate then moves the body until the crossing is complete.
 * CleanUp removes it at the end of the crossing or of the session.
 */
#include "arena/events/Monster.h"

#include <algorithm>
#include <cmath>

#include "arena/ArenaManager.h"
#include "arena/Layers.h"
#include "arena/events/ArenaEvents.h"
#include "arena/fish/Player.h"
#include "arena/hud/CameraFollow.h"
#include "arena/hud/Indicator.h"
#include "arena/templates/HazardTemplates.h"
#include "core/EventManager.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "shell/SFXManager.h"

void Monster::OnCloned(const engine::CloneMap& map) {
    map.Remap(_monsterInfo);
    map.Remap(_rb);
    map.Remap(_collider);
    ForgetCopiedState();
    _isStart = false;
}

void Monster::Start() {
    if (!_monsterInfo) _monsterInfo = GetComponent<Player>();
    SFXManager::Instance()->PlayEventAudio(true);
    // With false, the carrier's info is replaced even if it has one, so kills carry the monster's
    // name.
    AnnounceCarrier(_monsterInfo.Get(), false, "Monster");
}

void Monster::StartMonster() {
    _sX = _startX.empty()
              ? 0.0f
              : _startX[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_startX.size())))];
    const ArenaManager* arena = ArenaManager::Exists() ? ArenaManager::Instance() : nullptr;
    const Player* me = arena ? arena->_player.Get() : nullptr;
    // Read once: the line and the crossing keep this height even if the player swims away. Without
    // a player it is 0.
    _sY = me ? me->GetTransform().Position().y : 0.0f;
    if (ArenaEvents* events = ArenaEvents::Current()) events->ShowWarningLine(_sY);
    // The picture swims left: entering on the right it keeps its look, on the left it is mirrored.
    engine::Transform& t = GetTransform();
    const engine::Vec3 s = t.LocalScale();
    t.SetLocalScale({_sX > 0 ? std::fabs(s.x) : -std::fabs(s.x), s.y, s.z});
    t.SetPosition({_sX, _sY, 0});
    // The body is placed along with the transform, so that the crossing starts from the entry
    // point.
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
    // Runs from _sX to its mirror image: from 47 it passes 0 at half way and ends at -47, 94 units
    // in 15 s.
    const float x = _sX - 2 * _sX * std::clamp(_percentComplete, 0.0f, 1.0f);
    if (_rb)
        _rb->MovePosition({x, _sY});
    else
        GetTransform().SetPosition({x, _sY, 0});
    _elapsedTime += engine::Time::FixedDeltaTime();
    // A duration of 0 counts as complete at once and avoids the division.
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

// The fish's state is not looked at, so a shield does not help.
void Monster::ExecutePlayer(Player* player) {
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, player, _monsterInfo.Get());
}

void Monster::UpdateIndicator() {
    if (!_indicator) return;
    _isVisible = PlaceIndicator(_indicator.Get(), _collider.Get(), _camera.Get(), true);
}

void Monster::CleanUp() {
    _isStart = false;
    // If the session ends during the warning, this stops MoveMonster before it can start the
    // crossing. The line is hidden by the session end listener of ArenaEvents.
    StopAllCoroutines();
    DestroyHazard();
}

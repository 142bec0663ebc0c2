/*
 * Keeps a follower near a random slot behind its papa and lets it change papa when a kill is
 * announced. SetPapa draws the slot and the speed; Update then eases position and rotation towards
 * the papa each frame. PlayerKillListener either hands the follower to the killer through SetPapa
 * or ends it through CleanUp. The wiggle runs apart from this, as an endless tween on the sprite's
 * own object.
 */
#include "arena/pickups/FishSmall.h"

#include <algorithm>
#include <cmath>

#include "arena/bots/EnemyController.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "core/EventManager.h"
#include "engine/tween/tween.h"

namespace {

// A fish may hang its model on either of two controllers; _pController is asked first. Null means
// no fish or no model yet, and callers must expect it.
PlayerModel* ModelOf(const Player* fish) {
    if (!fish) return nullptr;
    if (fish->_pController && fish->_pController->_model) return fish->_pController->_model.Get();
    if (fish->_controller && fish->_controller->_model) return fish->_controller->_model.Get();
    return nullptr;
}

}  // namespace

void FishSmall::OnCloned(const engine::CloneMap& map) {
    map.Remap(_animation);
    map.Remap(_sprite);
    _papa.Reset();
    _subscribed = false;
    // Lets the copy draw its own turning time in OnEnable, so that followers of one template do
    // not turn in step.
    _firstEnable = true;
    _smoothVeclocity = 0;
}

void FishSmall::OnEnable() {
    if (!_subscribed) {
        EventManager* bus = EventManager::Instance();
        bus->onSessionEnd.Subscribe(this, &FishSmall::CleanUp);
        bus->onPlayerKill.Subscribe(this, &FishSmall::PlayerKillListener);
        _subscribed = true;
    }
    if (_firstEnable) {
        _firstEnable = false;
        _rotateDampling = engine::Random::Range(DAMPLING_MIN, DAMPLING_MAX);
    }
}

void FishSmall::OnDisable() {
    Unsubscribe();
}

void FishSmall::Unsubscribe() {
    if (_subscribed && EventManager::Exists()) {
        EventManager* bus = EventManager::Instance();
        bus->onSessionEnd.Unsubscribe(this, &FishSmall::CleanUp);
        bus->onPlayerKill.Unsubscribe(this, &FishSmall::PlayerKillListener);
    }
    _subscribed = false;
}

void FishSmall::Start() {
    if (!_sprite || _wiggleCycle <= 0 || _wiggleDegrees == 0) return;
    engine::Transform& t = _sprite->GetTransform();
    const float base = t.LocalRotation();
    // Starts at one end of the swing so the yoyo is even about the base: with base 90, 10 degrees
    // and a cycle of 0.6, it goes from 80 to 100 in 0.3 seconds and back.
    t.SetLocalRotation(base - _wiggleDegrees);
    engine::Tweens::DOLocalRotate(t, base + _wiggleDegrees, _wiggleCycle * 0.5f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void FishSmall::Update() {
    if (!_papa) return;  // a papa that is gone leaves the follower where it is
    UpdatePosition();
    UpdateRotation();
}

void FishSmall::SetPapa(PlayerModel* papa) {
    const bool hadPapa = static_cast<bool>(_papa);
    const float tx = engine::Random::Range(-SLOT_X, SLOT_X);
    const float ty = engine::Random::Range(SLOT_BEHIND_MIN, SLOT_BEHIND_MAX);
    _tailPosition = {tx, -ty, 0};
    _papa = papa;
    if (!papa) return;
    _speed = (tx + papa->_normalSpeed) * 0.5f;
    // Only a follower without a papa is put straight on its slot; one that changes papa swims over
    // from where it is.
    if (!hadPapa) {
        const engine::Vec2 slot = ConvertTailPos();
        GetTransform().SetPosition({slot.x, slot.y, slot.y});
    }
    UpdateRotation();
}

engine::Vec2 FishSmall::ConvertTailPos() const {
    if (!_papa) return GetTransform().Position().xy();
    return _papa->GetTransform().TransformPoint(_tailPosition.xy());
}

void FishSmall::UpdatePosition() {
    const engine::Vec2 slot = ConvertTailPos();
    const engine::Vec2 at = GetTransform().Position().xy();
    if (engine::Vec2::Distance(at, slot) <= SLOT_TOLERANCE) return;
    // The share of the gap closed this frame: speed 4 over 0.02 seconds gives 0.08. Without the
    // clamp a long frame, say 0.5 seconds, would give 2 and overshoot the slot.
    const float t = std::clamp(_speed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const engine::Vec2 p = engine::Vec2::Lerp(at, slot, t);
    // Depth follows height, so lower followers draw in front, as the fish do.
    GetTransform().SetPosition({p.x, p.y, p.y});
}

void FishSmall::UpdateRotation() {
    if (!_papa) return;
    const float c = engine::WrapAngle360(GetTransform().Rotation());
    const float p = engine::WrapAngle360(_papa->GetTransform().Rotation());
    if (c == p) return;
    // The shortest way round, critically damped.
    const float target = c + engine::DeltaAngle(c, p);
    // With c at 350 and p at 10 the target is 370, a turn of 20 degrees rather than 340 back.
    // _smoothVeclocity carries the turning speed from frame to frame.
    const float angle =
        PlayerController::SmoothDamp(c, target, _smoothVeclocity, _rotateDampling, engine::Time::DeltaTime());
    GetTransform().SetRotation(angle);
    if (_animation) {
        const bool flipped = angle >= 0 && angle < 180;
        _animation->GetTransform().SetLocalScale({flipped ? -1.0f : 1.0f, 1, 1});
    }
}

void FishSmall::PlayerKillListener(Player* player, Player* sender) {
    // The event reaches every subscribed follower, so those whose papa is not the victim drop out
    // here.
    if (!_papa || !player || ModelOf(player) != _papa.Get()) return;
    if (sender && (sender->_isExplosion || sender->_isMonster)) {
        CleanUp();
        return;
    }
    // Keeps its place and swims after the killer from here.
    SetPapa(ModelOf(sender));
}

void FishSmall::CleanUp() {
    Unsubscribe();
    if (_sprite) engine::Tweens::Kill(_sprite.Get());
    engine::Destroy(GetGameObject());
}

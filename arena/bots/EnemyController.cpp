/*
 * Steers a bot by smoothing its course towards a bearing, setting the body's velocity from it and
 * easing the model round to match. Steer does the deciding and moving and leaves the wanted
 * heading in _targetAngle, which Turn then works towards. A set _killTarget means chasing, none
 * means roaming or fleeing; both modes share _correctionTime and the smoothing state in
 * _lerpVelocity. InitControl has to run before Update acts, and it loads the model first because
 * the speeds and dampings come from there.
 */
#include "arena/bots/EnemyController.h"

#include <cmath>

#include "arena/ArenaManager.h"
#include "arena/bots/DangerSensor.h"
#include "arena/bots/SensorController.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/templates/Catalogues.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "shell/GameManager.h"

using engine::Log;
using engine::Vec2;

void EnemyController::Awake() {
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
    if (!_player) _player = GetComponent<Player>();
    if (!_sensor) _sensor = GetComponent<SensorController>();
}

void EnemyController::OnCloned(const engine::CloneMap& map) {
    map.Remap(_rigidbody);
    map.Remap(_model);
    map.Remap(_player);
    map.Remap(_sensor);
}

namespace {

// The world rotation a transform would have at local rotation local, summed as the transform sums
// it: its parent's world rotation plus its own.
float WorldRotationAt(const engine::Transform& t, float local) {
    // The sum is not wrapped: a parent at 30 and a local 350 give 380, which Turn wraps to 20.
    const engine::Transform* parent = t.Parent();
    return parent ? parent->Rotation() + local : local;
}

}  // namespace

Vec2 EnemyController::Position() const {
    return GetTransform().Position().xy();
}

void EnemyController::Update() {
    if (!_isInit || !_player || _player->IsKilled()) return;
    // Two turn steps a frame, as for the player's fish (see PlayerController::Update): the movement
    // step ends with one, then comes the second. The tuning counts on both; a bot holding its course
    // while hunted skips the movement step's turn and still gets the second.
    Turn(Steer() ? 2 : 1);
}

// Swaps the bot's model and copies the new model's figures, scaled by the current bot behaviour.
// The old model goes first, so a failed load leaves _model empty and the earlier speeds and
// dampings in place; that is why other methods test _model before using it.
void EnemyController::LoadPlayerModel() {
    if (_model) {
        engine::Destroy(_model->GetGameObject());
        _model.Reset();
    }
    Player* bot = _player.Get();
    if (!bot) {
        GameLog::Warning("EnemyController LoadPlayerModel crash. _player is null");
        return;
    }
    Catalogues* cat = Catalogues::Instance();
    const int skins = static_cast<int>(cat->_playerModels.size());
    // Drawn even for a boss, since _type at the end needs an ordinary skin. The a < skins test
    // below keeps an empty catalogue from being indexed.
    const int a = engine::Random::Range(0, skins);
    engine::GameObject* tpl = nullptr;
    if (bot->_isBoss) {
        const int map = UserData::_selectedMap();
        // A map outside the table, such as -1 or 4, falls back to the entry of map 0, boss 2.
        const int boss = map >= 0 && map < static_cast<int>(BOSS_BY_MAP.size())
                             ? BOSS_BY_MAP[static_cast<size_t>(map)]
                             : BOSS_BY_MAP[0];
        if (boss < static_cast<int>(cat->_bossModels.size()))
            tpl = cat->_bossModels[static_cast<size_t>(boss)].Get();
        if (!tpl) GameLog::Warning("Boss model " + std::to_string(boss) + " is not in the catalogue");
    } else if (a < skins) {
        tpl = cat->_playerModels[static_cast<size_t>(a)].Get();
    }
    if (!tpl) {
        GameLog::Warning("EnemyController LoadPlayerModel: no template for skin " + std::to_string(a));
        return;
    }
    const BotBehaviour& behaviour = PlayerInfoManager::Instance()->_currentBotBehaviour;
    _isAllowBoost = behaviour.allowBoost;
    _isBoostAtPlayer = behaviour.boostAtPlayer;

    engine::GameObject* obj = engine::Instantiate(*tpl, GetGameObject());
    obj->GetTransform().SetLocalPosition({0, 0, 0});
    obj->GetTransform().SetLocalRotation(0);
    PlayerModel* model = obj->GetComponent<PlayerModel>();
    if (!model) {
        GameLog::Warning("EnemyController LoadPlayerModel crash. template has no PlayerModel: " +
                         obj->Name());
        // The instance is already a child of the bot, so it has to be removed or it would stay
        // there with nothing controlling it.
        engine::Destroy(obj);
        return;
    }
    _model = model;
    model->InitPlayerModel(bot, -1, 0);

    _normalSpeed = model->_normalSpeed;
    _boostSpeed = model->_boostSpeed;
    // Scaled from the model's own figures rather than the current fields, so loading again does
    // not compound the multiplier. With a multiplier of 1.5, a model damping of 0.2 becomes 0.3.
    _directionDampling = model->_directionDampling * behaviour.rotateDamplingMultiply;
    _rotateDampling = model->_rotateDampling * behaviour.rotateDamplingMultiply;
    bot->_killCoolDownDuration = behaviour.killCoolDownMultiply * model->_killCoolDownDuration;
    bot->_maxTimeToKillDuration = model->_maxTimeToKillDuration;
    bot->_respawnTime = model->_respawnTime;
    bot->_maxShieldTime = model->_maxShieldTime;
    _accuracyError = model->_accuracyError;
    _maxCorrectionTime = model->_correctionTime;
    _maxMoveCorrectionTime = model->_moveCorectionTime;
    // Also for a boss: the killer collects the head of an ordinary skin.
    bot->_type = a;
}

void EnemyController::InitControl() {
    LoadPlayerModel();
    _speed = _normalSpeed * _speedBuff;
    // A non-zero start gives the smoothing, and Steer's fallback for a zero course, a heading to
    // work from.
    _lastDirection = {1, 0};
    if (_rigidbody) _rigidbody->SetVelocity(_lastDirection * _speed);
    _correctionTime = 0;
    _isBoost = false;
    _isHunter = false;
    if (_model) _model->ToggleTrail(false);
    _isInit = true;
    // While the boss is in this state, the prey sensors of other bots turn it down, because
    // TargetSensor::CheckTarget accepts only ACTIVE fish.
    if (_player && _player->_isBoss) _player->SetPlayerState(Config::PLAYER_STATE::PROTECTED);
}

bool EnemyController::BoostAllowedAgainst(const Player* prey) const {
    if (prey && prey->_isPlayer) {
        if (GameManager::CurrentGameMode() == Config::GAME_MODE::ARENA)
            return _isAllowBoost && _isBoostAtPlayer;
        // Outside the arena mode the bot's own boost flags do not count against the player, only
        // the level: 45 gives no boost, 46 does. A player without info counts as too low.
        return prey->_playerInfo && prey->_playerInfo->level >= CHALLENGE_BOOST_LEVEL;
    }
    return _isAllowBoost;
}

void EnemyController::HandleChaseTarget(engine::GameObject* target) {
    _killTarget = target;
    // Null ends the chase: Steer goes back to roaming, and the old _chaseDirection stays unread
    // until the next aim.
    if (!target) return;
    const Vec2 at = Position();
    const Vec2 prey = target->GetTransform().Position().xy();
    _lastDistanceToTarget = Vec2::Distance(at, prey);
    // Hunters sent after the player aim twice as well.
    const float e = _isHunter ? _accuracyError * 0.5f : _accuracyError;
    // The error is in world units on each axis, so it matters more at close range. An offset of 3
    // across the line of sight turns the aim by about 17 degrees for prey 10 units away, but by 45
    // degrees at 3 units.
    const float ex = engine::Random::Range(-e, e);
    const float ey = engine::Random::Range(-e, e);
    _chaseDirection = Vec2{prey.x - at.x + ex, prey.y - at.y + ey}.Normalized();
}

void EnemyController::ChooseDestination(engine::GameObject* destination) {
    // A null destination is stored too, which makes Steer ask for another on its next roaming
    // step; until then the old direction holds.
    _targetLocation = destination;
    if (destination)
        _targetDirection = (destination->GetTransform().Position().xy() - Position()).Normalized();
}

void EnemyController::UpdatePlayerMovement() {
    if (Steer()) Turn(1);
}

// One movement step: choose or refresh the bearing, smooth the course towards it, then set
// velocity and target angle.
bool EnemyController::Steer() {
    const float dt = engine::Time::DeltaTime();
    ArenaManager* arena = ArenaManager::Instance();
    Vec2 n;
    if (engine::GameObject* prey = _killTarget.Get()) {
        n = PlayerController::SmoothDamp(_lastDirection, _chaseDirection, _lerpVelocity, _directionDampling,
                                         dt);
        const float distance = Vec2::Distance(Position(), prey->GetTransform().Position().xy());
        // Alignment is measured against the aimed bearing, error included, not against the prey's
        // true position. This branch starts a boost but does not end one; the roaming branch does
        // that when it picks an ordinary destination.
        if (Vec2::Angle(n, _chaseDirection) < BOOST_ALIGN_ANGLE && distance > BOOST_MIN_DISTANCE &&
            !_isBoost && BoostAllowedAgainst(prey->GetComponent<Player>()))
            StartBoost();
        _correctionTime += dt;
        if (_correctionTime >= _maxCorrectionTime) {
            _correctionTime = 0;
            // The course for this frame is already computed, so the new bearing, with a newly
            // drawn error, shows from the next frame on.
            HandleChaseTarget(prey);
        }
    } else {
        DangerSensor* danger = _sensor ? _sensor->_dangerSensor.Get() : nullptr;
        if (!_targetLocation) {
            _correctionTime = 0;
            // The flag is read only while there is no destination, so a flight takes effect at
            // once only if _targetLocation is cleared along with it.
            if (_isEvade) {
                const Vec2 hunter = danger ? danger->_hunterDirection : Vec2{};
                ChooseDestination(arena->GetEvadeTargetLocation(Position(), hunter, EVADE_ANGLE));
                _isEvade = false;  // a boost the flight started stays on
            } else {
                ChooseDestination(arena->GetNewTargetLocation(nullptr));
                EndBoost();
            }
        } else if (_correctionTime >= _maxMoveCorrectionTime) {
            // Reset before the hunted check, so a bot that holds its course does not look around
            // again every frame but waits out a new interval.
            _correctionTime = 0;
            // Being hunted: hold the course this frame rather than wander into the blade.
            if (danger && danger->CheckIfBeingHunted()) return false;
            ChooseDestination(arena->GetNewTargetLocation(_targetLocation.Get()));
            EndBoost();
        }
        n = PlayerController::SmoothDamp(_lastDirection, _targetDirection, _lerpVelocity, _directionDampling,
                                         dt);
        _correctionTime += dt;
    }

    // A zero course would stop the bot and leave the angle below without a direction, so the last
    // heading is kept.
    if (n == Vec2{}) n = _lastDirection;
    // Not re-normalised: a bot slows down in the middle of a sharp turn.
    const Vec2 velocity = n * _speed;
    if (_rigidbody) _rigidbody->SetVelocity(velocity);
    _lastDirection = n;
    // Vec2::Angle gives no side, so the sign comes from x: velocity (-4, 0) gives 90, (4, 0) gives
    // -90, and straight down gives -180.
    const float a = Vec2::Angle({0, 1}, velocity);
    _targetAngle = {0, 0, velocity.x < 0 ? a : -a};
    return true;
}

void EnemyController::UpdatePlayerRotation() {
    Turn(1);
}

void EnemyController::Turn(int steps) {
    PlayerModel* model = _model.Get();
    if (!model) return;
    const engine::Transform& t = model->GetTransform();
    const float dt = engine::Time::DeltaTime();
    float c = engine::WrapAngle360(t.Rotation());
    float angle = 0;
    bool turned = false;
    for (int i = 0; i < steps; ++i) {
        // Nothing reads the model between two steps: the next one starts from the rotation the
        // last would have given it, and the model is turned once, at the end.
        if (turned) c = engine::WrapAngle360(WorldRotationAt(t, angle));
        const float target = _targetAngle.z;
        if (c == target) break;
        // Picks the shorter way round. From 350 to 10 the difference wraps to 20, so the model
        // turns forward through 360; from 10 to -10 it wraps to 340 and becomes -20.
        float d = engine::WrapAngle360(target - c);
        if (d > 180) d -= 360;
        angle = PlayerController::SmoothDamp(c, c + d, _smoothVeclocity, _rotateDampling, dt);
        turned = true;
    }
    if (turned) model->UpdateModelRotation(angle);
}

void EnemyController::StartBoost() {
    _isBoost = true;
    if (_model) _model->ToggleTrail(true);
    // Steer multiplies by _speed after this call, so a boost started there counts in the same
    // frame. A boost speed of 6 with a buff of 1.5 gives 9.
    _speed = _boostSpeed * _speedBuff;
    if (_model) _model->ToggleAnimTimeScale(10);
}

void EnemyController::EndBoost() {
    // Steer calls this with each ordinary destination, boosting or not; the early return leaves
    // trail, speed and animation alone when there is nothing to end.
    if (!_isBoost) return;
    _isBoost = false;
    if (_model) _model->ToggleTrail(false);
    _speed = _normalSpeed * _speedBuff;
    if (_model) _model->ToggleAnimTimeScale(3);
}

void EnemyController::UpdateSpeed() {
    // _speed is a stored product, so a changed _speedBuff has no effect until this runs or a boost
    // starts or ends.
    _speed = (_isBoost ? _boostSpeed : _normalSpeed) * _speedBuff;
}

void EnemyController::ToggleInterpolate(bool isOn) {
    if (_rigidbody) _rigidbody->SetInterpolate(isOn);
}

void EnemyController::DisableControl() {
    _speed = 0;
    _lastDirection = {1, 0};
    UpdatePlayerMovement();
    // Needed on top of the zero speed: the steering step above may hold its course without writing
    // a velocity, or start a boost that sets _speed again.
    if (_rigidbody) _rigidbody->SetVelocity({0, 0});
    _isBoost = false;
    // Closes Update until InitControl runs again.
    _isInit = false;
}

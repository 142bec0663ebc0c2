/*
 * Turns the stick's direction, or the last one when it is idle, into a velocity for the body and a
 * target angle that the model is smoothed towards. InitControl has to run first, since movement
 * and rotation do nothing until _isInit is set, and DisableControl clears it again. A boost swaps
 * speed, trail, animation and sound together, while Update drains _boostValue, kept between 0 and
 * 1, and ends the boost at 0. GameJoystick reaches the controller through its single instance to
 * show and hide the direction arrow.
 */
#include "arena/fish/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"
#include "arena/templates/Catalogues.h"
#include "core/GameLog.h"
#include "core/KeyBindings.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/ui/graphic.h"
#include "shell/SFXManager.h"
#include "shell/TutorialManager.h"

using engine::Log;
using engine::Vec2;

// A critically damped spring: it eases towards the target and carries its speed in velocity
// between calls, so each smoothed quantity needs its own variable. Going from 0 to 90 at rest,
// with smoothTime 0.1 and deltaTime 0.02, omega is 20 and x is 0.4, and the first step returns
// about 5.5 if maxSpeed does not limit it.
float PlayerController::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                                   float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0)) return current;  // a paused frame turns nothing
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

Vec2 PlayerController::SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime,
                                  float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec2 change = current - target;
    const Vec2 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqr = change.SqrLength();
    // Scales the whole vector, since clamping each axis separately would bend its direction.
    if (sqr > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqr));
    target = current - change;
    const Vec2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vec2 output = target + (change + temp) * exp;
    const Vec2 origMinusCurrent = originalTo - current;
    const Vec2 outMinusOrig = output - originalTo;
    // A positive dot product means the output lies beyond the target in the direction of travel.
    if (Vec2::Dot(origMinusCurrent, outMinusOrig) > 0) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

void PlayerController::Awake() {
    // Take the single-instance slot now, so the stick's hooks find the controller on first touch.
    if (!Exists()) Instance();
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
    if (!_player) _player = GetComponent<Player>();
}

void PlayerController::Update() {
    // The turn step runs twice a frame, on purpose: the movement step ends with one and here comes
    // the second. Every skin's _rotateDampling is tuned to two smoothing passes a frame; with one,
    // the fish would turn about half as fast (the bots' controller does the same, so both feel alike).
    UpdatePlayerMovement();
    UpdatePlayerRotation();
    if (!_isBoost) return;
    // Per frame, not per second: slow motion drains the bar in proportion.
    if (_boostValue == 0)
        EndBoost();
    else
        UpdateBoostValue(_boostCost * engine::Time::TimeScale());
}

Vec2 PlayerController::JoystickInput() const {
    if (!_joystick) return {};
    return _joystick->Direction();
}

void PlayerController::LoadPlayerModel() {
    // The old model goes first, so each early return below leaves the fish without a model rather
    // than with an outdated one.
    if (_model) {
        engine::Destroy(_model->GetGameObject());
        _model.Reset();
    }
    if (!_player) {
        GameLog::Warning("LoadPlayerModel crash. _player is null");
        return;
    }
    const auto& models = Catalogues::Instance()->_playerModels;
    int fish = UserData::_selectedFish();
    // An index outside the catalogue, such as 7 with five fish, or an empty entry falls back to
    // fish 0. If that is missing too, no model is loaded.
    if (fish < 0 || fish >= static_cast<int>(models.size()) || !models[static_cast<size_t>(fish)]) {
        GameLog::Warning("LoadPlayerModel: fish " + std::to_string(fish) + " is not in the catalogue (" +
                         std::to_string(models.size()) + " fish)");
        fish = 0;
        if (models.empty() || !models[0]) return;
    }
    engine::GameObject* obj = engine::Instantiate(*models[static_cast<size_t>(fish)].Get(), GetGameObject());
    obj->GetTransform().SetLocalPosition({0, 0, 0});
    obj->GetTransform().SetLocalRotation(0);
    PlayerModel* model = obj->GetComponent<PlayerModel>();
    if (!model) {
        GameLog::Warning("LoadPlayerModel crash. template has no PlayerModel: " + obj->Name());
        engine::Destroy(obj);
        return;
    }
    _model = model;
    model->InitPlayerModel(_player.Get(), UserData::_selectedWeapon(), UserData::_selectedTrail());

    // The skin's tuning is copied to where the timers read it. InitControl must load the model
    // before it sets PROTECTED, or the shield would start with the previous _maxShieldTime.
    _rotateDampling = model->_rotateDampling;
    Player* p = _player.Get();
    p->_killCoolDownDuration = model->_killCoolDownDuration;
    p->_maxTimeToKillDuration = model->_maxTimeToKillDuration;
    p->_respawnTime = model->_respawnTime;
    p->_maxShieldTime = model->_maxShieldTime;
    p->_life = model->_life;
    p->_type = fish;
    _energyGain = model->_enegyGain;
    // The player's speeds are this controller's own, not the model's.
}

// A continued match keeps its model and position; a new one loads the model and starts at the
// origin. _isInit is set first because UpdatePlayerMovement returns without it.
void PlayerController::InitControl(bool isContinue, bool isTut) {
    _isInit = true;
    _speedBuff = 1;
    _speed = _normalSpeed;
    if (!isContinue) {
        LoadPlayerModel();
        if (_rigidbody) _rigidbody->SetPosition({0, 0});
    }
    _lastDirection = {1, 0};
    if (_rigidbody) _rigidbody->SetVelocity(_lastDirection * _speed);
    // The tutorial starts steering from the stick's first touch: that finger keeps steering.
    if (_joystick && !(isTut && _joystick->IsTouched())) _joystick->Reset();
    // Matches the starting direction (1,0), whose target angle of -90 is the same as 270, so the
    // fish has no turn to make at the start.
    if (_model) _model->GetTransform().SetRotation(270);  // facing right
    UpdatePlayerMovement();
    _isBoost = false;
    if (_arrowJoystic) _arrowJoystic->SetActive(false);
    if (_model) _model->ToggleTrail(false);
    _boostValue = 1;
    ShowBoostBar();
    if (_model) _model->ToggleAnimTimeScale(3);
    if (!isTut && _player) _player->SetPlayerState(Config::PLAYER_STATE::PROTECTED);
}

void PlayerController::UpdatePlayerMovement() {
    if (!_isInit) return;
    Vec2 dir = JoystickInput().Normalized();  // 1e-5 or shorter reads as zero
    // Released: keep swimming the last way. The fish never stops while steering is on.
    if (dir == Vec2{}) dir = _lastDirection;
    const Vec2 velocity = dir * _speed;
    if (_rigidbody) _rigidbody->SetVelocity(velocity);
    _lastDirection = dir;
    const float a = Vec2::Angle({0, 1}, velocity);
    // Vec2::Angle has no sign, and rotation grows counter-clockwise from up, so rightward headings
    // are negated: (1,0) gives -90 and (-1,0) gives 90.
    _targetAngle = {0, 0, velocity.x >= 0 ? -a : a};
    UpdatePlayerRotation();
}

void PlayerController::UpdatePlayerRotation() {
    if (!_isInit) return;
    if (_model) {
        const float c = engine::WrapAngle360(_model->GetTransform().Rotation());
        const float t = _targetAngle.z;
        if (c != t) {
            // Takes the shorter way round. From 350 to 10 d is 20, so the smoothing aims at 370;
            // from 10 to -20 the wrapped 330 becomes -30. Aiming at the raw angle could spin the
            // fish the long way.
            float d = engine::WrapAngle360(t - c);
            if (d > 180) d -= 360;
            const float angle =
                SmoothDamp(c, c + d, _smoothVeclocity, _rotateDampling, engine::Time::DeltaTime());
            _model->UpdateModelRotation(angle);
        }
    }
    if (_arrowJoystic && _arrowJoystic->ActiveSelf())
        _arrowJoystic->GetTransform().SetRotation(_targetAngle.z);
}

// The bar is not checked here: a boost started at 0 is ended by the next Update. Moving at once
// applies the new speed without waiting a frame.
void PlayerController::StartBoost() {
    _isBoost = true;
    if (_model) _model->ToggleTrail(true);
    _speed = _boostSpeed * _speedBuff;
    UpdatePlayerMovement();
    if (_model) _model->ToggleAnimTimeScale(10);
    SFXManager::Instance()->PlaySprint(true);
    TutorialManager::OnBoostStart();
}

void PlayerController::EndBoost() {
    // The button may be released after the bar ran out or after DisableControl. Returning here
    // keeps that late release from giving a stopped fish its speed back.
    if (!_isBoost) return;
    _isBoost = false;
    if (_model) _model->ToggleTrail(false);
    _speed = _normalSpeed * _speedBuff;
    UpdatePlayerMovement();
    if (_model) _model->ToggleAnimTimeScale(3);
    SFXManager::Instance()->PlaySprint(false);
}

void PlayerController::UpdateBoostValue(float value) {
    // A positive value drains the bar: 0.01 left minus 0.02 gives exactly 0.
    _boostValue = std::clamp(_boostValue - value, 0.0f, 1.0f);
    ShowBoostBar();
}

void PlayerController::RecoverBoostValue(float multiply) {
    // Gain beyond a full bar is lost.
    _boostValue = std::clamp(_boostValue + _energyGain * multiply, 0.0f, 1.0f);
    ShowBoostBar();
}

void PlayerController::ShowBoostBar() {
    if (_boostBar) _boostBar->SetFillAmount(_boostValue);
}

void PlayerController::UpdateSpeed() {
    // Changes only the stored speed; the body follows at the next UpdatePlayerMovement.
    _speed = (_isBoost ? _boostSpeed : _normalSpeed) * _speedBuff;
}

void PlayerController::ToggleInterpolate(bool isOn) {
    if (_rigidbody) _rigidbody->SetInterpolate(isOn);
}

// Unlike EndBoost, this runs whether or not a boost is on, and it leaves the speed at 0.
// InitControl sets it again.
void PlayerController::DisableControl() {
    _isInit = false;
    _speed = 0;
    _lastDirection = {1, 0};
    if (_rigidbody) _rigidbody->SetVelocity({0, 0});
    _isBoost = false;
    if (_model) {
        _model->ToggleTrail(false);
        _model->ToggleAnimTimeScale(3);
    }
    SFXManager::Instance()->PlaySprint(false);
}

void GameJoystick::Awake() {
    engine::FloatingJoystick::Awake();
    KeyBindings::EnsureLoaded();
    KeyBindings::Apply(*this);
}

void GameJoystick::OnTouchDown() {
    // The base class handles the touch first, so steering works even when the arrow is missing.
    // Both early returns also skip the tutorial's touch step.
    engine::FloatingJoystick::OnTouchDown();
    if (!PlayerController::Exists()) {
        GameLog::Warning("JoyStick crash. PlayerController is not exist");
        return;
    }
    engine::GameObject* arrow = PlayerController::Instance()->_arrowJoystic.Get();
    if (!arrow) {
        GameLog::Warning("JoyStick Down crash. _arrowJoyStick is null");
        return;
    }
    arrow->SetActive(true);
    TutorialManager::OnJoystickTouchDown();
}

void GameJoystick::OnTouchUp() {
    engine::FloatingJoystick::OnTouchUp();
    engine::GameObject* arrow =
        PlayerController::Exists() ? PlayerController::Instance()->_arrowJoystic.Get() : nullptr;
    if (!arrow) {
        GameLog::Warning("JoyStick Up crash. _arrowJoyStick is null");
        return;
    }
    // UpdatePlayerRotation turns the arrow only while it is active, so hiding it also stops its
    // updates.
    arrow->SetActive(false);
}

#pragma once
// Human steering: the stick becomes the fish's velocity in the same frame (never smoothed, never
// stopped), the model turns towards the heading with a critically damped smoothing, and a held
// button boosts while a bar drains.
#include <limits>

#include "core/Singleton.h"
#include "engine/core/math.h"
#include "engine/input/floating_joystick.h"

class Player;
class PlayerModel;
namespace engine {
class Rigidbody2D;
class Image;
}  // namespace engine

class PlayerController : public Singleton<PlayerController> {
public:
    engine::Ref<engine::Rigidbody2D> _rigidbody;
    engine::Ref<engine::FloatingJoystick> _joystick;
    engine::Ref<engine::GameObject> _arrowJoystic;
    float _speed = 0;
    float _normalSpeed = 5;
    float _boostSpeed = 8;
    engine::Ref<PlayerModel> _model;
    engine::Ref<engine::Image> _boostBar;
    engine::Vec3 _targetAngle{};
    float _smoothVeclocity = 0;
    bool _isBoost = false;
    float _rotateDampling = 0.15f;
    float _boostValue = 1;
    engine::Vec2 _lastDirection{};
    float _boostCost = 0.005f;
    engine::Ref<Player> _player;
    bool _isInit = false;
    float _energyGain = 0.1f;
    float _speedBuff = 1;

    void Awake() override;
    void Update() override;

    void InitControl(bool isContinue, bool isTut);
    void LoadPlayerModel();
    void StartBoost();
    void EndBoost();
    void UpdateBoostValue(float value);
    void RecoverBoostValue(float multiply);
    void UpdateSpeed();
    void ToggleInterpolate(bool isOn);
    void DisableControl();
    void UpdatePlayerMovement();
    void UpdatePlayerRotation();

    // The stick as it reads now, before normalising; zero without a stick.
    engine::Vec2 JoystickInput() const;

    // Critically damped smoothing of a value towards a target (no speed limit by default), keeping
    // its velocity between calls. Bots steer with the same curve.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = std::numeric_limits<float>::infinity());
    static engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity,
                                   float smoothTime, float deltaTime,
                                   float maxSpeed = std::numeric_limits<float>::infinity());

private:
    void ShowBoostBar();
};

// The on-screen stick with the game's hooks: touching shows the direction arrow, lifting hides it
// (the stick has already put its base back at rest). Its reset is the stick's own. It steers by the
// player's key bindings.
class GameJoystick : public engine::FloatingJoystick {
public:
    GameJoystick() = default;
    GameJoystick(const GameJoystick&) = default;
    void Awake() override;

protected:
    void OnTouchDown() override;
    void OnTouchUp() override;
};

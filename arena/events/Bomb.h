#pragma once
// A sea mine: it drops into the arena from above, settles and bobs, and with its 10 s fuse burnt
// down (reddening over the last 5) or at the first touch it blows up.
#include <array>
#include <string>
#include <vector>

#include "arena/events/Hazard.h"
#include "engine/core/engine.h"

class Player;
class CameraFollow;
namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

class Bomb : public Hazard {
public:
    static constexpr float DROP_Y = 30.0f;     // where the mines start, above the arena
    static constexpr float DROP_SPEED = 5.0f;  // world units per second
    static constexpr float BOB_DEPTH = 3.0f;
    static constexpr float BOB_TIME = 10.0f;  // seconds each way
    static constexpr float FUSE = 10.0f;      // seconds of game time
    static constexpr const char* NAME = "Sea Mine";

    std::vector<float> _xRange{-33, -23.571f, -14.143f, -4.714f, 4.714f, 14.143f, 23.571f, 33};
    float _yRange = 18;
    bool _isCountDown = false;
    float _duration = FUSE;
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<Player> _player;  // the carrier
    engine::Ref<engine::SpriteRenderer> _imgBomb;
    std::array<engine::Color, 2> _colorRange{engine::Color{1, 1, 1, 1}, engine::Color{1, 0.231f, 0.188f, 1}};
    float _timeColorChange = 5;
    // The armed look the picture flashes to, faster as the fuse runs out (empty: no flashing).
    std::string _spriteNormal;
    std::string _spriteRed;

    Bomb() : Hazard(NAME) {}
    Bomb(const Bomb&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void InitBomb(int index);
    void OnTimeOut();
    void CleanUp() override;
    void UpdateIndicator();

    // The fuse colour at this much fuse left: the blend of the two colours over the last
    // _timeColorChange seconds, in 8-bit channels.
    engine::Color FuseColor(float left) const;
    float RestingY() const { return _restingY; }

private:
    void Explode();
    bool _exploded = false;
    float _restingY = 0;
};

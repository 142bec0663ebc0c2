/*
 * Takes one mine from its drop to its blast. InitBomb places it above the arena and starts the
 * fall and the fuse together, and Update then burns the fuse, colours the picture and moves the
 * arrow. A burnt fuse and a touch both lead to Explode, which asks ArenaEvents for an explosion at
 * the mine's place and removes the mine. The killing is done by that explosion, not here.
 */
#include "arena/events/Bomb.h"

#include <algorithm>
#include <cmath>

#include "arena/events/ArenaEvents.h"
#include "arena/fish/Player.h"
#include "arena/hud/CameraFollow.h"
#include "arena/hud/Indicator.h"
#include "arena/templates/HazardTemplates.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

void Bomb::OnCloned(const engine::CloneMap& map) {
    map.Remap(_collider);
    map.Remap(_player);
    map.Remap(_imgBomb);
    ForgetCopiedState();
    _exploded = false;
    // A copy stays idle until InitBomb arms it.
    _isCountDown = false;
    _duration = FUSE;
}

void Bomb::Start() {
    if (!_player) _player = GetComponent<Player>();
    AnnounceCarrier(_player.Get(), true, "Bomb");
}

void Bomb::InitBomb(int index) {
    engine::Transform& t = GetTransform();
    // Index 0 gives x = -33 and 7 gives 33; an index such as 8 falls back to 0.
    float x = 0;
    if (index >= 0 && index < static_cast<int>(_xRange.size()))
        x = _xRange[static_cast<size_t>(index)];
    else
        GameLog::Warning("InitBomb: no drop column " + std::to_string(index) + " (" +
                         std::to_string(_xRange.size()) + " columns); the centre is used");
    t.SetPosition({x, DROP_Y, 0});
    _restingY = engine::Random::Range(-_yRange, _yRange);
    // The fuse burns during the fall too. At 5 units a second, a mine resting at y = 18 falls 12
    // units in 2.4 s, while one at -18 needs 9.6 s of its 10.
    _duration = FUSE;
    _isCountDown = true;
    const float rest = _restingY;
    engine::Tweens::DOMoveY(t, rest, DROP_SPEED)
        .SetSpeedBased()
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this, rest] {
            // Settled: bob between here and a little deeper, for as long as it lasts.
            engine::Tweens::DOMoveY(GetTransform(), rest - BOB_DEPTH, BOB_TIME)
                .SetEase(engine::Ease::OutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
        });
}

engine::Color Bomb::FuseColor(float left) const {
    // Avoids a division by zero. With a span of 5, 5 s left gives the first colour, 0 the second,
    // and 2.5 an even blend whose green, 0.6155, is rounded to 157/255.
    const float span = _timeColorChange > 0 ? _timeColorChange : 1.0f;
    const engine::Color c = engine::Color::Lerp(_colorRange[0], _colorRange[1], (span - left) / span);
    auto byte = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Bomb::Update() {
    if (!_isCountDown) return;
    UpdateIndicator();
    // Clamping to exactly 0 is what lets the equality test below catch the end of the fuse.
    _duration = std::max(0.0f, _duration - engine::Time::DeltaTime());
    if (_duration <= _timeColorChange && _imgBomb) {
        _imgBomb->SetColor(FuseColor(_duration));
        if (!_spriteRed.empty()) {
            // Flashes armed, twice a second at first and five times in the last two seconds.
            const float period = _duration > 2 ? 0.5f : 0.2f;
            // Red for the first half of a period: with 1.05 s left the remainder by 0.2 is 0.05,
            // so red; with 0.95 s it is 0.15, so normal.
            const bool red = std::fmod(_duration, period) < period * 0.5f;
            const std::string& want = red ? _spriteRed : _spriteNormal;
            if (_imgBomb->Sprite() != want) _imgBomb->SetSprite(want);
        }
    }
    if (_duration == 0) {
        _isCountDown = false;
        OnTimeOut();
    }
}

void Bomb::UpdateIndicator() {
    if (!_indicator) return;
    _isVisible = PlaceIndicator(_indicator.Get(), _collider.Get(), _camera.Get(), false);
}

void Bomb::OnTimeOut() {
    Explode();
}

// Whatever the scene lets touch it sets it off.
void Bomb::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    Explode();
}

void Bomb::Explode() {
    if (_exploded) return;  // a touch and the fuse in the same frame blow it once
    _exploded = true;
    _isCountDown = false;
    // Must come before CleanUp, as the blast takes its place from the mine.
    if (ArenaEvents* events = ArenaEvents::Current())
        events->TriggerExplosion(GetTransform().Position().xy());
    else
        GameLog::Warning("Bomb crash. no arena events to blow up in");
    CleanUp();
}

// The session end comes straight here, so the mine then goes without a blast.
void Bomb::CleanUp() {
    _isCountDown = false;
    DestroyHazard();
}

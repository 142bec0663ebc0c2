#pragma once
// A sea mine's blast: every fish inside its radius dies, except that a shield is stripped instead
// (a second blast then kills). Its picture plays out and goes.
#include <string>
#include <vector>

#include "engine/core/engine.h"

class Player;
namespace engine {
class SpriteRenderer;
}

class Explosion : public engine::Component {
public:
    static constexpr const char* NAME = "Sea Mine";

    float _radius = 5;
    engine::Ref<Player> _player;  // the carrier, taken from its own object
    // The flip-book of the blast and how long the object stays.
    engine::Ref<engine::SpriteRenderer> _image;
    std::vector<std::string> _frames;
    float _frameTime = 0.09f;
    float _lifetime = 0.8f;
    std::string _name = NAME;

    Explosion() = default;
    Explosion(const Explosion&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The blast itself: run once when the explosion first becomes active.
    void Blast();
    void CleanUp();

private:
    engine::Routine PlayOut();
    void Unsubscribe();
    bool _subscribed = false;
};

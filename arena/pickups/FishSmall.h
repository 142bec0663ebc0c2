#pragma once
// A small follower that swims in a slot beside and behind its papa, turning as the papa turns.
// When the papa is killed by another fish the follower joins the killer; a hazard's kill takes the
// follower with it.
#include "engine/core/engine.h"

class PlayerModel;
class Player;

class FishSmall : public engine::Component {
public:
    static constexpr float SLOT_TOLERANCE = 0.5f;  // closer than this to the slot: no move
    static constexpr float SLOT_X = 2.0f;          // the slot's sideways offset, each way
    static constexpr float SLOT_BEHIND_MIN = 1.5f;
    static constexpr float SLOT_BEHIND_MAX = 3.0f;
    static constexpr float DAMPLING_MIN = 0.35f;
    static constexpr float DAMPLING_MAX = 0.5f;

    engine::Ref<PlayerModel> _papa;
    engine::Vec3 _tailPosition{};                // the slot in the papa's local space (the papa faces +y)
    engine::Ref<engine::GameObject> _animation;  // the picture, mirrored like a fish model
    float _smoothVeclocity = 0;
    float _rotateDampling = 0.4f;
    float _speed = 0;
    // A wiggle of the picture while it swims, for the eye only.
    engine::Ref<engine::GameObject> _sprite;
    float _wiggleDegrees = 10;
    float _wiggleCycle = 0.6f;

    FishSmall() = default;
    FishSmall(const FishSmall&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void SetPapa(PlayerModel* papa);
    // The slot's world position: the papa's scale, rotation and mirroring included.
    engine::Vec2 ConvertTailPos() const;
    void UpdatePosition();
    void UpdateRotation();
    void PlayerKillListener(Player* player, Player* sender);
    void CleanUp();

private:
    void Unsubscribe();
    bool _subscribed = false;
    bool _firstEnable = true;
};

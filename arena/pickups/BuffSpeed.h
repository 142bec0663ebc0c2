#pragma once
// Half as fast again for 10 s of game time, riding on the fish's model with its wind effect.
#include "arena/pickups/Buff.h"

class BuffSpeed : public Buff {
public:
    static constexpr float SPEED_MULTIPLY = 1.5f;
    static constexpr float DURATION = 10.0f;  // seconds of game time

    engine::Ref<PlayerModel> _model;
    engine::Ref<engine::GameObject> _anim;
    engine::Ref<engine::GameObject> _bubble;

    BuffSpeed() = default;
    BuffSpeed(const BuffSpeed&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnShow() override;
    void CleanUp() override;

    void OnAttach();
    engine::Routine StartBuff();

    bool IsAttached() const { return _attached; }

protected:
    void Take(PlayerModel* model, Player* fish) override;
    const char* KindName() const override { return "BuffSpeed"; }

private:
    engine::Ref<Player> _fish;
    bool _attached = false;
};

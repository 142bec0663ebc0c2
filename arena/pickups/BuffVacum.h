#pragma once
// A magnet for 10 s of game time: sushi that comes near the fish flies into it.
#include "arena/pickups/Buff.h"

class BuffVacum : public Buff {
public:
    static constexpr float DURATION = 10.0f;  // seconds of game time

    engine::Ref<engine::GameObject> _vacumArea;  // the pull area, hidden until attached
    engine::Ref<engine::GameObject> _bubble;

    BuffVacum() = default;
    BuffVacum(const BuffVacum&) = default;

    void OnCloned(const engine::CloneMap& map) override;

    void OnAttach();
    engine::Routine StartBuff();

protected:
    void Take(PlayerModel* model, Player* fish) override;
    const char* KindName() const override { return "BuffVacum"; }
};

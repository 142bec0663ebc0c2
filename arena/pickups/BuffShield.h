#pragma once
// A fresh shield at once, for the fish's own shield length.
#include "arena/pickups/Buff.h"

class BuffShield : public Buff {
public:
    BuffShield() = default;
    BuffShield(const BuffShield&) = default;

protected:
    void Take(PlayerModel* model, Player* fish) override;
    const char* KindName() const override { return "BuffShield"; }
};

#pragma once
// The buffs of a match, on the orchestrator's object: one pops up at a random destination point
// when the orchestrator draws a drop for a dead bot.
#include <vector>

#include "engine/core/engine.h"

class ArenaManager;

class ArenaBuffs : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> _listBuff;  // one template per BUFF_TYPE, in order

    static ArenaBuffs* Current();

    ArenaBuffs() = default;
    ArenaBuffs(const ArenaBuffs&) = default;

    // A random kind at a random destination point, popping up; returns it (none when it cannot).
    engine::GameObject* SpawnBuff();

private:
    ArenaManager* Arena() const;
};

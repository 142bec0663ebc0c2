#pragma once
// Food and followers of a match, on the orchestrator's object: the energy around the destination
// points and its replacement, the sushi a death scatters, the bones, and the followers of
// challenge matches.
#include <vector>

#include "engine/core/engine.h"

class ArenaManager;
class PlayerModel;

class ArenaFood : public engine::Component {
public:
    static constexpr int MAX_ENERGY_PER_POINT = 3;  // a point with fewer gets the replacement
    static constexpr float ENERGY_SCALE = 0.4f;
    static constexpr float SUSHI_SCALE = 0.5f;
    static constexpr float FOLLOWER_SCALE = 0.4f;

    engine::Ref<engine::GameObject> _prefFishSlices;
    std::vector<engine::Ref<engine::GameObject>> _prefShushi;  // by kind, in drop order
    engine::Ref<engine::GameObject> _prefEnergy;

    // The orchestrator on this object, or the arena's single one.
    static ArenaFood* Current();

    ArenaFood() = default;
    ArenaFood(const ArenaFood&) = default;

    // One energy pick-up around a destination point (its child from then on).
    void SpawnEnergy(engine::GameObject* parent);
    // At the first point of a shuffled copy of the destinations with fewer than 3 pick-ups.
    void ReorderEnergyGain();
    // On onUpdateEnergy: somebody took one.
    void UpdateEnergyGainListener();
    // The first `number` sushi kinds at a world position.
    void ShowSushi(engine::Vec2 position, int number);
    // The bones where a fish died (the death sequence's first step).
    engine::GameObject* ShowBones(engine::Vec2 position);
    // One follower for papa, drawn from the follower catalogue.
    void SpawnChildrenFish(PlayerModel* papa);

private:
    ArenaManager* Arena() const;
};

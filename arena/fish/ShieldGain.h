#pragma once
// The shield special skill some fish skins carry (for the player's fish only): a shield at a given
// combo, at every boss kill, or after eating a given number of sushi.
#include "engine/core/engine.h"

class Player;
class PlayerModel;

class ShieldGain : public engine::Component {
public:
    engine::Ref<PlayerModel> _playerModel;
    int _comboType = 0;     // the combo multiplier that grants a shield; 0 = not used
    int _sushiRequire = 0;  // sushi eaten per shield; 0 = not used
    int _bossRequire = 0;   // above 0: every boss kill grants a shield
    int _sushiCount = 0;

    ShieldGain() = default;
    ShieldGain(const ShieldGain&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
    void OnDestroy() override;

    // Once per model of the player's fish (the model calls it when it is set up).
    void InitSpecialSkill();
    void OnComboListener(int combo);
    void OnBossKillListener(bool isBoss);
    void OnModelSizeGainListener();

private:
    void Protect();
    engine::Ref<Player> _fish;  // the fish listened to
    bool _initialised = false;
};

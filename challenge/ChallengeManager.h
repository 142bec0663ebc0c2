#pragma once
// Challenge mode's rules: the table of three ten-stage challenges, the stage being played and its
// objective counters. It listens to the player's kills and combos and to the clock, and decides the
// stage's win (the progress is saved before any banner) and its loss on time-out.
//
// A stage's listeners live from its setup to EndChallenge, which may run several times for one
// stage; a listener is never registered twice.
#include <string>

#include "challenge/ChallengeData.h"
#include "core/Config.h"
#include "core/Singleton.h"
#include "engine/scene/routine.h"

class ArenaManager;
class Player;
namespace engine {
class Text;
}

class ChallengeManager : public Singleton<ChallengeManager> {
public:
    static constexpr float STAGE_COMPLETE_TIME = 3.0f;  // real seconds of the won banner

    engine::Ref<ArenaManager> _arenaManager;
    std::string _challengeConfigFile;  // the table's text; read from the content when left empty
    ChallengeConfig _challengeConfig;
    engine::Ref<Player> _player;  // the player's fish
    // A copy of the stage's record: its botKill and bossKill count down; the table never changes.
    ChallengeStageData _currentChallengeStage;
    Config::CHALLENGE_TYPE _challengeType = Config::CHALLENGE_TYPE::TIME;
    engine::Ref<engine::Text> _textObjective;  // the objective on the HUD
    int _challengeIndex = 0;
    int _stageIndex = 0;

    void Awake() override;
    void OnDestroy() override;

    void SetChallengeStage(int challengeIndex, int stageIndex);
    void SetChallengeData(int challengeIndex, int stageIndex);
    void SetChallengeType();

    void PlayerKillListener(Player* player, Player* sender);
    void PlayerComboListener(int combo);
    void TimeOutListener();

    void HandleChallengeWin();
    engine::Routine ShowStageComplete();
    void EndChallenge();

    // Whether a stage's listeners are registered (from its setup to EndChallenge).
    bool IsListening() const { return _listening; }
    // The challenge and stage exist in the table.
    bool HasStage(int challengeIndex, int stageIndex) const;

private:
    void Listen();
    void StopListening();
    bool _listening = false;
    engine::Ref<Player> _comboSource;  // the fish whose combo event we listen to
};

#pragma once
// The match orchestrator. For now only what a fish, its blade and the HUD call on it; the match
// session, kill routing and events arrive with their own issues.
#include <deque>
#include <string>

#include "core/Singleton.h"

class CameraFollow;
class Player;
class Timer;
class TextLeaderBoard;
namespace engine {
class Text;
}

class ArenaManager : public Singleton<ArenaManager> {
public:
    static constexpr float LIFE_REVIVE_DELAY = 2.0f;  // seconds of real time

    engine::Ref<CameraFollow> _camera;
    engine::Ref<Player> _player;  // the player's own fish
    engine::Ref<Timer> _timer;
    engine::Ref<engine::Text> _lbKill;  // the HUD kill counter
    std::deque<std::string> _bossNamePool;

    // The HUD kill counter shows the player's kills.
    void UpdateKillText();
    // A blade hit the player's fish while it had a life to spare: the life goes, the fish vanishes
    // and comes back where it was, shielded, 2 s of real time later.
    void HandlePlayerLife();
    // Puts the player's fish back into the match where it is.
    void RevivePlayer(bool reviveByAds);

    bool _isPlayerRevived = false;

private:
    engine::Routine DelayRevive();
    engine::RoutineHandle _delayRevive;
};

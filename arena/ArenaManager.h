#pragma once
// The match orchestrator of the arena: prepares the arena, seats the player's fish, keeps the arena
// populated with bots, turns every kill on the bus into removal, replacement, score and leaderboard
// updates, and ends the match on the clock or on the player's death. It also hands bots their
// destinations.
//
// The arena events, the food and the buffs live in components of their own on the same object
// (ArenaEvents, ArenaFood, ArenaBuffs); the orchestrator hands them their cues. arena/README.md lists
// the calls that come back into it.
#include <deque>
#include <string>
#include <vector>

#include "core/PlayerInfo.h"
#include "core/Singleton.h"
#include "engine/core/math.h"

class ArenaBuffs;
class ArenaEvents;
class ArenaFood;
class CameraFollow;
class Player;
class PlayerController;
class Timer;
class TextLeaderBoard;
class TutorialManager;
namespace engine {
class Text;
}

class ArenaManager : public Singleton<ArenaManager> {
public:
    static constexpr float LIFE_REVIVE_DELAY = 2.0f;  // seconds of real time
    static constexpr float DEFAULT_FIXED_DELTATIME = 0.02f;
    static constexpr int MATCH_TIME = 90;             // seconds of game time
    static constexpr float SEAT_INTERVAL = 0.5f;      // real time between the later seats
    static constexpr float REPLACEMENT_DELAY = 4.0f;  // real time from a death to its replacement
    static constexpr float NEAR_SPAWN_CHANCE = 0.5f;
    static constexpr float HUNTER_CHANCE = 0.4f;
    static constexpr int HUNTER_LATEST_TIME = 84;  // hunters only once the clock shows this or less
    static constexpr float BUFF_DROP_CHANCE = 0.25f;
    static constexpr float NEAR_RING_INNER = 1.5f;  // margins around the view
    static constexpr float NEAR_RING_OUTER = 6.0f;
    static constexpr float FAR_MARGIN = 3.0f;
    static constexpr int HUNT_FREE_LEVEL = 12;  // player levels up to this meet fresh bots
    static constexpr float LEVEL_GAP_PER_DRAW = 2.75f;
    static constexpr float KILL_CAM_HOLD = 1.0f;    // real time the fallen fish stays in view
    static constexpr float KILL_CAM_RAMP = 0.5f;    // real time back to normal speed
    static constexpr float KILL_CAM_AFTER = 1.0f;   // real time before the revive offer
    static constexpr float SUSHI_DELAY = 0.1f;      // game time from the bones to the sushi
    static constexpr float BIG_FISH_SCALE = 0.81f;  // model scale above which a fish drops more
    static constexpr int BIG_FISH_SUSHI = 5;        // a boss or a big fish
    static constexpr int FISH_SUSHI = 3;
    static constexpr float INDICATOR_SCALE = 2.0f;
    static constexpr engine::Vec3 IDLE_CAMERA{0, -12.5f, -200};

    float _slowMotionValue = 0.15f;  // time scale of the kill-cam

    // ---- scene references ----
    engine::Ref<CameraFollow> _camera;
    engine::Ref<Player> _player;  // the player's own fish
    engine::Ref<PlayerController> _playerController;
    engine::Ref<Timer> _matchTimer;                                 // the match clock
    engine::Ref<engine::Text> _textKill;                            // the HUD kill counter
    engine::Ref<engine::GameObject> _parentPlayer;                  // every fish of a match lives under it
    std::vector<engine::Ref<engine::GameObject>> _listEnemy;        // 0: the bot, 1: the boss
    std::vector<engine::Ref<engine::GameObject>> _targetLocations;  // the map being played
    std::vector<engine::Ref<engine::GameObject>> _listBg;           // one background per map
    // One scenery group per map (terrain and decor, under _mapElement) and one list of destination
    // points per map, indexed like _listBg.
    std::vector<engine::Ref<engine::GameObject>> _listMapElement;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> _listTargetLocations;
    engine::Ref<engine::GameObject> _prefIndicator;
    engine::Ref<engine::GameObject> _controllerUI;             // stick and boost
    engine::Ref<engine::GameObject> _gameUI;                   // the match HUD
    std::vector<engine::Ref<engine::GameObject>> _gameModeUI;  // one HUD group per game mode
    std::vector<engine::Ref<TextLeaderBoard>> _listTextLeaderBoard;
    engine::Ref<engine::GameObject> _mapElement;  // arena decorations, shown during a match
    engine::Ref<engine::GameObject> _warningLine;
    engine::Ref<engine::GameObject> _eclipseMask;
    engine::Ref<engine::GameObject> _resumeBlock;
    engine::Ref<TutorialManager> _tutorialManager;  // the first-run tutorial, inactive until it runs

    // ---- match state ----
    std::vector<engine::Ref<Player>> _listBotPlayer;  // live bots, bosses included, in arrival order
    int32_t _popLimit = 0;
    bool _isPlaying = false;
    bool _isAllowPause = false;
    bool _isPlayerRevived = false;
    bool _isTutorial = false;  // the tutorial holds the arena
    PlayerInfoPtr _playerKiller;
    std::deque<std::string> _bossNamePool;

    void Start() override;
    void OnDestroy() override;

    // ---- match session ----
    void InitArena();
    // Challenge mode: prepares stage stageId of challenge challengeId (the objective dialog opens,
    // the clock holds the stage's time but waits, no bots yet); the objective's close starts it.
    void InitChallenge(int challengeId, int stageId);
    void OnConfirmChallengeObjective();
    // The first run: the arena with the player's fish alone (no bots, clock or pick-ups), the stick
    // shown, the HUD and the banner hidden, then the tutorial's steps. Without a tutorial in the
    // scene the home screen shows instead (logged).
    void InitTutorial();
    void InitDefaultState();
    // Shows map's background and scenery, hides the other maps' and makes map's destination points
    // the arena's; a map that was not built shows map 0 (logged).
    void ShowMap(int map);
    void SetGameModeUI();
    engine::Routine InitEnemy();
    void SpawnEnemy();
    // Destination points off screen: near = a ring just outside the view, far = well away from it;
    // the first point alone when none qualifies.
    std::vector<engine::GameObject*> GetSpawnLocation(bool isNearPlayer) const;
    engine::GameObject* GetNewEnemy(int enemyType, engine::Vec2 position);
    // The identity at the front of the queue, its level and score set against the player's; null
    // when every identity is worn.
    PlayerInfoPtr GetNewEnemyInfo();
    void HandleArenaPopulation();
    void EnemySpawnListener(Player* enemy);
    void PlayerKillListener(Player* player, Player* sender);
    void LogEventPlayerKilled(Player* killer);
    void UpdateKillText();
    void UpdateLeaderBoard();
    void MatchEventListener();
    void GameWinListener();
    void UpdateEnergyGainListener();
    void ShowWinSequence();
    void SetEndGameState();
    void EndSession();
    void BackToHome();
    void OnClickPause();

    // ---- destinations ----
    // A random destination other than lastTarget.
    engine::GameObject* GetNewTargetLocation(engine::GameObject* lastTarget);
    // A destination whose bearing from position turns more than angleLimit degrees away from
    // velocity; the first of a shuffled list when none does.
    engine::GameObject* GetEvadeTargetLocation(engine::Vec2 position, engine::Vec2 velocity,
                                               float angleLimit);

    // In place: for each i, swap with a random j from i up to the end.
    template <class T>
    std::vector<T>& ShuffleList(std::vector<T>& list);

    // ---- arena events, food and buffs: handed to their components on this object ----
    void SetGameEventPool(const std::vector<int32_t>& events);
    void HandleGameEvent();
    void SpawnBoss();
    PlayerInfoPtr GetBossInfo();
    // The arena events started this match, in order (for the match summary).
    const std::vector<int32_t>& EventsRun() const;

    // ---- death and revive ----
    // The kill-cam: slow motion on the fallen fish, back to speed, then the revive offer (or the
    // loss, when the advertisement revive was used already).
    engine::Routine ShowPlayerKillCam();
    // Every death: bones where the fish died, then sushi if the player could see it or made the kill.
    void ShowPlayerDeath(Player* player, Player* killer);
    // A blade hit the player's fish while it had a life to spare: the life goes, the fish vanishes
    // and comes back where it was, shielded, 2 s of real time later.
    void HandlePlayerLife();
    // Puts the player's fish back into the match where it is.
    void RevivePlayer(bool reviveByAds);
    // The revive offer is over: revived by an advertisement, or declined / timed out (the loss).
    void ReviveComplete(bool isRevived);

    void SpawnEnergy(engine::GameObject* parent);
    void SpawnBuff();

    // Counters of the current match, for the match summary.
    int _botsSpawned = 0;

private:
    ArenaEvents* Events() const;
    ArenaFood* Food() const;
    ArenaBuffs* Buffs() const;
    engine::Routine DeathSequence(engine::Ref<Player> player, engine::Ref<Player> killer);
    engine::Routine DelayRevive();
    engine::Routine ReplaceEnemy();
    // The end of a lost match: the session, the loss event, the score, an interstitial, the results.
    void LoseMatch();
    // The stick, the boost and the HUD on screen and the player's fish under control.
    void StartControls(const char* caller);
    // Two energy pick-ups at every destination point of the map.
    void LayOutEnergy();
    // The arena's bus listeners; a challenge stage leaves the clock's win to the challenge rules.
    void Subscribe(bool withWin = true);
    void Unsubscribe();
    static void LogEvent(const std::string& name);
    // The player's match score to the leaderboard service, in arena mode only.
    void SubmitScore() const;
    // The combo and arena-event banners stop where they are and hide.
    static void StopBanners();

    engine::RoutineHandle _delayRevive;
    engine::RoutineHandle _killCam;
    bool _subscribed = false;
    bool _winSubscribed = false;
    bool _challengeStarted = false;  // the objective's close started the prepared stage
    // The destination points a pick draws from; bots ask every few seconds, so the list keeps its room.
    std::vector<engine::GameObject*> _locationPicks;
};

template <class T>
std::vector<T>& ArenaManager::ShuffleList(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        const int j = engine::Random::Range(i, count);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
    return list;
}

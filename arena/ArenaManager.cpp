/*
 * Runs a session in the arena, from its start through deaths and revives to its end. A match or a
 * challenge stage sets its state, subscribes to the event bus and seats bots from the identity
 * queue in PlayerInfoManager; the tutorial does neither and hands over to TutorialManager. Kills
 * reported on the bus either start the player's kill-cam or remove a bot and schedule its
 * replacement. Delayed work runs as coroutines on this component, and EndSession stops them
 * together, drops the listeners and empties the queue, so it has to come before the next session
 * is prepared. Events, food and buffs are components on the same object.
 */
#include "arena/ArenaManager.h"

#include <algorithm>
#include <cmath>

#include "arena/bots/EnemyController.h"
#include "arena/events/ArenaEvents.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/hud/CameraFollow.h"
#include "arena/hud/Indicator.h"
#include "arena/hud/ItemPlayerInfo.h"
#include "arena/hud/TextLeaderBoard.h"
#include "arena/match/Timer.h"
#include "arena/pickups/ArenaBuffs.h"
#include "arena/pickups/ArenaFood.h"
#include "challenge/ChallengeManager.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/ui/graphic.h"
#include "services/AdsManager.h"
#include "services/AttributionManager.h"
#include "services/FirebaseManager.h"
#include "services/PlayServicesManager.h"
#include "shell/GameManager.h"
#include "shell/Popups/TextCombo.h"
#include "shell/Popups/TextEvent.h"
#include "shell/SFXManager.h"
#include "shell/TutorialManager.h"
#include "shell/UIManager.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;

namespace {

// Tolerates an empty reference, so a scene may leave optional objects unset.
void Show(const engine::Ref<GameObject>& obj, bool visible) {
    if (obj) obj->SetActive(visible);
}

bool IsPlayerFish(const Player* p) {
    return p && p->_isPlayer;
}

}  // namespace

void ArenaManager::Start() {
    // A scene built without them still gets working (if empty-handed) events, food and buffs.
    GameObject* self = GetGameObject();
    if (!GetComponent<ArenaEvents>()) self->AddComponent<ArenaEvents>();
    if (!GetComponent<ArenaFood>()) self->AddComponent<ArenaFood>();
    if (!GetComponent<ArenaBuffs>()) self->AddComponent<ArenaBuffs>();
    // Events() cannot be null here, as the component was added above if it was absent. The other
    // callers test it.
    Events()->FillBossNamePool();
}

// Looked up on each call rather than stored; null until Start has run in a scene that does not
// bring the component itself.
ArenaEvents* ArenaManager::Events() const {
    return GetComponent<ArenaEvents>();
}

ArenaFood* ArenaManager::Food() const {
    return GetComponent<ArenaFood>();
}

ArenaBuffs* ArenaManager::Buffs() const {
    return GetComponent<ArenaBuffs>();
}

// The listeners are bound to this object, so they must leave the bus before it goes; otherwise the
// next event would call into a destroyed manager.
void ArenaManager::OnDestroy() {
    Unsubscribe();
}

void ArenaManager::LogEvent(const std::string& name) {
    FirebaseManager::Instance()->LogEvent(name);
}

// Challenge scores are not submitted. Without a player or a record the score counts as 0.
void ArenaManager::SubmitScore() const {
    if (GameManager::CurrentGameMode() != Config::GAME_MODE::ARENA) return;
    const int score = _player && _player->_playerInfo ? _player->_playerInfo->score : 0;
    PlayServicesManager::Instance()->SubmitHighScoreGGPS(score);
}

// ---------------------------------------------------------------------------------------------
// Match session

void ArenaManager::Subscribe(bool withWin) {
    // Clearing first keeps one set of listeners however often a session is prepared. Registered
    // twice, a single kill would be handled twice, with two replacements and double score.
    Unsubscribe();
    EventManager* bus = EventManager::Instance();
    bus->onEnemySpawn.Subscribe(this, &ArenaManager::EnemySpawnListener);
    bus->onPlayerKill.Subscribe(this, &ArenaManager::PlayerKillListener);
    bus->onMatchEvent.Subscribe(this, &ArenaManager::MatchEventListener);
    if (withWin) bus->onGameWin.Subscribe(this, &ArenaManager::GameWinListener);
    bus->onUpdateEnergy.Subscribe(this, &ArenaManager::UpdateEnergyGainListener);
    _subscribed = true;
    // Remembered so that Unsubscribe takes away exactly what was added: InitChallenge subscribes
    // without the win listener.
    _winSubscribed = withWin;
}

void ArenaManager::Unsubscribe() {
    // With the bus already gone there is nothing to leave, so only the flags are reset; this also
    // makes repeated calls harmless.
    if (!_subscribed || !EventManager::Exists()) {
        _subscribed = _winSubscribed = false;
        return;
    }
    EventManager* bus = EventManager::Instance();
    bus->onEnemySpawn.Unsubscribe(this, &ArenaManager::EnemySpawnListener);
    bus->onPlayerKill.Unsubscribe(this, &ArenaManager::PlayerKillListener);
    bus->onMatchEvent.Unsubscribe(this, &ArenaManager::MatchEventListener);
    if (_winSubscribed) bus->onGameWin.Unsubscribe(this, &ArenaManager::GameWinListener);
    bus->onUpdateEnergy.Unsubscribe(this, &ArenaManager::UpdateEnergyGainListener);
    _subscribed = _winSubscribed = false;
}

// Starts a normal match on the selected map. Several steps depend on their order: the mode is set
// before SetGameModeUI reads it, the map's points are loaded before bots and energy use them, the
// listeners are on before the first bot is seated, and the player's record is set before
// GetNewEnemyInfo compares bots with it.
void ArenaManager::InitArena() {
    _isPlaying = true;
    GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
    _isAllowPause = true;
    SetGameModeUI();

    const BotBehaviour& behaviour = PlayerInfoManager::Instance()->_currentBotBehaviour;
    // The number of bots the arena is kept at: InitEnemy fills up to it and HandleArenaPopulation
    // compares the live bots with it after each bot's death.
    _popLimit = std::clamp(behaviour.popLimit, 0, PlayerInfoManager::MAX_POP_LIMIT);
    if (_popLimit != behaviour.popLimit)
        GameLog::Warning("popLimit " + std::to_string(behaviour.popLimit) + " is outside 0.." +
                         std::to_string(PlayerInfoManager::MAX_POP_LIMIT) + "; " + std::to_string(_popLimit) +
                         " bots are kept");
    // Every match starts with the revive offer unused; ShowPlayerKillCam reads this to choose
    // between the offer and the loss.
    _isPlayerRevived = false;
    Show(_mapElement, true);
    ShowMap(UserData::_selectedMap());

    SetGameEventPool(behaviour.events);

    engine::Time::SetTimeScale(1);
    SFXManager::Instance()->PlaySFX(Config::SOUND::START, 1.0f);
    engine::Time::SetFixedDeltaTime(DEFAULT_FIXED_DELTATIME);
    // Physics steps line up with the match's start, so a seed replays the same match however long
    // the screens before it took.
    engine::Time::RestartFixedSteps();

    Subscribe();

    if (_camera) {
        engine::Transform& t = _camera->GetTransform();
        // Only x and y go back to the centre; the camera keeps its own depth.
        t.SetPosition({0, 0, t.Position().z});
    }

    _botsSpawned = 0;
    // Drops the killer's record from the previous session, so it cannot be taken for this one's.
    _playerKiller.reset();
    if (_player)
        _player->SetPlayerInfo(PlayerInfoManager::Instance()->GetThisPlayerInfo(), false);
    else
        GameLog::Warning("InitArena crash. _player is null");

    // The first half is seated before the clock starts: their hunter test reads the clock as the
    // last match left it.
    StartCoroutine(InitEnemy());

    StartControls("InitArena");

    if (_matchTimer) _matchTimer->StartTimer(MATCH_TIME);
    UpdateKillText();
    Show(_eclipseMask, false);

    LayOutEnergy();

    AdsManager* ads = AdsManager::Instance();
    if (!ads->_bannerAdState) ads->ShowBannerAd(true);

    LogEvent("Game_start_arena");
    const int level = UserData::_userLevel();
    // Levels below 10 get one more zero: level 7 logs start_level_007 and level 12 logs
    // start_level_012.
    LogEvent(std::string("start_level_0") + (level < 10 ? "0" : "") + std::to_string(level));
}

// Prepares a stage but does not set it going: the map, the rules and the listeners are ready,
// while bots, controls and the clock wait for OnConfirmChallengeObjective.
void ArenaManager::InitChallenge(int challengeId, int stageId) {
    // A stage still on (its bots, its listeners) ends before another is prepared.
    if (ChallengeManager* rules = ChallengeManager::Find(); rules && (rules->IsListening() || _isPlaying))
        rules->EndChallenge();
    GameManager::SetCurrentGameMode(Config::GAME_MODE::CHALLENGE);
    // Must come before _isPlaying is set, because it clears that flag; the other way round,
    // OnConfirmChallengeObjective would refuse to start the stage.
    InitDefaultState();
    _isPlaying = true;
    _isAllowPause = true;
    _challengeStarted = false;

    ChallengeManager* rules = ChallengeManager::Find();
    if (!rules) {
        GameLog::Warning("InitChallenge crash. no ChallengeManager");
        return;
    }
    // Fills only the links the scene left empty, and does so before the stage is set, so the rules
    // already know their arena and fish.
    if (!rules->_arenaManager) rules->_arenaManager = this;
    if (!rules->_player) rules->_player = _player;
    rules->SetChallengeStage(challengeId, stageId);

    SetGameModeUI();
    _isPlayerRevived = false;
    Show(_mapElement, true);
    // Each challenge has its own background: the one whose place is the challenge's.
    ShowMap(std::clamp(challengeId, 0, std::max(0, static_cast<int>(_listBg.size()) - 1)));

    engine::Time::SetTimeScale(1);
    SFXManager::Instance()->PlaySFX(Config::SOUND::START, 1.0f);
    engine::Time::SetFixedDeltaTime(DEFAULT_FIXED_DELTATIME);

    Subscribe(false);

    if (_camera) {
        engine::Transform& t = _camera->GetTransform();
        t.SetPosition({0, 0, t.Position().z});
    }
    Show(_eclipseMask, false);
    if (engine::Text* kills = _textKill.Get()) kills->SetText("0");
    _botsSpawned = 0;
    _playerKiller.reset();
    // The clock holds the stage's time; it runs once the objective has been read.
    if (_matchTimer) _matchTimer->StopTimer();
}

// Second half of a stage's start, following InitChallenge: it gives the player's fish its record,
// opens the controls, seats the bots and lets the clock run.
void ArenaManager::OnConfirmChallengeObjective() {
    // Once per prepared stage: a second close (a double tap) must not seat the bots twice.
    if (_challengeStarted || !_isPlaying || GameManager::CurrentGameMode() != Config::GAME_MODE::CHALLENGE)
        return;
    _challengeStarted = true;
    // The record comes before the seating below, since each bot's level and score are drawn
    // relative to the player's.
    if (_player)
        _player->SetPlayerInfo(PlayerInfoManager::Instance()->GetThisPlayerInfo(), false);
    else
        GameLog::Warning("OnConfirmChallengeObjective crash. _player is null");
    UpdateKillText();
    StartControls("OnConfirmChallengeObjective");

    StartCoroutine(InitEnemy());
    if (_player && _player->_pController)
        if (ArenaFood* food = Food()) food->SpawnChildrenFish(_player->_pController->_model.Get());

    LayOutEnergy();

    // Runs on from the time the clock already holds, not from MATCH_TIME, so the stage keeps its
    // own length.
    if (_matchTimer) _matchTimer->StartTimer(_matchTimer->_timeLeft);
}

// Sets up the arena without bots, bus listeners or a running clock; the tutorial sequence takes
// over at the end. Without a tutorial manager it goes to the main view before any session state
// has changed.
void ArenaManager::InitTutorial() {
    TutorialManager* tutorial = _tutorialManager.Get();
    if (!tutorial) {
        GameLog::Warning("InitTutorial crash. _tutorialManager is null");
        if (UIManager* ui = UIManager::Find()) ui->ShowMainView(true);
        return;
    }
    GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
    _isPlaying = true;
    _isTutorial = true;
    _isAllowPause = false;  // Escape offers to skip instead
    _isPlayerRevived = false;
    Show(_mapElement, true);
    ShowMap(UserData::_selectedMap());

    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(DEFAULT_FIXED_DELTATIME);

    if (_camera) {
        engine::Transform& t = _camera->GetTransform();
        t.SetPosition({0, 0, t.Position().z});
    }
    if (_player)
        _player->SetPlayerInfo(PlayerInfoManager::Instance()->GetThisPlayerInfo(), false);
    else
        GameLog::Warning("InitTutorial crash. _player is null");

    Show(_controllerUI, true);
    Show(_gameUI, false);
    // The controller wired to the arena is preferred; the one on the player's fish is the
    // fallback.
    PlayerController* pc =
        _playerController ? _playerController.Get() : (_player ? _player->_pController.Get() : nullptr);
    if (pc) {
        pc->InitControl(false, true);
        // Initialised first and then switched off, so the controller is ready when the tutorial
        // brings the fish in.
        pc->DisableControl();
        pc->GetGameObject()->SetActive(false);  // the fish shows with the stick
    } else {
        GameLog::Warning("InitTutorial crash. _playerController is null");
    }

    Show(_eclipseMask, false);
    // Hidden for the whole tutorial, even when the ads finish starting after it began.
    AdsManager::Instance()->HoldBanner(true);

    tutorial->GetGameObject()->SetActive(true);
    tutorial->ShowTutorialSequence();
}

// Shows the stick and the HUD and gives the player control from a fresh start. The caller's name
// serves only to word the warning.
void ArenaManager::StartControls(const char* caller) {
    Show(_controllerUI, true);
    Show(_gameUI, true);
    PlayerController* pc =
        _playerController ? _playerController.Get() : (_player ? _player->_pController.Get() : nullptr);
    if (pc)
        pc->InitControl(false, false);
    else
        GameLog::Warning(std::string(caller) + " crash. _playerController is null");
}

// Two full rounds over the points ask for two pieces of energy at each: 12 points make 24 calls.
// Empty references are skipped.
void ArenaManager::LayOutEnergy() {
    for (int round = 0; round < 2; ++round)
        for (const auto& location : _targetLocations)
            if (location) SpawnEnergy(location.Get());
}

// A panel's place in the list is the number of its mode, so the list must follow the order of the
// mode values, and the current mode must be set before this call. The resume countdown is hidden
// too, in case it was left up.
void ArenaManager::SetGameModeUI() {
    const int mode = GameManager::CurrentGameMode();
    for (size_t i = 0; i < _gameModeUI.size(); ++i) Show(_gameModeUI[i], static_cast<int>(i) == mode);
    Show(_resumeBlock, false);
}

// Seats half the bots at once and the rest one at a time: a limit of 9 gives 4 immediately and 5
// more, one per SEAT_INTERVAL. The waits count real time, so slow motion and a stopped game clock
// do not delay them.
engine::Routine ArenaManager::InitEnemy() {
    PlayerInfoManager* roster = PlayerInfoManager::Instance();
    // Only an empty queue is refilled. EndSession empties it, so each new session draws its
    // identities afresh.
    if (roster->_botInfoQueue.empty()) roster->GetBotInfoQueue();
    const int half = _popLimit / 2;
    int spawned = 0;
    for (; spawned < half; ++spawned) SpawnEnemy();
    while (true) {
        co_await engine::WaitForSecondsRealtime(SEAT_INTERVAL);
        if (spawned >= _popLimit) co_return;
        SpawnEnemy();
        ++spawned;
    }
}

void ArenaManager::SpawnEnemy() {
    // Every identity of the match is worn (a replacement and a boss's death can ask for a seat
    // more): the seat stays empty rather than a live fish's record being drawn afresh.
    if (PlayerInfoManager::Instance()->_botInfoQueue.empty()) {
        Log::Info("SpawnEnemy: every bot identity of the match is in the arena; no bot is seated");
        return;
    }
    // Decides both where the bot appears and whether it may become a hunter further down.
    const bool isNear = engine::Random::Value() <= NEAR_SPAWN_CHANCE;
    const std::vector<GameObject*> candidates = GetSpawnLocation(isNear);
    if (candidates.empty()) {
        GameLog::Warning("SpawnEnemy crash. there are no target locations");
        return;
    }
    GameObject* at =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    GameObject* obj = GetNewEnemy(0, at->GetTransform().Position().xy());
    if (!obj) return;
    Player* bot = obj->GetComponent<Player>();
    EnemyController* controller = obj->GetComponent<EnemyController>();
    // Tested before an identity is taken from the queue, so a faulty template does not use one up.
    if (!bot || !controller) {
        GameLog::Warning("SpawnEnemy crash. the bot template has no Player or EnemyController");
        engine::Destroy(obj);
        return;
    }
    ++_botsSpawned;
    // Takes the next identity off the queue, which was found not to be empty at the top.
    bot->SetPlayerInfo(GetNewEnemyInfo(), false);
    controller->InitControl();
    // A hunter must be seated near the player, with the clock at or below HUNTER_LATEST_TIME, and
    // then pass a chance. The chance is drawn last, only when the other conditions hold; moving it
    // would change how many random numbers are used and so how a seed replays.
    if (isNear && _matchTimer && _matchTimer->_timeLeft <= HUNTER_LATEST_TIME && _player &&
        engine::Random::Value() <= HUNTER_CHANCE) {
        bot->AcquiredTarget(_player.Get(), true);
        controller->_isHunter = true;
    }
    // In a challenge each bot brings child fish, as the player's fish does when the stage is
    // confirmed.
    if (GameManager::CurrentGameMode() == Config::GAME_MODE::CHALLENGE)
        if (ArenaFood* food = Food()) food->SpawnChildrenFish(controller->_model.Get());
}

// Near points lie in a ring around the view: outside NEAR_RING_INNER but inside NEAR_RING_OUTER,
// so the bot arrives close by yet unseen. Far points need only lie beyond FAR_MARGIN.
std::vector<GameObject*> ArenaManager::GetSpawnLocation(bool isNearPlayer) const {
    std::vector<GameObject*> out;
    GameObject* first = nullptr;
    const CameraFollow* cam = _camera.Get();
    for (const auto& location : _targetLocations) {
        GameObject* p = location.Get();
        if (!p) continue;
        if (!first) first = p;
        if (!cam) continue;
        const Vec2 at = p->GetTransform().Position().xy();
        const bool qualifies = isNearPlayer ? !cam->CheckIsEnterCamera(at, NEAR_RING_INNER) &&
                                                  cam->CheckIsEnterCamera(at, NEAR_RING_OUTER)
                                            : !cam->CheckIsEnterCamera(at, FAR_MARGIN);
        if (qualifies) out.push_back(p);
    }
    // When no point qualifies, or there is no camera to measure from, the first existing point is
    // used. The result is empty only when the map has no points at all.
    if (out.empty() && first) out.push_back(first);
    return out;
}

// Copies the template for the given type and resets its place, rotation and scale, so nothing of
// the template's own pose remains. Returns null when the type is out of range or its slot is
// empty.
GameObject* ArenaManager::GetNewEnemy(int enemyType, Vec2 position) {
    GameObject* tpl = enemyType >= 0 && enemyType < static_cast<int>(_listEnemy.size())
                          ? _listEnemy[static_cast<size_t>(enemyType)].Get()
                          : nullptr;
    if (!tpl) {
        GameLog::Warning("GetNewEnemy crash. no template for enemy type " + std::to_string(enemyType));
        return nullptr;
    }
    GameObject* obj = engine::Instantiate(*tpl, _parentPlayer.Get());
    engine::Transform& t = obj->GetTransform();
    t.SetPosition({position.x, position.y, 0});
    t.SetLocalRotation(0);
    t.SetLocalScale({1, 1, 1});
    // The physics body is given the position as well as the transform, so that the two agree from
    // the start.
    if (auto* body = obj->GetComponent<engine::Rigidbody2D>()) body->SetPosition(position);
    // The copy's fish already holds its own parts (it remaps them when copied); the camera is the
    // arena's, not the template's.
    if (Player* bot = obj->GetComponent<Player>()) bot->_camera = _camera;
    return obj;
}

PlayerInfoPtr ArenaManager::GetNewEnemyInfo() {
    // Only the seating routine refills the queue: a redraw here would reset records live fish wear.
    auto& queue = PlayerInfoManager::Instance()->_botInfoQueue;
    if (queue.empty()) {
        GameLog::Warning("GetNewEnemyInfo crash. the bot info queue is empty");
        return nullptr;
    }
    // Taken off the queue, so two bots of a session do not wear the same identity. The record is
    // shared, not copied: the changes below are made to the roster's own record.
    PlayerInfoPtr info = queue.front();
    queue.pop_front();
    const PlayerInfo* mine = _player ? _player->_playerInfo.get() : nullptr;
    const int L = mine ? mine->level : 0;
    const int S = mine ? mine->score : 0;
    // Up to this level the player meets only beginners: level 0, worth the points of one kill.
    if (L <= HUNT_FREE_LEVEL) {
        info->score = Config::POINT_PER_KILL;
        info->level = 0;
        return info;
    }
    // A record far above the player draws nothing: its level stays where it is.
    const int k = static_cast<int>(std::floor(static_cast<float>(L - info->level) / LEVEL_GAP_PER_DRAW));
    // k is the level gap counted in whole steps of LEVEL_GAP_PER_DRAW. Range leaves out its upper
    // end, as the index picks in this file rely on, so a gap of two and a half steps gives k = 2
    // and raises the bot by 0 or 1, while k = 1 raises it by nothing.
    const int a = k > 0 ? engine::Random::Range(0, k) : 0;
    info->level += a;
    // The score follows from the raised level plus what the record had, but never passes the
    // player's own. A bot at level 4 facing a player with three kills' worth of points is cut to
    // those three. The inner max keeps the upper bound from falling below 0, which std::clamp does
    // not allow.
    info->score = std::clamp(info->level * Config::POINT_PER_KILL + info->score, 0, std::max(0, S));
    return info;
}

// Called once for each bot's death, it starts at most one replacement. References whose fish is
// gone are not counted as live.
void ArenaManager::HandleArenaPopulation() {
    int live = 0;
    for (const auto& bot : _listBotPlayer)
        if (bot) ++live;
    if (live < _popLimit) StartCoroutine(ReplaceEnemy());
}

// Waits in real time, then asks for one bot; SpawnEnemy may still seat none if the identities have
// run out.
engine::Routine ArenaManager::ReplaceEnemy() {
    co_await engine::WaitForSecondsRealtime(REPLACEMENT_DELAY);
    SpawnEnemy();
}

// Lists a newly announced fish and gives it an off-screen marker, then redraws the board so that
// it appears there.
void ArenaManager::EnemySpawnListener(Player* enemy) {
    if (!enemy) return;
    // Monsters and explosions stay off the list, so they neither fill a bot's seat nor show on the
    // leaderboard; they still get a marker.
    if (!enemy->_isMonster && !enemy->_isExplosion) _listBotPlayer.emplace_back(enemy);
    if (_prefIndicator) {
        GameObject* parent = _camera ? _camera->GetGameObject() : nullptr;
        GameObject* obj = engine::Instantiate(*_prefIndicator, parent);
        const bool danger = enemy->_isBoss || enemy->_isMonster || enemy->_isExplosion;
        if (auto* indicator = obj->GetComponent<Indicator>()) indicator->SetInfoIndicator(danger ? 1 : 0);
        // Starts hidden, at the arena's marker scale, and is handed to the fish it points at.
        obj->SetActive(false);
        obj->GetTransform().SetLocalScale({INDICATOR_SCALE, INDICATOR_SCALE, 1});
        enemy->_indicator = obj;
    } else {
        GameLog::Info("EnemySpawnListener: no indicator template");
    }
    UpdateLeaderBoard();
}

// The first argument is the fish that died, the second its killer, which may be null. The player's
// death leads to the kill-cam and leaves the session open for a revive; any other death frees a
// seat. The sound, the remains and the killer's score are shared by both cases.
void ArenaManager::PlayerKillListener(Player* player, Player* sender) {
    if (!player) {
        GameLog::Warning("PlayerKillListener crash. the killed fish is null");
        return;
    }
    if (IsPlayerFish(player)) {
        // An earlier kill-cam is stopped first, since two running together would both drive the
        // time scale.
        if (_killCam) StopCoroutine(_killCam);
        _killCam = StartCoroutine(ShowPlayerKillCam());
        StopBanners();
        // Keeps the killer's record rather than the fish, so it stays readable after the killer
        // itself is gone.
        _playerKiller = sender ? sender->_playerInfo : nullptr;
        LogEventPlayerKilled(sender);
        EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::USER_KILLED);
    } else {
        // Drawn for every death other than the player's, whoever caused it.
        if (engine::Random::Value() < BUFF_DROP_CHANCE) SpawnBuff();
        player->Kill();
        auto it = std::find_if(_listBotPlayer.begin(), _listBotPlayer.end(),
                               [player](const engine::Ref<Player>& r) { return r.Get() == player; });
        // Monsters and explosions were never listed, so their deaths end up here too; nothing is
        // erased.
        if (it == _listBotPlayer.end()) {
            Log::Warning("PlayerKillListener remove bot out of range -1 " + player->GetGameObject()->Name());
        } else {
            _listBotPlayer.erase(it);
        }
        // Has to follow the erase: with the dead bot still listed, the count could look full and
        // no replacement would be started.
        HandleArenaPopulation();
        if (IsPlayerFish(sender)) sender->OnGainKill(player->_isBoss);
    }
    // Fights among bots stay silent; only those the player's fish takes part in vibrate and sound.
    // A death by explosion has no slash.
    if (IsPlayerFish(player) || IsPlayerFish(sender)) {
        SFXManager* sfx = SFXManager::Instance();
        sfx->VibrateOnKill();
        if (!(sender && sender->_isExplosion)) sfx->PlaySFX(Config::SOUND::SLASH, 1.0f);
    }
    ShowPlayerDeath(player, sender);
    // Runs for the player's death as well, so a bot that kills the player gains score. Monsters
    // and explosions do not score.
    if (sender && !sender->_isMonster && !sender->_isExplosion) {
        sender->UpdatePlayerScore(player->_type);
        UpdateLeaderBoard();
    }
}

// Builds names such as Player_died_arena_boss. The boss test comes first, so a boss is logged as
// such whatever its other flags; a death without a killer counts as _fish.
void ArenaManager::LogEventPlayerKilled(Player* killer) {
    const bool arena = GameManager::CurrentGameMode() == Config::GAME_MODE::ARENA;
    const char* suffix = !killer                ? "_fish"
                         : killer->_isBoss      ? "_boss"
                         : killer->_isExplosion ? "_bomb"
                         : killer->_isMonster   ? "_monster"
                                                : "_fish";
    LogEvent(std::string("Player_died_") + (arena ? "arena" : "challenge") + suffix);
}

void ArenaManager::UpdateKillText() {
    if (!_textKill) return;
    _textKill->SetText(std::to_string(_player ? _player->_totalKill : 0));
}

// Ranks the bots and the player by score and fills the rows from the top. Challenges have no
// board.
void ArenaManager::UpdateLeaderBoard() {
    if (GameManager::CurrentGameMode() != Config::GAME_MODE::ARENA) return;
    std::vector<Player*> fish;
    fish.reserve(_listBotPlayer.size() + 1);
    for (const auto& bot : _listBotPlayer)
        if (bot && bot->_playerInfo) fish.push_back(bot.Get());
    // Last in the list, so a tie puts the player's fish below the bots.
    if (_player && _player->_playerInfo) fish.push_back(_player.Get());
    // A stable sort keeps equal scores in list order; the tie rule above depends on it.
    std::stable_sort(fish.begin(), fish.end(), [](const Player* a, const Player* b) {
        return a->_playerInfo->score > b->_playerInfo->score;
    });
    for (size_t i = 0; i < _listTextLeaderBoard.size(); ++i) {
        TextLeaderBoard* row = _listTextLeaderBoard[i].Get();
        if (!row) continue;
        // Ranks count from 0 and are passed on only to fish that get a row: with 5 rows and 8
        // fish, the last three are not told a new rank. Rows without a fish are hidden.
        if (i < fish.size()) {
            row->GetGameObject()->SetActive(true);
            row->UpdateInfo(fish[i]->_playerInfo->name, fish[i]->_playerInfo->score);
            fish[i]->UpdatePlayerRank(static_cast<int>(i));
        } else {
            row->GetGameObject()->SetActive(false);
        }
    }
}

void ArenaManager::MatchEventListener() {
    HandleGameEvent();
}

void ArenaManager::UpdateEnergyGainListener() {
    if (ArenaFood* food = Food()) food->UpdateEnergyGainListener();
}

// Ends a won match. The score can be submitted after the session has been closed, because
// EndSession itself changes neither the mode nor the player's record, the two things SubmitScore
// reads.
void ArenaManager::GameWinListener() {
    LogEvent("Game_win_arena");
    AttributionManager::Instance()->SendEvent("af_level_achieved", "MapSelected",
                                              std::to_string(UserData::_selectedMap()));
    StopBanners();
    SFXManager* sfx = SFXManager::Instance();
    sfx->PlaySprint(false);
    sfx->PlayMonsterAudio(false);
    ShowWinSequence();
    SubmitScore();
}

// Time stands still while the session is taken down and runs again before the win view opens.
// Setting it to 1 also lifts a kill-cam's slow motion, whose coroutine EndSession has just stopped
// and which could no longer do so itself.
void ArenaManager::ShowWinSequence() {
    engine::Time::SetTimeScale(0);
    if (_playerController) _playerController->DisableControl();
    Show(_controllerUI, false);
    EndSession();
    engine::Time::SetTimeScale(1);
    if (UIManager* ui = UIManager::Find()) ui->ShowWinView();
    SFXManager::Instance()->PlaySFX(Config::SOUND::WIN, 1.0f);
}

// Takes away the controls, halts the clock and silences the looping sounds but leaves the bots,
// listeners and coroutines alone, so the session can go on if the player is revived.
void ArenaManager::SetEndGameState() {
    Show(_controllerUI, false);
    if (_playerController) _playerController->DisableControl();
    if (_matchTimer) _matchTimer->StopTimer();
    SFXManager* sfx = SFXManager::Instance();
    sfx->PlaySprint(false);
    sfx->PlayMonsterAudio(false);
}

// Closes the session for good, after a win, a loss or a return home. It does not open a screen or
// touch the time scale; that is left to the caller.
void ArenaManager::EndSession() {
    _isAllowPause = false;
    if (_matchTimer) _matchTimer->StopTimer();
    // Seating, replacements, event sequences, death sequences, the kill-cam, the delayed revive.
    StopAllCoroutines();
    // The stopped routines' handles are cleared too, so later code does not try to stop them
    // again.
    _delayRevive = {};
    _killCam = {};
    _listBotPlayer.clear();
    EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
    Unsubscribe();
    StopBanners();
    SFXManager* sfx = SFXManager::Instance();
    sfx->CheckEventAudio();
    sfx->PlaySprint(false);
    sfx->PlayMonsterAudio(false);
    _isPlaying = false;
    // An empty queue is what makes the next InitEnemy draw new identities.
    PlayerInfoManager::Instance()->_botInfoQueue.clear();
    Show(_warningLine, false);
}

// Shows one background with its elements and loads that map's points. A number outside both lists
// falls back to map 0; 2 with two maps built shows map 0, for example.
void ArenaManager::ShowMap(int map) {
    const size_t built = std::max(_listBg.size(), _listTargetLocations.size());
    if (built > 0 && (map < 0 || static_cast<size_t>(map) >= built)) {
        GameLog::Warning("Map " + std::to_string(map) + " is not in the arena; map 0 is shown");
        map = 0;
    }
    const auto index = static_cast<size_t>(map);
    for (size_t i = 0; i < _listBg.size(); ++i) Show(_listBg[i], i == index);
    for (size_t i = 0; i < _listMapElement.size(); ++i) Show(_listMapElement[i], i == index);
    // Bots, energy and swim destinations all take their places from this list, so the map has to
    // be shown before any of them. A map without points of its own leaves the earlier list in
    // place.
    if (index < _listTargetLocations.size()) _targetLocations = _listTargetLocations[index];
    Log::Info("===> Map " + std::to_string(map) + " shown");
}

// Gives the arena its idle look: fish, HUD and controls hidden, clock stopped, camera parked. It
// stops no coroutines and removes no listeners, so a running session must be ended first.
void ArenaManager::InitDefaultState() {
    Show(_mapElement, false);
    // The HUD goes too: its clock and board would stand frozen over the idle arena.
    Show(_gameUI, false);
    if (_player) _player->GetGameObject()->SetActive(false);
    if (_camera) _camera->GetTransform().SetPosition(IDLE_CAMERA);
    Show(_controllerUI, false);
    if (_matchTimer) _matchTimer->StopTimer();
    if (ArenaEvents* events = Events()) events->_tempEvent = 0;
    _isAllowPause = true;
    _isPlaying = false;
}

// Ends the session in the way its mode requires, then shows the main view; without a UI the arena
// is put into its idle state directly.
void ArenaManager::BackToHome() {
    // A challenge's end also takes its rules' listeners away.
    ChallengeManager* rules = ChallengeManager::Find();
    if (rules && GameManager::CurrentGameMode() == Config::GAME_MODE::CHALLENGE)
        rules->EndChallenge();
    else
        EndSession();
    if (UIManager* ui = UIManager::Find())
        ui->ShowMainView(true);  // which puts the arena back to its idle look
    else
        InitDefaultState();
}

void ArenaManager::OnClickPause() {
    if (!_isAllowPause) return;
    // The 3-2-1 owns the clock until it ends; a pause under it would be lifted by its end.
    if (_resumeBlock && _resumeBlock->ActiveSelf()) return;
    // Stops game time only. Waits in real time, such as those for seating and replacing bots,
    // still run out during a pause.
    engine::Time::SetTimeScale(0);
    if (UIManager* ui = UIManager::Find()) ui->ShowPauseView();
    SFXManager::Instance()->PlaySFX(Config::SOUND::BUTTON, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Destinations

GameObject* ArenaManager::GetNewTargetLocation(GameObject* lastTarget) {
    // A scratch list kept between calls to spare an allocation each time. GetEvadeTargetLocation
    // uses the same one, so its contents mean nothing outside a single call.
    std::vector<GameObject*>& copy = _locationPicks;
    copy.clear();
    for (const auto& location : _targetLocations)
        if (location && location.Get() != lastTarget) copy.push_back(location.Get());
    // A single point has no other to offer: keep the one there is.
    if (copy.empty()) return lastTarget;
    return copy[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(copy.size())))];
}

// Picks a point that makes the fish turn away from its heading by more than the limit. Seen from
// the origin with velocity (1, 0), the point (4, 0) lies at angle 0 and is passed over, while (-3,
// 0) lies directly behind. Returns null only when the map has no points.
GameObject* ArenaManager::GetEvadeTargetLocation(Vec2 position, Vec2 velocity, float angleLimit) {
    std::vector<GameObject*>& copy = _locationPicks;
    copy.clear();
    for (const auto& location : _targetLocations)
        if (location) copy.push_back(location.Get());
    if (copy.empty()) return nullptr;
    // Shuffled so that the first point to pass the test is a random one, not always the earliest
    // in the list.
    ShuffleList(copy);
    for (GameObject* p : copy)
        if (Vec2::Angle(velocity, p->GetTransform().Position().xy() - position) > angleLimit) return p;
    // No point is far enough off the heading: any one will do, and the shuffle has already made
    // the first a random choice.
    return copy.front();
}

// ---------------------------------------------------------------------------------------------
// Arena events

void ArenaManager::SetGameEventPool(const std::vector<int32_t>& events) {
    if (ArenaEvents* e = Events()) e->SetGameEventPool(events);
}

void ArenaManager::HandleGameEvent() {
    if (ArenaEvents* e = Events()) e->HandleGameEvent();
}

// The static empty list gives callers a valid reference even when there is no events component.
const std::vector<int32_t>& ArenaManager::EventsRun() const {
    static const std::vector<int32_t> none;
    const ArenaEvents* e = Events();
    return e ? e->_eventsRun : none;
}

PlayerInfoPtr ArenaManager::GetBossInfo() {
    ArenaEvents* e = Events();
    return e ? e->GetBossInfo() : nullptr;
}

void ArenaManager::SpawnBoss() {
    if (ArenaEvents* e = Events()) e->SpawnBoss();
}

// ---------------------------------------------------------------------------------------------
// Death and revive

engine::Routine ArenaManager::ShowPlayerKillCam() {
    // No pause during the sequence: it would stop the clock only for the ramp below to start it
    // again. It is allowed once more when the revive offer is up.
    _isAllowPause = false;
    SetEndGameState();
    if (_camera) _camera->ZoomCamera(true);
    // Straight to KILLED: no state change is announced for the fallen fish.
    if (_player) _player->_playerState = Config::PLAYER_STATE::KILLED;
    // The physics step shrinks with the clock, so the slow motion stays smooth.
    float frame = engine::Time::UnscaledDeltaTime();
    // A frame time of 0, or one that is not a number, would give a useless physics step, so the
    // default is used.
    if (!(frame > 0)) frame = DEFAULT_FIXED_DELTATIME;
    // With a frame of 0.02 s and a slow-motion value of 0.25, the step becomes 0.005 s, exactly
    // the game time one frame now covers, so physics still moves on every frame.
    engine::Time::SetFixedDeltaTime(frame * _slowMotionValue);
    engine::Time::SetTimeScale(_slowMotionValue);
    // Real time, since a wait on the slowed clock would be stretched by the slow motion.
    co_await engine::WaitForSecondsRealtime(KILL_CAM_HOLD);

    if (_player) _player->GetGameObject()->SetActive(false);
    if (_camera) _camera->ZoomCamera(false);
    // Back to normal speed over half a second of real time.
    const double rampStart = engine::Time::RealTime();
    while (true) {
        const float p = static_cast<float>((engine::Time::RealTime() - rampStart) / KILL_CAM_RAMP);
        const float ts = engine::Time::TimeScale();
        // Each frame closes the share p of the gap still left, so the speed climbs faster than p
        // does: from 0.2, p = 0.5 gives 0.6, and a next frame at p = 0.6 gives 0.84.
        engine::Time::SetTimeScale(ts + (1 - ts) * std::clamp(p, 0.0f, 1.0f));
        if (p > 1) break;
        co_await engine::NextFrame();
    }
    // Sets the normal values exactly, whatever rounding the ramp has left.
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(DEFAULT_FIXED_DELTATIME);
    co_await engine::WaitForSecondsRealtime(KILL_CAM_AFTER);

    // Cleared before the sequence branches, so a later death does not stop a routine that has
    // already finished.
    _killCam = {};
    UIManager* ui = UIManager::Find();
    // The revive was used already: straight to the loss, no banner on the way.
    if (_isPlayerRevived || !ui) {
        // LoseMatch stops all coroutines, this one among them, so no further work may follow it
        // here.
        LoseMatch();
        co_return;
    }
    ui->ShowReviveView();
    _isAllowPause = true;
}

// Wraps both fish in references, as the sequence waits and either may be gone before it ends.
void ArenaManager::ShowPlayerDeath(Player* player, Player* killer) {
    if (!player) return;
    StartCoroutine(DeathSequence(engine::Ref<Player>(player), engine::Ref<Player>(killer)));
}

// Drops bones at once and sushi after a delay. Everything needed from the two fish is read before
// the wait; afterwards only the stored position and flags are used, since the fish may no longer
// exist.
engine::Routine ArenaManager::DeathSequence(engine::Ref<Player> player, engine::Ref<Player> killer) {
    const Vec2 at = player->GetTransform().Position().xy();
    // Bots carry their model on one controller and the player's fish on another. With neither, the
    // scale is 0 and only a boss counts as big.
    const PlayerModel* model = player->_controller    ? player->_controller->_model.Get()
                               : player->_pController ? player->_pController->_model.Get()
                                                      : nullptr;
    // The size: a fish facing left is mirrored, its x scale negative.
    const float scale = model ? std::fabs(model->GetTransform().LocalScale().x) : 0.0f;
    const bool big = player->_isBoss || scale > BIG_FISH_SCALE;
    const bool byPlayer = killer && killer->_isPlayer;
    ArenaFood* food = Food();
    if (food) food->ShowBones(at);
    // This wait follows game time, so it lasts longer during the kill-cam's slow motion.
    co_await engine::WaitForSeconds(SUSHI_DELAY);
    if (!food) co_return;
    // Sushi appears only where the camera can see it, or wherever the player made the kill; other
    // deaths leave just the bones.
    const bool seen = _camera && _camera->CheckIsEnterCamera(at, 0);
    if (seen || byPlayer) food->ShowSushi(at, big ? BIG_FISH_SUSHI : FISH_SUSHI);
}

// Spends one life and brings the fish back after a delay, with no kill-cam, no offer and no end to
// the session. It does not check how many lives are left.
void ArenaManager::HandlePlayerLife() {
    if (!_player) {
        GameLog::Warning("HandlePlayerLife crash. _player is null");
        return;
    }
    _player->_life -= 1;
    _player->GetGameObject()->SetActive(false);
    // A revive still pending is replaced, so the fish does not come back twice.
    if (_delayRevive) StopCoroutine(_delayRevive);
    _delayRevive = StartCoroutine(DelayRevive());
}

// Real time: the match and the bots go on meanwhile.
engine::Routine ArenaManager::DelayRevive() {
    co_await engine::WaitForSecondsRealtime(LIFE_REVIVE_DELAY);
    // Cleared first, as the wait is over and there is nothing left to stop.
    _delayRevive = {};
    RevivePlayer(false);
}

// Brings the fish back after an advertisement (true) or a spent life (false): fish and stick
// reappear and the clock runs on from the time it had left.
void ArenaManager::RevivePlayer(bool reviveByAds) {
    _isPlayerRevived = reviveByAds;
    if (!_player) {
        GameLog::Warning("RevivePlayer crash. _player is null");
        return;
    }
    _player->RevivePlayer();
    _player->GetGameObject()->SetActive(true);
    Show(_controllerUI, true);
    // The first argument is true here, where the session starts pass false: the controller resumes
    // for a revived fish.
    if (PlayerController* pc = _player->_pController.Get()) pc->InitControl(true, false);
    // A clock already at 0 has ended the match; restarting it would end it twice.
    if (_matchTimer && _matchTimer->_timeLeft > 0) _matchTimer->StartTimer(_matchTimer->_timeLeft);
    // After an advertisement the game holds still for a 3-2-1.
    Show(_resumeBlock, reviveByAds);
}

// Takes the outcome of the revive offer: true brings the player back into the same session, false
// ends it as a loss.
void ArenaManager::ReviveComplete(bool isRevived) {
    AdsManager::Instance()->ShowBannerAd(true);
    if (isRevived) {
        SFXManager::Instance()->CheckEventAudio();
        RevivePlayer(true);
        return;
    }
    LoseMatch();
}

// Closes the session, submits the score and shows the replay view once the interstitial is done.
// The callback looks the UI up at that moment and holds no pointer, so it does nothing if the UI
// is gone by then.
void ArenaManager::LoseMatch() {
    EndSession();
    LogEvent("Game_lose_arena");
    SubmitScore();
    AdsManager::Instance()->ShowAdsInterstitial([] {
        if (UIManager* ui = UIManager::Find()) ui->ShowReplayView(true);
    });
}

void ArenaManager::SpawnEnergy(GameObject* parent) {
    if (ArenaFood* food = Food()) food->SpawnEnergy(parent);
}

void ArenaManager::SpawnBuff() {
    if (ArenaBuffs* buffs = Buffs()) buffs->SpawnBuff();
}

// Cuts short the combo and event texts so that they do not play on over a death or an end screen;
// without a UI there is nothing to stop.
void ArenaManager::StopBanners() {
    UIManager* ui = UIManager::Find();
    if (!ui) return;
    if (TextCombo* combo = ui->_textCombo.Get()) combo->StopAllAnimation();
    if (TextEvent* text = ui->_textEvent.Get()) text->StopAllAnimation();
}

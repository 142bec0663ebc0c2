/*
 * Runs one challenge stage: it sets the arena up from the stage's record, follows the player's
 * kills, combos and the clock, and ends the stage as won or lost. Choosing a stage copies its
 * record into working state, whose targets the kill listener counts down. A win stores progress
 * and plays a timed completion sequence; running out of time on any objective but survival leads
 * to the replay view. Both endings go through EndChallenge, which drops the subscriptions so that
 * later events cannot end the same stage again.
 */
#include "challenge/ChallengeManager.h"

#include "arena/ArenaManager.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/match/Timer.h"
#include "challenge/ChallengeResultView.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "services/AdsManager.h"
#include "shell/SFXManager.h"
#include "shell/UIManager.h"

void ChallengeManager::Awake() {
    // A non-empty _challengeConfigFile holds the table text itself, not a path; the path passed
    // beside it just names the source in log lines.
    _challengeConfig = _challengeConfigFile.empty()
                           ? LoadChallengeConfig()
                           : ParseChallengeConfig(_challengeConfigFile, CHALLENGE_CONFIG_PATH);
}

// The event bus and the fish hold subscriptions to this object, so they are removed before it
// goes.
void ChallengeManager::OnDestroy() {
    StopListening();
}

bool ChallengeManager::HasStage(int challengeIndex, int stageIndex) const {
    // The challenge index is checked first because the stage list is looked up with it.
    if (challengeIndex < 0 ||
        static_cast<size_t>(challengeIndex) >= _challengeConfig.listChallengeConfig.size())
        return false;
    const auto& stages = _challengeConfig.listChallengeConfig[static_cast<size_t>(challengeIndex)].listStage;
    return stageIndex >= 0 && static_cast<size_t>(stageIndex) < stages.size();
}

void ChallengeManager::SetChallengeStage(int challengeIndex, int stageIndex) {
    _challengeIndex = challengeIndex;
    _stageIndex = stageIndex;
    // Subscribing again first clears what an earlier stage left behind.
    Listen();
    SetChallengeData(challengeIndex, stageIndex);
    // The type is derived from the record just copied, so this must follow SetChallengeData.
    SetChallengeType();

    ArenaManager* arena =
        _arenaManager ? _arenaManager.Get() : (ArenaManager::Exists() ? ArenaManager::Instance() : nullptr);
    if (arena) {
        arena->SetGameEventPool(_currentChallengeStage.events);
        if (arena->_matchTimer) arena->_matchTimer->StartTimer(_currentChallengeStage.time);
        arena->_popLimit = _currentChallengeStage.popLimit;
    } else {
        GameLog::Warning("SetChallengeStage crash. _arenaManager is null");
    }
    if (engine::Text* text = _textObjective.Get()) text->SetText(_currentChallengeStage.info);
    if (UIManager* ui = UIManager::Find()) ui->ShowChallengeInfoView(_currentChallengeStage.info);
}

void ChallengeManager::SetChallengeData(int challengeIndex, int stageIndex) {
    // The reader gives every challenge and stage the game plays; anything else plays a plain stage.
    if (!HasStage(challengeIndex, stageIndex)) {
        GameLog::Error("Challenge " + std::to_string(challengeIndex) + " stage " +
                       std::to_string(stageIndex) + " is not in the table; a survival stage is played");
        _currentChallengeStage = DefaultChallengeStage(challengeIndex, stageIndex);
        return;
    }
    // This is a copy, because the kill listener decrements its targets. The table keeps the full
    // numbers, and a replay starts from them again.
    _currentChallengeStage = _challengeConfig.listChallengeConfig[static_cast<size_t>(challengeIndex)]
                                 .listStage[static_cast<size_t>(stageIndex)];
}

void ChallengeManager::SetChallengeType() {
    // Fixed once per stage: asking again later would go wrong, since a botKill counted down to 0
    // no longer reads as a FISH objective.
    _challengeType = ObjectiveOf(_currentChallengeStage);
}

void ChallengeManager::PlayerKillListener(Player* player, Player* sender) {
    // Here sender is the killer and player the fish that died; kills by anyone but the player's
    // own fish are ignored.
    if (!player || !sender || sender != _player.Get()) return;
    switch (_challengeType) {
        case Config::CHALLENGE_TYPE::FISH:
            if (player->_isBoss) return;
            // The test for exactly 0 fires once: with botKill 3, the third kill wins. Bosses were
            // turned away above and do not count as fish.
            if (--_currentChallengeStage.botKill == 0) HandleChallengeWin();
            break;
        case Config::CHALLENGE_TYPE::BOSS:
            // Ordinary fish do not count towards a boss objective.
            if (!player->_isBoss) return;
            --_currentChallengeStage.bossKill;
            engine::Log::Warning("!!!! Bot need to kill left " +
                                 std::to_string(_currentChallengeStage.bossKill));
            if (_currentChallengeStage.bossKill == 0) HandleChallengeWin();
            break;
        default:
            break;
    }
}

void ChallengeManager::PlayerComboListener(int combo) {
    // The combo must equal the target: for killCombo 3 the report of 3 wins, while reports of 2 or
    // 4 do nothing.
    if (_challengeType == Config::CHALLENGE_TYPE::COMBO && combo == _currentChallengeStage.killCombo)
        HandleChallengeWin();
}

void ChallengeManager::TimeOutListener() {
    // The clock running out is the goal of a survival stage, but a loss for the other objectives,
    // whose targets were not met in time.
    if (_challengeType == Config::CHALLENGE_TYPE::TIME) {
        HandleChallengeWin();
        return;
    }
    EndChallenge();
    if (ArenaManager::Exists()) ArenaManager::Instance()->InitDefaultState();
    // The callback captures nothing and looks the UI up when it runs, so it does not depend on
    // this manager still existing.
    AdsManager::Instance()->ShowAdsInterstitial([] {
        if (UIManager* ui = UIManager::Find()) ui->ShowReplayView(true);
    });
}

void ChallengeManager::HandleChallengeWin() {
    // Comes first so that no kill, combo or timeout can report a second result while the win is
    // being handled.
    EndChallenge();
    UserData* data = UserData::Instance();
    // Stores the index of the next stage: winning stage 3 stores 4. After the last of ten stages
    // the stored value is 10, one past the end.
    data->SetChallengeData(_challengeIndex, _stageIndex + 1);
    if (_stageIndex + 1 >= Config::MAX_CHALLENGE_STAGE)
        UserData::_challengeUnlocked(UserData::_challengeUnlocked() + 1);
    StartCoroutine(ShowStageComplete());
}

engine::Routine ChallengeManager::ShowStageComplete() {
    engine::Time::SetTimeScale(0);
    if (Player* fish = _player.Get()) fish->GetGameObject()->SetActive(false);
    if (UIManager* ui = UIManager::Find()) ui->ShowStageCompleteView();
    SFXManager::Instance()->PlaySFX(Config::SOUND::STAGE_COMPLETE, 1.0f);

    // The time scale is 0 here, so a wait on scaled time would never finish; this one counts real
    // seconds.
    co_await engine::WaitForSecondsRealtime(STAGE_COMPLETE_TIME);

    // The listeners are already gone by now, so this ends the session again just when the arena is
    // still marked as playing.
    EndChallenge();
    engine::Time::SetTimeScale(1);
    if (ArenaManager::Exists()) ArenaManager::Instance()->InitDefaultState();
    if (UIManager* ui = UIManager::Find()) {
        // The won state is set before the view is shown.
        if (ChallengeResultView* result = ui->_challengeResultView.Get()) result->SetChallengeState(true);
        ui->ShowChallengeResultView();
    }
}

void ChallengeManager::EndChallenge() {
    if (ArenaManager::Exists()) {
        ArenaManager* arena = ArenaManager::Instance();
        if (arena->_playerController) arena->_playerController->DisableControl();
        if (engine::GameObject* controls = arena->_controllerUI.Get()) controls->SetActive(false);
        // A session that already ended stays ended: its sweep and events are not repeated.
        if (_listening || arena->_isPlaying) arena->EndSession();
    }
    // Must come after the check above, which reads _listening before this clears it.
    StopListening();
}

void ChallengeManager::Listen() {
    // Without this, a second call would subscribe the same listeners twice and one kill could
    // count double.
    StopListening();
    EventManager* bus = EventManager::Instance();
    bus->onPlayerKill.Subscribe(this, &ChallengeManager::PlayerKillListener);
    bus->onGameWin.Subscribe(this, &ChallengeManager::TimeOutListener);
    if (!_player && ArenaManager::Exists()) _player = ArenaManager::Instance()->_player;
    if (Player* fish = _player.Get()) {
        fish->onComboGain.Subscribe(this, &ChallengeManager::PlayerComboListener);
        // Remembers which fish was subscribed to, so that StopListening leaves that same one even
        // if _player has changed since.
        _comboSource = fish;
    } else {
        GameLog::Warning("SetChallengeStage crash. _player is null");
    }
    // Set even when no fish was found, because the bus subscriptions still have to be removed.
    _listening = true;
}

void ChallengeManager::StopListening() {
    if (!_listening) return;
    // The bus may already be gone when the scene is torn down, so it is not asked for unless it
    // exists.
    if (EventManager::Exists()) {
        EventManager* bus = EventManager::Instance();
        bus->onPlayerKill.Unsubscribe(this, &ChallengeManager::PlayerKillListener);
        bus->onGameWin.Unsubscribe(this, &ChallengeManager::TimeOutListener);
    }
    if (Player* fish = _comboSource.Get())
        fish->onComboGain.Unsubscribe(this, &ChallengeManager::PlayerComboListener);
    _comboSource.Reset();
    _listening = false;
}

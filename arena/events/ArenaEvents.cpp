/*
 * Runs the arena events of a match from a repeating cycle of event numbers. SetGameEventPool loads
 * the cycle, and a HandleGameEvent call starts the event held in _tempEvent and moves _tempEvent
 * on. Boss, bombs and eclipse are coroutines that show a banner and wait before they act, while
 * the monster is spawned at once. Bomb and Monster call back here, through Current, for the
 * explosion and the warning line. The end of the session stops the coroutines and takes away the
 * line and the mask.
 */
#include "arena/events/ArenaEvents.h"

#include <algorithm>

#include "arena/ArenaManager.h"
#include "arena/bots/EnemyController.h"
#include "arena/events/Bomb.h"
#include "arena/events/Monster.h"
#include "arena/fish/Player.h"
#include "arena/hud/CameraFollow.h"
#include "core/Config.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "shell/SFXManager.h"
#include "shell/UIManager.h"

using engine::GameObject;
using engine::Log;

// The order matters: FillBossNamePool queues the names as listed, and GetBossInfo falls back on
// the first one, so the list must not become empty.
const std::vector<std::string>& ArenaEvents::BossNames() {
    static const std::vector<std::string> names = {"Boss Annabelle", "Boss Kisame", "Boss Sebastian",
                                                   "Boss Egelbert",  "Boss Ivan",   "Boss Ishan"};
    return names;
}

// Prefers the component on the arena manager's object and searches the scene only when that fails.
// Callers test the result for null.
ArenaEvents* ArenaEvents::Current() {
    if (ArenaManager::Exists())
        if (auto* mine = ArenaManager::Instance()->GetComponent<ArenaEvents>()) return mine;
    return engine::Engine::Current().FindObjectOfType<ArenaEvents>();
}

ArenaManager* ArenaEvents::Arena() const {
    if (auto* arena = GetComponent<ArenaManager>()) return arena;
    return ArenaManager::Instance();
}

GameObject* ArenaEvents::PlayersNode() const {
    return Arena()->_parentPlayer.Get();
}

void ArenaEvents::OnEnable() {
    // Without the flag, a second enable would subscribe the listener twice.
    if (_subscribed) return;
    EventManager::Instance()->onSessionEnd.Subscribe(this, &ArenaEvents::SessionEndListener);
    _subscribed = true;
}

void ArenaEvents::OnDisable() {
    // At teardown the event manager may be gone before this component. The flag is cleared either
    // way, so a later enable subscribes again.
    if (_subscribed && EventManager::Exists())
        EventManager::Instance()->onSessionEnd.Unsubscribe(this, &ArenaEvents::SessionEndListener);
    _subscribed = false;
}

void ArenaEvents::FillBossNamePool() {
    // GetBossInfo takes names out and never puts them back, so a second fill would queue names
    // that bosses may already carry.
    if (_poolFilled) return;
    _poolFilled = true;
    auto& pool = Arena()->_bossNamePool;
    for (const std::string& name : BossNames()) pool.push_back(name);
}

// ---------------------------------------------------------------------------------------------
// The cycle

void ArenaEvents::SetGameEventPool(const std::vector<int32_t>& events) {
    _gameEventPool = events;
    // The record belongs to one match, so loading a cycle starts it afresh.
    _eventsRun.clear();
    if (events.empty()) {
        GameLog::Warning("SetGameEventPool: the event cycle is empty; no arena event will run");
        // Just a placeholder: HandleGameEvent returns on an empty cycle before it reads this
        // value.
        _tempEvent = 0;
    } else {
        _tempEvent = events.front();
    }
    Log::Info("===> Set event pool " + std::to_string(events.size()));
}

void ArenaEvents::HandleGameEvent() {
    if (_gameEventPool.empty()) {
        GameLog::Warning("HandleGameEvent: the event cycle is empty");
        return;
    }
    // The event is copied first because _tempEvent moves on before the event starts. With the
    // cycle {2, 0, 1} the calls run 2, 0, 1 and then 2 again. An unknown number is thus passed
    // over rather than met again on the next call.
    const int32_t e = _tempEvent;
    // The element after the first occurrence: a value that repeats hides what follows its repeat.
    auto it = std::find(_gameEventPool.begin(), _gameEventPool.end(), e);
    // Wraps to the front after the last element, and also when the current value is not in the
    // cycle at all.
    if (it == _gameEventPool.end() || std::next(it) == _gameEventPool.end())
        _tempEvent = _gameEventPool.front();
    else
        _tempEvent = *std::next(it);
    static const char* const NAMES[] = {"BOSS", "MONSTER", "BOMB", "ECLIPSE"};
    // The range test keeps an unknown number from reading outside the four names; the switch
    // reports such a number itself.
    if (e >= 0 && e < 4) Log::Info(std::string("===> Arena event ") + NAMES[e]);
    switch (e) {
        case Config::ARENA_EVENT::BOSS:
            StartCoroutine(ShowBossSequence());
            break;
        case Config::ARENA_EVENT::MONSTER:
            ShowMonsterSequence();
            break;
        case Config::ARENA_EVENT::BOMB:
            StartCoroutine(ShowBombSequence());
            break;
        case Config::ARENA_EVENT::ECLIPSE:
            StartCoroutine(ShowEclipseSequence());
            break;
        default:
            GameLog::Warning("HandleGameEvent: " + std::to_string(e) + " is no arena event");
            // Returning here keeps the number out of _eventsRun, which lists started events only.
            return;
    }
    _eventsRun.push_back(e);
}

// Takes a BANNER_ number, not an event number. The two orders differ: the bomb is third in the log
// names above, but its banner is 3 and the eclipse's is 2.
void ArenaEvents::Announce(int banner) {
    UIManager::Instance()->ShowEvenText(banner);
    SFXManager::Instance()->PlaySFX(Config::SOUND::BOSS_WARNING, 1.0f);
}

// The waits are game time: a paused game holds the event where it is.
engine::Routine ArenaEvents::ShowBossSequence() {
    Announce(BANNER_BOSS);
    // If the session ends during this wait, SessionEndListener stops the coroutine and no boss
    // joins.
    co_await engine::WaitForSeconds(EVENT_DELAY);
    SpawnBoss();
}

void ArenaEvents::ShowMonsterSequence() {
    Announce(BANNER_MONSTER);
    // No wait here: the monster shows its own warning first.
    SpawnMonster();
}

engine::Routine ArenaEvents::ShowBombSequence() {
    Announce(BANNER_BOMB);
    co_await engine::WaitForSeconds(EVENT_DELAY);
    // The index picks the drop column, so 0 to 7 spread the mines over the eight default columns
    // of Bomb.
    for (int i = 0; i < BOMB_COUNT; ++i) SpawnBomb(i);
}

engine::Routine ArenaEvents::ShowEclipseSequence() {
    Announce(BANNER_ECLIPSE);
    co_await engine::WaitForSeconds(EVENT_DELAY);
    co_await Eclipse();
}

// The hold is counted from the start of the fade in. With a fade of 2 s and a hold of 10 s the
// screen is fully dark from second 2 to second 10 and clear again at about 12.
engine::Routine ArenaEvents::Eclipse() {
    SFXManager* sfx = SFXManager::Instance();
    sfx->PlayEventAudio(true);
    engine::SpriteRenderer* mask = _eclipseMask.Get();
    if (mask) {
        // Stretched over whatever the camera shows now.
        if (const engine::Camera* cam = engine::Camera::Main())
            mask->SetSize({cam->HalfWidth() * 2.2f, cam->HalfHeight() * 2.2f});
        // Events may overlap, so a fade from an earlier eclipse may still be running and would
        // pull the same alpha another way.
        engine::Tweens::Kill(mask->GetGameObject());
        mask->SetAlpha(0);
        mask->GetGameObject()->SetActive(true);
        engine::Tweens::DOFade(*mask, 1.0f, ECLIPSE_FADE);
    } else {
        GameLog::Warning("Eclipse crash. _eclipseMask is null");
    }
    co_await engine::WaitForSeconds(ECLIPSE_HOLD);
    sfx->PlayEventAudio(false);
    // Fetched again because the mask may have been destroyed during the wait, which would leave
    // the earlier pointer dangling.
    if ((mask = _eclipseMask.Get())) {
        engine::Tweens::Kill(mask->GetGameObject());
        engine::GameObject* obj = mask->GetGameObject();
        // The callback runs after the fade, when the object may no longer exist, so it holds a
        // handle it can test instead of a pointer.
        engine::Ref<engine::GameObject> keep(obj);
        engine::Tweens::DOFade(*mask, 0.0f, ECLIPSE_FADE).OnComplete([keep] {
            if (keep) keep->SetActive(false);
        });
    }
}

// ---------------------------------------------------------------------------------------------
// The boss

PlayerInfoPtr ArenaEvents::GetBossInfo() {
    // Uses up one name from the pool, or repeats the first built-in name once the pool is empty.
    // The boss gets the local player's level, and its score follows from that: level 3 gives 3 *
    // POINT_PER_KILL. Without a player or its info both are 0.
    ArenaManager* arena = Arena();
    auto info = std::make_shared<PlayerInfo>();
    if (arena->_bossNamePool.empty()) {
        info->name = BossNames().front();
    } else {
        info->name = arena->_bossNamePool.front();
        arena->_bossNamePool.pop_front();
    }
    const Player* me = arena->_player.Get();
    info->level = me && me->_playerInfo ? me->_playerInfo->level : 0;
    info->score = info->level * Config::POINT_PER_KILL;
    return info;
}

void ArenaEvents::SpawnBoss() {
    ArenaManager* arena = Arena();
    const std::vector<GameObject*> candidates = arena->GetSpawnLocation(false);
    if (candidates.empty()) {
        GameLog::Warning("SpawnBoss crash. there are no target locations");
        return;
    }
    GameObject* at =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    GameObject* obj = arena->GetNewEnemy(1, at->GetTransform().Position().xy());
    if (!obj) return;
    Player* boss = obj->GetComponent<Player>();
    EnemyController* controller = obj->GetComponent<EnemyController>();
    if (!boss || !controller) {
        GameLog::Warning("SpawnBoss crash. the boss template has no Player or EnemyController");
        engine::Destroy(obj);
        return;
    }
    // Counted and named only after the checks above, so a failed spawn neither raises the bot
    // count nor uses up a name.
    ++arena->_botsSpawned;
    boss->SetPlayerInfo(GetBossInfo(), false);
    // Its map's boss model, and its shield.
    controller->InitControl();
}

// ---------------------------------------------------------------------------------------------
// Hazards

void ArenaEvents::SpawnMonster() {
    if (!_prefMonster) {
        GameLog::Warning("SpawnMonster crash. _prefMonster is null");
        return;
    }
    GameObject* obj = engine::Instantiate(*_prefMonster, PlayersNode());
    obj->GetTransform().SetPosition({0, 0, 0});
    // Set before StartMonster, which reads this scale and may mirror it. The position is
    // provisional, as StartMonster moves the monster to its entry point.
    obj->GetTransform().SetLocalScale({1, 1, 1});
    Monster* monster = obj->GetComponent<Monster>();
    if (!monster) {
        GameLog::Warning("SpawnMonster crash. the template has no Monster");
        engine::Destroy(obj);
        return;
    }
    monster->StartMonster();
}

void ArenaEvents::SpawnBomb(int index) {
    if (!_prefBomb) {
        GameLog::Warning("SpawnBomb crash. _prefBomb is null");
        return;
    }
    GameObject* obj = engine::Instantiate(*_prefBomb, PlayersNode());
    // Provisional: InitBomb moves the mine to its column above the arena.
    obj->GetTransform().SetPosition({0, 0, 0});
    obj->GetTransform().SetLocalScale({BOMB_SCALE, BOMB_SCALE, 1});
    Bomb* bomb = obj->GetComponent<Bomb>();
    if (!bomb) {
        GameLog::Warning("SpawnBomb crash. the template has no Bomb");
        engine::Destroy(obj);
        return;
    }
    bomb->InitBomb(index);
}

void ArenaEvents::TriggerExplosion(engine::Vec2 position) {
    if (!_prefExplosion) {
        GameLog::Warning("TriggerExplosion crash. _prefExplosion is null");
        return;
    }
    GameObject* obj = engine::Instantiate(*_prefExplosion, PlayersNode());
    // The explosion looks for fish around its own position when it starts, so this decides who is
    // hit.
    obj->GetTransform().SetPosition({position.x, position.y, 0});
}

void ArenaEvents::ShowWarningLine(float y) {
    GameObject* line = _warningLine.Get();
    if (!line) {
        GameLog::Warning("ShowWarningLine crash. _warningLine is null");
        return;
    }
    line->GetTransform().SetPosition({0, y, 0});
    line->SetActive(true);
    // A second monster may reuse the line while it blinks. The old tween is stopped and the alpha
    // put back to 1, so the new blink starts from full.
    engine::Tweens::Kill(line);
    if (auto* sr = line->GetComponent<engine::SpriteRenderer>()) {
        sr->SetAlpha(1);
        // Swings between alpha 1 and 0.25 at 0.25 s each way, about two blinks a second. It loops
        // without end, so HideWarningLine has to kill it.
        engine::Tweens::DOFade(*sr, 0.25f, WARNING_BLINK)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void ArenaEvents::HideWarningLine() {
    if (GameObject* line = _warningLine.Get()) {
        engine::Tweens::Kill(line);
        line->SetActive(false);
    }
}

void ArenaEvents::HideEclipseMask() {
    if (engine::SpriteRenderer* mask = _eclipseMask.Get()) {
        // The fade is killed before the alpha is set, or it would go on writing its own value.
        engine::Tweens::Kill(mask->GetGameObject());
        mask->SetAlpha(0);
        mask->GetGameObject()->SetActive(false);
    }
}

void ArenaEvents::SessionEndListener() {
    // Stopped first, so that no sequence still in its wait can spawn anything into the finished
    // match. Hazards already in the arena hear the session end through their own subscriptions.
    StopAllCoroutines();
    HideWarningLine();
    // Left to a running fade, the dark would stay over the results and the idle arena.
    HideEclipseMask();
}

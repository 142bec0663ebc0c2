#pragma once
// The arena events of a match, on the orchestrator's object: the cycle the match clock walks at 75,
// 60, 45, 30 and 15 s left, the four sequences (a boss joins, the monster sweeps across, eight sea
// mines drop in, an eclipse darkens the screen), the boss names and the hazards' spawning.
// Events never wait for each other: a new one may start while an earlier one still runs.
#include <string>
#include <vector>

#include "core/PlayerInfo.h"
#include "engine/core/engine.h"

class ArenaManager;
namespace engine {
class SpriteRenderer;
}

class ArenaEvents : public engine::Component {
public:
    static constexpr float EVENT_DELAY = 3.0f;  // seconds of game time from the banner to the event
    static constexpr float ECLIPSE_FADE = 2.0f;
    static constexpr float ECLIPSE_HOLD = 10.0f;  // from the start of the fade in to the fade out
    static constexpr int BOMB_COUNT = 8;
    static constexpr float BOMB_SCALE = 0.75f;
    static constexpr float WARNING_BLINK = 0.25f;  // seconds per half blink of the warning line
    // Banner pictures by event: boss 0, monster 1, sea mines 3, eclipse 2.
    static constexpr int BANNER_BOSS = 0;
    static constexpr int BANNER_MONSTER = 1;
    static constexpr int BANNER_ECLIPSE = 2;
    static constexpr int BANNER_BOMB = 3;

    static const std::vector<std::string>& BossNames();

    // ---- scene ----
    engine::Ref<engine::GameObject> _prefMonster;
    engine::Ref<engine::GameObject> _prefBomb;
    engine::Ref<engine::GameObject> _prefExplosion;
    engine::Ref<engine::GameObject> _warningLine;
    engine::Ref<engine::SpriteRenderer> _eclipseMask;  // full screen; its alpha is the eclipse

    // ---- match ----
    std::vector<int32_t> _gameEventPool;  // the cycle
    int32_t _tempEvent = 0;               // the event to run next
    std::vector<int32_t> _eventsRun;      // started this match, in order (for the match summary)

    // The orchestrator on this object, or the arena's single one.
    static ArenaEvents* Current();

    ArenaEvents() = default;
    ArenaEvents(const ArenaEvents&) = default;

    void OnEnable() override;
    void OnDisable() override;

    // Once, when the arena first becomes active: the six boss names, in order, into the pool.
    void FillBossNamePool();

    void SetGameEventPool(const std::vector<int32_t>& events);
    void HandleGameEvent();
    engine::Routine ShowBossSequence();
    void ShowMonsterSequence();
    engine::Routine ShowBombSequence();
    engine::Routine ShowEclipseSequence();

    void SpawnBoss();
    PlayerInfoPtr GetBossInfo();
    void SpawnMonster();
    void SpawnBomb(int index);
    void TriggerExplosion(engine::Vec2 position);

    // The monster's warning line across the arena at height y, blinking; and away again.
    void ShowWarningLine(float y);
    void HideWarningLine();
    void HideEclipseMask();

    // The match is over: the sequences stop where they are and their screen effects go.
    void SessionEndListener();

private:
    ArenaManager* Arena() const;
    engine::GameObject* PlayersNode() const;
    void Announce(int banner);
    engine::Routine Eclipse();
    bool _subscribed = false;
    bool _poolFilled = false;
};

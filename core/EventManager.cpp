/*
 * Routes event codes to the subscriber lists through two entry points: kills and spawns carry
 * players, the other six events carry nothing. A code given to the wrong entry point falls into
 * its default case and reaches no subscriber.
 */
#include "core/EventManager.h"

void EventManager::EmitEventPlayer(Config::EVENT_TYPE eventType, Player* player, Player* sender) {
    switch (eventType) {
        case Config::PLAYER_KILL:
            // The killed player goes first, so the caller passes the killer as sender.
            onPlayerKill.Emit(player, sender);
            break;
        case Config::ENEMY_SPAWN:
            // Subscribers get only the spawned player; sender is ignored here.
            onEnemySpawn.Emit(player);
            break;
        default:
            break;  // every other value, the 2..14 gap included, is a no-op
    }
}

void EventManager::EmitGameEvent(Config::EVENT_TYPE eventType) {
    switch (eventType) {
        case Config::USER_KILLED:
            onUserKilled.Emit();
            break;
        case Config::UPDATE_ENERGY_GAIN:
            onUpdateEnergy.Emit();
            break;
        case Config::MATCH_EVENT:
            onMatchEvent.Emit();
            break;
        case Config::MODEL_CHANGE:
            onPlayerModelChange.Emit();
            break;
        case Config::GAME_WIN:
            onGameWin.Emit();
            break;
        case Config::SESSION_END:
            onSessionEnd.Emit();
            break;
        default:
            break;
    }
}

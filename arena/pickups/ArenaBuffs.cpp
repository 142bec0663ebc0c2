#include "arena/pickups/ArenaBuffs.h"

#include "arena/ArenaManager.h"
#include "arena/pickups/Buff.h"
#include "core/GameLog.h"
#include "engine/core/log.h"

using engine::GameObject;
using engine::Log;

ArenaBuffs* ArenaBuffs::Current() {
    if (ArenaManager::Exists())
        if (auto* mine = ArenaManager::Instance()->GetComponent<ArenaBuffs>()) return mine;
    return engine::Engine::Current().FindObjectOfType<ArenaBuffs>();
}

ArenaManager* ArenaBuffs::Arena() const {
    if (auto* arena = GetComponent<ArenaManager>()) return arena;
    return ArenaManager::Instance();
}

GameObject* ArenaBuffs::SpawnBuff() {
    if (_listBuff.empty()) {
        GameLog::Warning("SpawnBuff crash. _listBuff is empty");
        return nullptr;
    }
    ArenaManager* arena = Arena();
    GameObject* tpl =
        _listBuff[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_listBuff.size())))].Get();
    if (!tpl) {
        GameLog::Warning("SpawnBuff crash. a buff template is null");
        return nullptr;
    }
    const auto& points = arena->_targetLocations;
    if (points.empty()) {
        GameLog::Warning("SpawnBuff crash. there are no target locations");
        return nullptr;
    }
    GameObject* at =
        points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].Get();
    GameObject* obj = engine::Instantiate(*tpl, arena->_parentPlayer.Get());
    if (at) obj->GetTransform().SetPosition(at->GetTransform().Position());
    obj->GetTransform().SetLocalScale({0, 0, 0});
    if (Buff* buff = obj->GetComponent<Buff>())
        buff->OnShow();
    else
        GameLog::Warning("SpawnBuff crash. the template has no Buff");
    return obj;
}

#include "arena/pickups/ArenaFood.h"

#include "arena/ArenaManager.h"
#include "arena/fish/PlayerModel.h"
#include "arena/pickups/Energy.h"
#include "arena/pickups/FishSmall.h"
#include "arena/templates/Catalogues.h"
#include "core/GameLog.h"
#include "engine/core/log.h"

using engine::GameObject;
using engine::Log;

ArenaFood* ArenaFood::Current() {
    if (ArenaManager::Exists())
        if (auto* mine = ArenaManager::Instance()->GetComponent<ArenaFood>()) return mine;
    return engine::Engine::Current().FindObjectOfType<ArenaFood>();
}

ArenaManager* ArenaFood::Arena() const {
    if (auto* arena = GetComponent<ArenaManager>()) return arena;
    return ArenaManager::Instance();
}

void ArenaFood::SpawnEnergy(GameObject* parent) {
    if (!_prefEnergy) {
        GameLog::Warning("SpawnEnergy crash. _prefEnergy is null");
        return;
    }
    if (!parent) {
        GameLog::Warning("SpawnEnergy crash. no destination point");
        return;
    }
    GameObject* obj = engine::Instantiate(*_prefEnergy, parent);
    obj->GetTransform().SetLocalScale({ENERGY_SCALE, ENERGY_SCALE, ENERGY_SCALE});
    if (Energy* energy = obj->GetComponent<Energy>())
        energy->setInfoEnergy();
    else
        GameLog::Warning("SpawnEnergy crash. the template has no Energy");
}

void ArenaFood::ReorderEnergyGain() {
    ArenaManager* arena = Arena();
    std::vector<GameObject*> points;
    points.reserve(arena->_targetLocations.size());
    for (const auto& location : arena->_targetLocations)
        if (location) points.push_back(location.Get());
    arena->ShuffleList(points);
    // The pick-up just taken is still a child here: it goes at the end of the frame.
    for (GameObject* p : points) {
        if (static_cast<int>(p->Children().size()) < MAX_ENERGY_PER_POINT) {
            SpawnEnergy(p);
            return;
        }
    }
}

void ArenaFood::UpdateEnergyGainListener() {
    ReorderEnergyGain();
}

void ArenaFood::ShowSushi(engine::Vec2 position, int number) {
    if (number > static_cast<int>(_prefShushi.size())) {
        GameLog::Warning("ShowSushi: " + std::to_string(number) + " sushi asked for, " +
                         std::to_string(_prefShushi.size()) + " kinds there; that many are dropped");
        number = static_cast<int>(_prefShushi.size());
    }
    GameObject* parent = Arena()->_parentPlayer.Get();
    for (int i = 0; i < number; ++i) {
        GameObject* tpl = _prefShushi[static_cast<size_t>(i)].Get();
        if (!tpl) {
            GameLog::Warning("ShowSushi crash. sushi template " + std::to_string(i) + " is null");
            continue;
        }
        GameObject* obj = engine::Instantiate(*tpl, parent);
        obj->GetTransform().SetLocalScale({SUSHI_SCALE, SUSHI_SCALE, SUSHI_SCALE});
        obj->GetTransform().SetPosition({position.x, position.y, 0});
    }
}

GameObject* ArenaFood::ShowBones(engine::Vec2 position) {
    if (!_prefFishSlices) {
        GameLog::Warning("ShowBones crash. _prefFishSlices is null");
        return nullptr;
    }
    GameObject* obj = engine::Instantiate(*_prefFishSlices, Arena()->_parentPlayer.Get());
    obj->GetTransform().SetLocalScale({1, 1, 1});
    obj->GetTransform().SetPosition({position.x, position.y, 0});
    return obj;
}

void ArenaFood::SpawnChildrenFish(PlayerModel* papa) {
    if (!papa) {
        GameLog::Warning("SpawnChildrenFish crash. papa is null");
        return;
    }
    const auto& kinds = Catalogues::Instance()->_fishSmalls;
    if (kinds.empty()) {
        GameLog::Warning("SpawnChildrenFish crash. the follower catalogue is empty");
        return;
    }
    GameObject* tpl =
        kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))].Get();
    if (!tpl) {
        GameLog::Warning("SpawnChildrenFish crash. a follower template is null");
        return;
    }
    GameObject* obj = engine::Instantiate(*tpl, Arena()->_parentPlayer.Get());
    obj->GetTransform().SetLocalScale({FOLLOWER_SCALE, FOLLOWER_SCALE, FOLLOWER_SCALE});
    FishSmall* follower = obj->GetComponent<FishSmall>();
    if (!follower) {
        GameLog::Warning("SpawnChildrenFish crash. the template has no FishSmall");
        engine::Destroy(obj);
        return;
    }
    follower->SetPapa(papa);
}

/*
 * Decides what a blade's touch does and keeps its collected heads in a column. Heads are child
 * objects of the layout, and their child order is their age, so counting, placing and dropping all
 * walk that list instead of a separate one. Adding or dropping a head ends in SortHeadLayout.
 * PlayerModel mounts the blade, sets _thisPlayer and decides when there are too many heads.
 */
#include "arena/fish/Weapon.h"

#include <algorithm>
#include <cmath>

#include "arena/ArenaManager.h"
#include "arena/Layers.h"
#include "arena/fish/FishHead.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"

using engine::Log;

void Weapon::OnCloned(const engine::CloneMap& map) {
    map.Remap(_headLayout);
    _thisPlayer.Reset();
}

void Weapon::Start() {
    if (!_headLayout) _headLayout = GetGameObject();
    if (!_thisPlayer || !_thisPlayer->_isPlayer) return;
    // Only the first blade of a match finds level 0; blades mounted by a level-up add nothing.
    PlayerModel* model = GetComponentInParent<PlayerModel>();
    if (model && model->_fishHeadStart > 0 && model->_weaponLevel == 0) model->AddFishHeadStart();
}

engine::GameObject* Weapon::Layout() {
    if (!_headLayout) {
        GameLog::Warning("Weapon crash. _headLayout null: " + GetGameObject()->Name());
        _headLayout = GetGameObject();
    }
    return _headLayout.Get();
}

int Weapon::HeadCount() const {
    // Uses the same fallback as Layout, but without storing it, so counting also works before
    // Start has run.
    engine::GameObject* layout = _headLayout ? _headLayout.Get() : GetGameObject();
    int n = 0;
    for (engine::GameObject* ch : layout->Children())
        if (ch->GetComponent<FishHead>()) ++n;
    return n;
}

float Weapon::HeadSpacing() const {
    // Rounded down to a whole number before the clamp: so it is either the floor or 1.
    const float whole =
        std::floor((_maxLayoutY - _minLayoutY + 1) / static_cast<float>(std::max(1, _maxChild)));
    // With the defaults, (1 - 0.15 + 1) / 3 is about 0.62, rounds down to 0 and is raised to 0.45.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    return std::clamp(whole, 0.45f, std::max(0.45f, _defDistance));
}

void Weapon::SortHeadLayout() {
    engine::GameObject* layout = Layout();
    const float spacing = HeadSpacing();
    int i = 0;
    // Heads whose destruction is pending still hold their slot until the end of the frame.
    for (engine::GameObject* ch : layout->Children()) {
        FishHead* head = ch->GetComponent<FishHead>();
        if (!head) continue;
        // With the default spacing the heads sit at 0.15, 0.6, 1.05 and so on, and each newer head
        // is drawn over the one before.
        ch->GetTransform().SetLocalPosition({0, _minLayoutY + static_cast<float>(i) * spacing, 0});
        if (head->_imgHead) head->_imgHead->SetSortingOrder(DrawOrder::HEAD + i);
        ++i;
    }
}

void Weapon::AddNewHead(FishHead* fisHead) {
    if (!fisHead) return;
    engine::GameObject* obj = fisHead->GetGameObject();
    // AddFishHead creates the head under the blade itself, so it is moved to the layout here
    // before the column is sorted.
    obj->SetParent(Layout(), false);
    obj->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    obj->GetTransform().SetLocalRotation(0);
    SortHeadLayout();
}

void Weapon::DisposeOldHead() {
    engine::GameObject* layout = Layout();
    for (engine::GameObject* ch : layout->Children()) {
        if (!ch->GetComponent<FishHead>()) continue;
        engine::Destroy(ch);  // the oldest; gone at the end of the frame
        break;
    }
    SortHeadLayout();
}

void Weapon::OnTriggerEnter2D(engine::Collider2D* other) {
    Player* self = _thisPlayer.Get();
    // A fish that has already been killed can no longer kill with its blade.
    if (!self || !other || self->IsKilled()) return;
    if (other->CompareTag(Layers::TAG_TERRAIN)) {
        self->CheckBotPathFinding();
        return;
    }
    if (!other->CompareTag(Layers::TAG_MODEL)) return;
    Player* victim = other->GetGameObject()->GetComponentInParent<Player>();
    // Only an ACTIVE victim can be hit, so the PROTECTED state works as a shield here.
    if (!victim || victim == self || victim->_playerState != Config::PLAYER_STATE::ACTIVE) return;
    // A player's fish with a life left is handed to the arena, and no kill event is sent for that
    // hit.
    if (victim->_isPlayer && victim->_life >= 1) {
        ArenaManager::Instance()->HandlePlayerLife();
        return;
    }
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, victim, self);
}

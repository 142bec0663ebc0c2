/*
 * Builds a fish's body for a match and keeps it in step with its Player. InitPlayerModel binds the
 * fish, picks a weapon family, then sizes the body and mounts blade and trail. After that,
 * AddFishHead puts heads on the current blade, and CheckWeaponLevel swaps in the next blade once
 * there are too many. Growth is read from the fish's _playerInfo, not stored here. The fish's
 * state changes arrive through a subscription that must be dropped before _player changes or the
 * model goes.
 */
#include "arena/fish/PlayerModel.h"

#include <algorithm>
#include <cmath>

#include "arena/fish/FishHead.h"
#include "arena/fish/Player.h"
#include "arena/fish/ShieldGain.h"
#include "arena/fish/Trail.h"
#include "arena/fish/Weapon.h"
#include "arena/hud/ItemPlayerInfo.h"
#include "arena/templates/Catalogues.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/skeletal_animation.h"
#include "engine/render/sprite_renderer.h"

using engine::Log;

void PlayerModel::Awake() {
    // An animation already on track 0 is left running, so a template can start with something
    // other than swimming.
    if (_animation && _animation->CurrentAnimation(0).empty() && _animation->FindClip("swim"))
        _animation->PlayAnimation(0, "swim", true);
}

// References set in the template are remapped to the copy's own parts; those gained during a match
// are emptied, so a copy never acts on the source's fish, blade or trail.
void PlayerModel::OnCloned(const engine::CloneMap& map) {
    map.Remap(_image);
    map.Remap(_collider);
    map.Remap(_animation);
    map.Remap(_shield);
    map.Remap(_trailSlot);
    map.Remap(_weaponSlot);
    map.Remap(_crowSlot);
    // A copy starts its own match: nothing mounted, nobody listened to yet.
    _player.Reset();
    _weapon.Reset();
    _trail.Reset();
    _subscribed = false;
}

void PlayerModel::OnDestroy() {
    UnsubscribeFromPlayer();
}

void PlayerModel::UnsubscribeFromPlayer() {
    // Needs _player to still hold the fish that was subscribed to, which is why InitPlayerModel
    // calls this before assigning the new one. Calling it twice is harmless because the flag is
    // cleared.
    if (_subscribed && _player)
        _player->onPlayerStateChange.Unsubscribe(this, &PlayerModel::PlayerStateListener);
    _subscribed = false;
}

void PlayerModel::InitPlayerModel(Player* player, int weaponId, int trailId) {
    if (!player) {
        GameLog::Warning("InitPlayerModel crash. player is null: " + GetGameObject()->Name());
        return;
    }
    _listHeadIndex.clear();
    // A boss starts on the last blade level, so CheckWeaponLevel never upgrades it and only drops
    // its oldest heads.
    _weaponLevel = player->_isBoss ? 2 : 0;
    // Any value other than the 11 passed to UpdateModelRank below would do: the two must differ,
    // or that call returns early and the crown is not hidden.
    _rank = 10;

    engine::Transform& t = GetTransform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale(Config::MODEL_BASE_SCALE);

    UnsubscribeFromPlayer();
    _player = player;
    player->onPlayerStateChange.Subscribe(this, &PlayerModel::PlayerStateListener);
    _subscribed = true;
    // The fish hits and is hit through this body from now on.
    if (_collider) player->_collider = _collider;

    Catalogues* cat = Catalogues::Instance();
    const int families = static_cast<int>(cat->_weapons.size());
    // A negative weaponId asks for a random family. A boss's _favorWeapon overrides both the
    // random and the requested one, and the range check comes last so that it covers all three
    // sources.
    int family = weaponId;
    // The last three families are special rewards: never handed out at random.
    if (weaponId < 0) family = engine::Random::Range(0, families - 3);
    if (player->_isBoss) family = _favorWeapon;
    if (family < 0 || family >= families) {
        GameLog::Warning("Weapon family " + std::to_string(family) + " is not in the catalogue (" +
                         std::to_string(families) + " families); family 0 is used");
        family = 0;
    }
    _allWeapons.clear();
    // With an empty catalogue the list stays empty, and SpawnWeapon then warns and leaves the fish
    // without a blade.
    if (families > 0) _allWeapons = cat->_weapons[static_cast<size_t>(family)];

    UpdateModelLevel();
    // The subscription reports only later changes, so the listener is called by hand to make the
    // bubble match the state the fish is already in.
    PlayerStateListener(player->_playerState);
    SpawnWeapon();
    SpawnTrail(trailId);
    UpdateModelRank(11);
    // Must come after _player is set, because ShieldGain finds its fish through this model.
    CheckSpecialSkill();
}

float PlayerModel::ScaleForLevel(int level) const {
    const float base = Config::MODEL_BASE_SCALE.x;
    // With a base of 0.4 and the default growth of 0.0075, level 10 gives 0.475, and the cap of
    // 1.1 is reached at level 94. The lower bound keeps a negative level from shrinking the fish
    // below its base size.
    return std::clamp(base + _growthSpeed * static_cast<float>(level), base, MAX_MODEL_SCALE);
}

void PlayerModel::UpdateModelLevel() {
    const int level = (_player && _player->_playerInfo) ? _player->_playerInfo->level : 0;
    const float s = ScaleForLevel(level);
    // Writes x as positive. The mirror returns with the next UpdateModelRotation, which takes the
    // size from x and sets the sign itself.
    GetTransform().SetLocalScale({s, s, 0});
    if (_player && _player->_itemPlayerInfo) _player->_itemPlayerInfo->UpdateDistance(s);
}

void PlayerModel::IncreaseModelLevel() {
    if (!_player || !_player->_playerInfo) {
        GameLog::Warning("IncreaseModelLevel crash. _playerInfo is null");
        return;
    }
    _player->_playerInfo->level += 1;
    // Sent once per level gained, after the level is raised but before the body is rescaled.
    // ShieldGain counts these as sushi eaten.
    onModelSizeGain.Emit();
    UpdateModelLevel();
}

void PlayerModel::AddFishHead(int headId) {
    // Recorded before anything can fail, so the results still count a head that could not be
    // shown.
    _listHeadIndex.push_back(headId);
    engine::GameObject* tpl = Catalogues::Instance()->_prefFishHead.Get();
    if (!tpl) {
        GameLog::Warning("AddFishHead crash. _prefFishHead is null");
        return;
    }
    if (!_weapon) {
        GameLog::Warning("AddFishHead crash. _weapon is null: " + GetGameObject()->Name());
        return;
    }
    engine::GameObject* obj = engine::Instantiate(*tpl, _weapon->GetGameObject());
    FishHead* head = obj->GetComponent<FishHead>();
    if (!head) {
        GameLog::Warning("AddFishHead crash. head template has no FishHead");
        engine::Destroy(obj);
        return;
    }
    _weapon->AddNewHead(head);
    head->SetInfoHead(headId);
    // The head must already be on the blade, since CheckWeaponLevel counts the blade's children.
    CheckWeaponLevel();
}

void PlayerModel::AddFishHeadStart() {
    const int skins = static_cast<int>(Catalogues::Instance()->_playerModels.size());
    // The blade may change in the middle of this loop: with 5 starting heads and the default
    // marks, the fourth brings the level 1 blade and the fifth goes onto that one.
    for (int i = 0; i < _fishHeadStart; ++i) AddFishHead(engine::Random::Range(0, skins));
}

void PlayerModel::CheckWeaponLevel() {
    for (size_t i = 0; i < _weaponLevelMark.size(); ++i) {
        if (static_cast<int>(i) != _weaponLevel) continue;
        const int heads = _weapon ? _weapon->HeadCount() : 0;
        // The mark is the number a blade may hold, so the change comes one head later: with {3, 5,
        // 10}, the fourth head brings level 1 and the sixth on that blade brings level 2. On level
        // 2, the eleventh pushes out the oldest.
        if (heads <= _weaponLevelMark[i]) continue;
        if (_weaponLevel < 2) {
            _weaponLevel += 1;
            // The collected heads go with the old blade. The loop then reaches the new level's
            // mark, but counts the heads on the new blade, so one call does not run through
            // several levels on the old count.
            SpawnWeapon();
        } else if (_weapon) {
            _weapon->DisposeOldHead();
        }
    }
}

void PlayerModel::SpawnWeapon() {
    if (_weapon) {
        engine::Destroy(_weapon->GetGameObject());
        // Emptied at once, so if no new blade can be mounted, AddFishHead refuses instead of using
        // the one being destroyed.
        _weapon.Reset();
    }
    const size_t level = static_cast<size_t>(std::max(0, _weaponLevel));
    engine::GameObject* tpl = level < _allWeapons.size() ? _allWeapons[level].Get() : nullptr;
    if (!tpl) {
        GameLog::Warning("SpawnWeapon crash. no weapon template for level " + std::to_string(_weaponLevel));
        return;
    }
    engine::GameObject* slot = _weaponSlot ? _weaponSlot.Get() : GetGameObject();
    engine::GameObject* obj = engine::Instantiate(*tpl, slot);
    engine::Transform& t = obj->GetTransform();
    t.SetLocalScale({1, 1, 0});
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(0);
    Weapon* w = obj->GetComponent<Weapon>();
    if (!w) {
        GameLog::Warning("SpawnWeapon crash. template has no Weapon: " + tpl->Name());
        return;
    }
    // Cloning leaves this empty. Weapon::Start needs it to hand out the starting heads, and the
    // blade's trigger ignores every contact without it.
    w->_thisPlayer = _player;
    _weapon = w;
}

void PlayerModel::SpawnTrail(int type) {
    if (_trail) {
        engine::Destroy(_trail->GetGameObject());
        _trail.Reset();
    }
    const auto& trails = Catalogues::Instance()->_trailModels;
    // Any index outside the catalogue, such as -1, leaves the fish without a trail; ToggleTrail
    // copes with that.
    if (type < 0 || type >= static_cast<int>(trails.size()) || !trails[static_cast<size_t>(type)]) {
        GameLog::Warning("SpawnTrail: trail " + std::to_string(type) + " is not in the catalogue (" +
                         std::to_string(trails.size()) + " trails)");
        return;
    }
    engine::GameObject* slot = _trailSlot ? _trailSlot.Get() : GetGameObject();
    engine::GameObject* obj = engine::Instantiate(*trails[static_cast<size_t>(type)].Get(), slot);
    obj->GetTransform().SetLocalScale({1, 1, 0});
    obj->GetTransform().SetLocalPosition({0, 0, 0});
    _trail = obj->GetComponent<Trail>();
}

void PlayerModel::UpdateModelRotation(float zAngle) {
    engine::Transform& t = GetTransform();
    t.SetLocalRotation(zAngle);
    // Facing into the left half: mirror, so the fish never swims on its back. Tested on the value
    // as passed, which may sit slightly outside [0, 360) mid-turn.
    _isFlipped = zAngle >= 0 && zAngle < 180;
    engine::Vec3 s = t.LocalScale();
    // The sign is set from the magnitude, so repeated calls with the same angle don't flip the
    // fish back and forth. At 90 a scale of 0.4 becomes -0.4; at 270, or at -5 in mid-turn, it
    // stays 0.4.
    s.x = _isFlipped ? -std::fabs(s.x) : std::fabs(s.x);
    t.SetLocalScale(s);
    FlipWeapon(_isFlipped);
}

void PlayerModel::FlipWeapon(bool isFlip) {
    if (!_weapon) return;
    // The blade's mirrored scale and its half turn about y cancel out in the plane: the blade keeps
    // a plain (1, 1) and follows the body's own mirror. Only the flag is kept.
    _weapon->SetFlipped(isFlip);
    engine::Transform& t = _weapon->GetTransform();
    t.SetLocalScale({1, 1, 0});
    t.SetLocalRotation(0);
}

void PlayerModel::UpdateModelRank(int rank) {
    if (rank == _rank) return;
    _rank = rank;
    if (!_crowSlot) return;
    // Ranks count from 0 and index the three crown sprites directly; any other rank, negative ones
    // included, hides the crown.
    const bool show = rank >= 0 && rank <= 2;
    if (show) _crowSlot->SetSprite(_listSpriteCrow[static_cast<size_t>(rank)]);
    _crowSlot->GetGameObject()->SetActive(show);
}

void PlayerModel::ToggleTrail(bool isBoost) {
    if (_trail && _trail->_isParticle) _trail->ToggleParticle(isBoost);
}

void PlayerModel::ToggleAnimTimeScale(float time) {
    // Always computed from the template's _animScale, so calls don't accumulate: passing 2 and
    // then 1 returns to the template's own speed.
    if (_animation) _animation->SetTimeScale(_animScale * time);
}

void PlayerModel::PlayerStateListener(Config::PLAYER_STATE playerState) {
    if (_shield) _shield->SetActive(playerState == Config::PLAYER_STATE::PROTECTED);
}

void PlayerModel::CheckSpecialSkill() {
    // Bots may wear the same skin, but the skill is never started for them.
    if (!_hasSpecialSkill || !_player || !_player->_isPlayer) return;
    if (ShieldGain* skill = GetComponent<ShieldGain>())
        skill->InitSpecialSkill();
    else
        GameLog::Warning("" + GetGameObject()->Name() + " has a special skill but no shield gain");
}

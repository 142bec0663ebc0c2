/*
 * Builds and refreshes a fish preview from the profile's selected skin and weapon. Enabling it, or
 * a model change event, runs SetInfoModel, which rebuilds the skeleton and then resets the weapon
 * to level 0. SetInfoWeapon places the blade picture, moves the heads' layout onto it and clears
 * the heads. Heads are put under _layout from outside, after which SortHeadPosition picks the
 * visible ones by the stored _weaponLevel.
 */
#include "progression/PlayerModelInfo.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/render/skeletal_animation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// Five keys, a quarter cycle apart, cover one stroke. Channels carry the part names, which
// BuildSkeleton also gives to the nodes they turn.
engine::AnimationClip SwimClip(const ItemPictures::FishSkeleton& skin) {
    engine::AnimationClip clip;
    clip.name = "swim";
    clip.duration = skin.swimCycle;
    // One sine per part: the fin a quarter stroke behind the tail, the body half a stroke.
    for (const ItemPictures::FishPart& part : skin.parts) {
        static const float shape[4] = {0, 1, 0, -1};
        // The tail runs 0, 1, 0, -1, 0 times its swing, the fin -1, 0, 1, 0, -1 and the body 0,
        // -1, 0, 1, 0. First and last keys match, so the loop closes without a jump; the + 8 below
        // keeps the index from going negative.
        const int lag = part.name == "fin" ? 1 : part.name == "body" ? 2 : 0;
        std::vector<engine::AnimKey> keys;
        for (int q = 0; q <= 4; ++q)
            keys.push_back({skin.swimCycle * 0.25f * static_cast<float>(q),
                            part.swingDegrees * shape[(q - lag + 8) % 4]});
        clip.channels.push_back({part.name, engine::AnimProperty::Rotation, std::move(keys)});
    }
    return clip;
}

GameObject* UiNode(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* obj = engine::CreateUiObject(name, parent);
    auto* rt = obj->GetComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return obj;
}

// Cleared heads stay among the children until the frame ends; this tells them from the live ones.
bool Alive(const GameObject* obj) {
    return obj && !obj->IsDestroyPending();
}

}  // namespace

// The refresh after subscribing catches changes made while the preview was disabled and not
// listening.
void PlayerModelInfo::OnEnable() {
    EventManager::Instance()->onPlayerModelChange.Subscribe(this, &PlayerModelInfo::SetInfoModel);
    SetInfoModel();
}

void PlayerModelInfo::OnDisable() {
    if (EventManager* bus = EventManager::Find())
        bus->onPlayerModelChange.Unsubscribe(this, &PlayerModelInfo::SetInfoModel);
}

// Points the references at the clone's own objects; the lists by fish index are plain data and
// need no remapping.
void PlayerModelInfo::OnCloned(const engine::CloneMap& map) {
    map.Remap(_imgWeapon);
    map.Remap(_animFish);
    map.Remap(_layout);
}

Vec2 PlayerModelInfo::WeaponPivot(int family) {
    return family == 15 ? WEAPON_PIVOT_15 : WEAPON_PIVOT;
}

Vec2 PlayerModelInfo::PicturePivot(int family) {
    // The upright picture is ours turned a quarter to the left: its x runs down our y, its y along
    // our x.
    const Vec2 up = WeaponPivot(family);
    // The usual {0.5, 0} becomes {0, 0.5}, the middle of the left edge; family 15's {0.84, 0}
    // becomes {0, 0.16}.
    return {up.y, 1 - up.x};
}

// A fish index outside _listAnim leaves the skeleton as it was, but the weapon is still refreshed.
void PlayerModelInfo::SetInfoModel() {
    const int fish = UserData::_selectedFish();
    if (fish >= 0 && fish < static_cast<int>(_listAnim.size()))
        BuildSkeleton(_listAnim[static_cast<size_t>(fish)]);
    else
        GameLog::Warning("PlayerModelInfo crash. no skeleton for fish " + std::to_string(fish));
    SetInfoWeapon(0);
}

void PlayerModelInfo::BuildSkeleton(const ItemPictures::FishSkeleton& skin) {
    // A new skeleton replaces the old one; the old one stops drawing at once.
    if (engine::SkeletalAnimation* old = _animFish.Get()) {
        old->GetGameObject()->SetActive(false);
        engine::Destroy(old->GetGameObject());
    }
    GameObject* root = UiNode("Fish", GetGameObject(), {0, 0}, skin.size);
    root->SetSiblingIndex(0);  // under the blade and the heads
    auto* anim = root->AddComponent<engine::SkeletalAnimation>();
    // A skin without parts shows as one whole picture. Its clip has no channels, so it stays
    // still.
    if (skin.parts.empty()) {
        auto* img = UiNode("body", root, {0, 0}, skin.size)->AddComponent<engine::Image>();
        img->SetSprite(skin.picture);
        img->SetPreserveAspect(true);
        img->SetRaycastTarget(false);
    }
    for (const ItemPictures::FishPart& part : skin.parts) {
        // The node sits at the part's pivot and the sprite hangs below it by offset minus pivot.
        // Turning the node thus swings the art about its joint, while at rest the art is centred
        // on part.offset.
        GameObject* node = UiNode(part.name, root, part.pivot, {1, 1});
        auto* img = UiNode(part.name + "_sprite", node, part.offset - part.pivot, part.size)
                        ->AddComponent<engine::Image>();
        img->SetSprite(part.sprite);
        img->SetRaycastTarget(false);
    }
    anim->AddClip(SwimClip(skin));
    anim->PlayAnimation(0, "swim", true);
    _animFish = anim;
}

void PlayerModelInfo::SetInfoWeapon(int weapon) {
    // Levels are held to the three entries of _headLimit, so 5 is treated as 2.
    weapon = std::clamp(weapon, 0, static_cast<int>(_headLimit.size()) - 1);
    const int family = UserData::_selectedWeapon();
    const int fish = UserData::_selectedFish();
    if (engine::Image* img = _imgWeapon.Get()) {
        img->SetSprite(ItemPictures::WeaponPicture(family, weapon));
        auto* rt = img->GetComponent<engine::RectTransform>();
        rt->SetPivot(PicturePivot(family));
        const Vec2 pos = fish >= 0 && fish < static_cast<int>(_listPosWeapon.size())
                             ? _listPosWeapon[static_cast<size_t>(fish)]
                             : Vec2{};
        rt->SetAnchoredPosition(pos);
        img->SetNativeSize();
        // The layout is settled before the picture's position is copied to the heads' container,
        // so the heads start from where the blade really is.
        engine::LayoutRebuild::ForceRebuildLayout(img->GetGameObject());
        if (GameObject* layout = _layout.Get())
            layout->GetTransform().SetLocalPosition(img->GetTransform().LocalPosition());
    } else {
        GameLog::Warning("PlayerModelInfo crash. _imgWeapon is null");
    }
    // Stored even without a weapon picture, because SortHeadPosition takes its limit from it.
    _weaponLevel = weapon;
    ClearHead();
}

void PlayerModelInfo::ClearHead() {
    GameObject* layout = _layout.Get();
    if (!layout) return;
    // Destruction waits for the end of the frame; gone from view and from the count at once.
    for (GameObject* head : std::vector<GameObject*>(layout->Children())) {
        head->SetActive(false);
        engine::Destroy(head);
    }
}

void PlayerModelInfo::SortHeadPosition() {
    GameObject* layout = _layout.Get();
    if (!layout) return;
    const int limit = _headLimit[static_cast<size_t>(std::clamp(_weaponLevel, 0, 2))];
    std::vector<GameObject*> heads;
    // Counting heads that await destruction would shift the window below and could switch them on
    // again.
    for (GameObject* child : layout->Children())
        if (Alive(child)) heads.push_back(child);
    const int n = static_cast<int>(heads.size());
    // With 7 heads and a limit of 5, indices 2 to 6 show. With fewer heads than the limit, n -
    // limit is negative and all show.
    for (int j = 0; j < n; ++j) heads[static_cast<size_t>(j)]->SetActive(j >= n - limit);
    engine::LayoutRebuild::ForceRebuildLayout(layout);
}

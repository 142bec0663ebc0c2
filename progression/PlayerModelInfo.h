#pragma once
// The fish preview of the results: the selected skin swimming in place, the selected weapon family's
// picture at a weapon level, and the heads on the blade, of which only the last few show.
#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "progression/ItemPictures.h"

namespace engine {
class Image;
class SkeletalAnimation;
}  // namespace engine

class PlayerModelInfo : public engine::Component {
public:
    // Pivots of the weapon picture for pictures that face up: across the blade, then along it from
    // the handle. Family 15's shaft sits off the middle of its picture.
    static constexpr engine::Vec2 WEAPON_PIVOT{0.5f, 0.0f};
    static constexpr engine::Vec2 WEAPON_PIVOT_15{0.84f, 0.0f};

    engine::Ref<engine::Image> _imgWeapon;
    engine::Ref<engine::SkeletalAnimation> _animFish;   // the skin's parts hang under it
    std::vector<ItemPictures::FishSkeleton> _listAnim;  // by fish index
    std::vector<engine::Vec2> _listPosWeapon;           // by fish index
    engine::Ref<engine::GameObject> _layout;            // the heads; kept where the weapon picture is
    int _weaponLevel = 0;
    std::array<int, 3> _headLimit = {3, 5, 10};  // heads shown per weapon level

    PlayerModelInfo() = default;
    PlayerModelInfo(const PlayerModelInfo&) = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

    // The selected skin, then the weapon at level 0.
    void SetInfoModel();
    void SetInfoWeapon(int weapon);
    void ClearHead();
    // Only the last _headLimit[_weaponLevel] heads show.
    void SortHeadPosition();

    // A family's pivot on a picture that faces up, and the same point on our right-facing art.
    static engine::Vec2 WeaponPivot(int family);
    static engine::Vec2 PicturePivot(int family);

private:
    void BuildSkeleton(const ItemPictures::FishSkeleton& skin);
};

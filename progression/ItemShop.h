#pragma once
// One card of the shop: an item's picture, name and level, and its state's look (locked, claimable
// for an ad, owned, or on a one-match trial). Tapping it claims, selects or tries the item.
#include "core/Config.h"
#include "engine/core/engine.h"
#include "progression/ShopData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ShopView;

class ItemShop : public engine::Component {
public:
    // Picture scales for our art's own sizes (fish 200 px, blades 140 px, trail thumbnails 160 px).
    static constexpr float PICTURE_SCALE_TRAIL = 1.1f;
    static constexpr float PICTURE_SCALE_WEAPON = 1.6f;
    static constexpr float PICTURE_SCALE_FISH = 0.9f;

    Config::ITEM_SHOP_TYPE _itemType = Config::ITEM_SHOP_TYPE::FISH;
    Config::ITEM_SHOP_STATE _itemState = Config::ITEM_SHOP_STATE::LOCKED;
    int _itemIndex = 0;
    engine::Ref<engine::GameObject> _lockedMask;
    engine::Ref<engine::GameObject> _icSelected;
    engine::Ref<engine::GameObject> _icAds;  // the ad icon and the action label beside it
    engine::Ref<engine::Text> _lbName;
    engine::Ref<engine::Text> _lbInfo;
    engine::Ref<engine::Text> _lbUnlock;
    int _levelRequire = 0;
    bool _isLock = false;
    engine::Ref<engine::Image> _imgItem;
    engine::Ref<engine::GameObject> _lbTry;
    engine::Ref<engine::Text> _lbRequire;
    int _challengeRequire = 0;  // 0: none; else the reward of challenge _challengeRequire - 1
    engine::Ref<ShopView> _shopView;

    ItemShop() = default;
    ItemShop(const ItemShop&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    void SetInfo(const ItemShopData& data, int challengeRequire);
    void ShowSelectedItem(bool isSelected);
    void SetState(Config::ITEM_SHOP_STATE state);
    void CheckItemState();
    void OnClickItem();
    void SelectItem();

    bool IsSelected() const;
    // This card's digit in its kind's ownership string (0 when the position is missing).
    int OwnershipDigit() const;
    // The challenge this card is the reward of is completed.
    bool IsChallengeDone() const;
};

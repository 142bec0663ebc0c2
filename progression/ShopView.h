#pragma once
// The shop: one scrolling row of cards per kind (fish, weapons, trails) behind three tabs. The
// catalogue and the cards are built once when the game scene starts; opening the shop only works
// out the states of the section shown, from the profile as it stands.
#include <array>
#include <string>
#include <vector>

#include "progression/ShopData.h"
#include "shell/Popup.h"

namespace engine {
class ScrollList;
}
class ItemShop;

class ShopView : public Popup {
public:
    static constexpr int GGPS_REWARD_FISH = 18;

    std::string _shopConfigFile;  // the catalogue text
    ShopConfig _shopConfig;
    engine::Ref<engine::GameObject> _prefItemShop;  // one card
    std::array<engine::Ref<engine::ScrollList>, SHOP_SECTION_COUNT> _scrollViews;
    std::array<engine::Ref<engine::GameObject>, SHOP_SECTION_COUNT> _listMaskButton;  // over the other tabs
    std::array<engine::Ref<engine::GameObject>, SHOP_SECTION_COUNT>
        _listTabButton;  // wired to OnClickSection
    engine::Ref<engine::GameObject> _btnPrev;
    engine::Ref<engine::GameObject> _btnNext;
    int _selectedSection = 0;
    std::vector<std::vector<engine::Ref<ItemShop>>> _listItemShop;  // by section, in table order
    std::vector<int> _listReward;                                   // challenge rewards, in challenge order

    ShopView();
    ShopView(const ShopView&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Builds the catalogue and the cards once; then drops a trial left selected at the last close.
    void LoadShopData();
    void OnFadeIn() override;
    void OnClickSection(int index);
    void UpdateShopStatus();
    void OnClickArrow(bool isNext);
    void CheckDirectionArrow() {}
    void OnChooseItem(ItemShop* itemShop, int type);
    // The card of section `type` with item index `index`; the section's first card when none has it.
    ItemShop* GetCurrentItem(int type, int index) const;
    const ItemShopData* GetNextItemUnlock() const;
    const ItemShopData* GetGGPSReward() const;
    void OnClickHide() override;

    // A selected item that is not owned is on a trial: it is taken back (the first item of its kind
    // is selected) and MODEL_CHANGE goes out. Run by the results after a match and by the shop at
    // start-up. True when anything was taken back.
    static bool TakeBackTrials(const char* where);

    // The profile's side of one kind of item.
    static std::string OwnershipOf(int kind);
    static int SelectedOf(int kind);
    static void Select(int kind, int index);
    static void Own(int kind, int index);
};

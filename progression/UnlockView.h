#pragma once
// Announces a new item or map: after a level-up with a claim button (one rewarded ad owns and
// selects the item), and in show-only form with a Confirm button for the leaderboard, challenge and
// wheel rewards. A claimable item can also be put off with the close button: it stays claimable in
// the shop, so an offline player or an empty ad network never traps the player here.
#include <array>
#include <optional>
#include <string>

#include "progression/ShopData.h"
#include "shell/Popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UnlockView : public Popup {
public:
    static constexpr float PICTURE_SCALE = 0.6f;
    static constexpr float PICTURE_SCALE_TRAIL = 1.0f;

    engine::Ref<engine::Image> _imgItem;
    engine::Ref<engine::Text> _lbDecription;
    engine::Ref<engine::Text> _lbTitle;
    std::optional<ItemShopData> _itemData;  // none: a map
    engine::Ref<engine::GameObject> _btnConfirm;
    engine::Ref<engine::GameObject> _btnClaim;
    bool _isShowOnly = false;
    std::array<std::string, 4> _mapName = {"Green Bay", "Atlantis", "Deep Sea", "Ancient Throne"};

    UnlockView() = default;
    UnlockView(const UnlockView&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    // data none: a map. Called before the dialog opens.
    void SetInfoUnlock(const ItemShopData* data, bool isShowOnly);
    void OnClickClaim();
    void OnClickConfirm();
    void OnClickHide() override;
};

/*
 * Announces an unlock in one of three forms: an item to claim through a rewarded ad, an item that
 * is only shown, or, when no item is given, a new map. SetInfoUnlock chooses the form and keeps it
 * in _itemData and _isShowOnly. The button handlers branch on those two fields, so it must run
 * before the dialog takes taps. Both buttons close through OnClickHide, which passes the news to
 * the results screen if that is showing.
 */
#include "progression/UnlockView.h"

#include <algorithm>

#include "core/Config.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "progression/EndGameView.h"
#include "progression/ItemPictures.h"
#include "progression/LevelRule.h"
#include "progression/ShopView.h"
#include "services/AdsManager.h"
#include "shell/UIManager.h"

using Kind = Config::ITEM_SHOP_TYPE;

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void Wire(const engine::Ref<engine::GameObject>& obj, std::function<void()> fn) {
    engine::GameObject* o = obj.Get();
    if (!o) return;
    if (auto* b = o->GetComponent<engine::Button>()) {
        b->RemoveAllListeners();
        b->AddListener(std::move(fn));
    }
}

}  // namespace

void UnlockView::Awake() {
    Popup::Awake();
    Wire(_btnClaim, [this] { OnClickClaim(); });
    Wire(_btnConfirm, [this] { OnClickConfirm(); });
}

void UnlockView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_imgItem);
    map.Remap(_lbDecription);
    map.Remap(_lbTitle);
    map.Remap(_btnConfirm);
    map.Remap(_btnClaim);
}

void UnlockView::SetInfoUnlock(const ItemShopData* data, bool isShowOnly) {
    // Kept as a copy, so the dialog does not depend on the catalogue record staying where it is.
    _itemData = data ? std::optional<ItemShopData>(*data) : std::nullopt;
    _isShowOnly = isShowOnly;
    // Only an item that is not show-only offers Claim. A map, or a show-only item, gets Confirm
    // alone.
    const bool claimable = data && !isShowOnly;
    Show(_btnConfirm, !claimable);
    Show(_btnClaim, claimable);
    // Putting a claim off is always possible; a Confirm is the one way out of the other forms.
    if (engine::Button* close = _btnClose.Get()) close->GetGameObject()->SetActive(claimable);

    engine::Image* img = _imgItem.Get();
    engine::Text* title = _lbTitle.Get();
    engine::Text* info = _lbDecription.Get();
    // Set on each call because the trail case below changes it, and the next item shown would
    // inherit that scale.
    if (img) img->GetTransform().SetLocalScale({PICTURE_SCALE, PICTURE_SCALE, 1});
    auto turn = [img](float degrees) {
        if (img) img->GetTransform().SetLocalRotation(degrees);
    };

    if (data) {
        std::string heading;
        switch (data->itemType) {
            case Kind::FISH:
                heading = "Unlock new fish!!";
                turn(-90.0f + ItemPictures::ART_TURN);
                break;
            case Kind::WEAPON:
                heading = isShowOnly ? "Unlock legendary weapon!!" : "Unlock new weapon!!";
                // A show-only weapon is turned 45 degrees less than one to claim, before the
                // shared ART_TURN is added to both.
                turn((isShowOnly ? -45.0f : -90.0f) + ItemPictures::ART_TURN);
                break;
            default:
                heading = "Unlock new trail!!";
                turn(0);
                if (img) img->GetTransform().SetLocalScale({PICTURE_SCALE_TRAIL, PICTURE_SCALE_TRAIL, 1});
                break;
        }
        if (title) title->SetText(heading);
        if (img) {
            img->SetSprite(ItemPictures::PictureOf(*data));
            // Comes after the sprite, since the native size is taken from the picture just set.
            img->SetNativeSize();
        }
        if (info) info->SetText(data->itemInfo);
        return;
    }
    // Without an item the news is the highest unlocked map, read from the profile and not passed
    // in.
    const int map = UserData::_mapUnlocked();
    if (title) title->SetText("Unlock new map!!");
    if (img) {
        img->SetSprite(ItemPictures::MapPicture(map));
        img->SetNativeSize();
    }
    if (map < 0 || map >= static_cast<int>(_mapName.size()))
        GameLog::Warning("UnlockView crash. no name for map " + std::to_string(map));
    // Clamping keeps the lookup inside the array after the warning: if there were four names, map
    // 6 would show the last and map -1 the first.
    if (info)
        info->SetText(
            _mapName[static_cast<size_t>(std::clamp(map, 0, static_cast<int>(_mapName.size()) - 1))]);
    turn(0);
}

void UnlockView::OnClickClaim() {
    // At rest only: the grant closes the dialog, which an opening one would refuse.
    if (!_itemData || !_isAllowClick) return;
    ProgressionEvents::Attribution("af_rewarded_ad_eligible", "OnClickButton", "BtnClaimNewUnlockedItem");
    ProgressionEvents::LogEvent("Game_level_" + std::to_string(UserData::_userLevel()) + "_claim");
    // The ad finishes later, when this view may be gone. The reference is tested in the callback,
    // and the grant stands outside that test, so the item is given either way.
    engine::Ref<UnlockView> self(this);
    // Copied by value because another SetInfoUnlock could replace _itemData while the ad plays.
    const ItemShopData item = *_itemData;
    AdsManager::Instance()->ShowAdsRewarded(
        [self, item] {
            if (UnlockView* view = self.Get()) view->OnClickHide();
            ShopView::Own(item.itemType, item.itemIndex);
            ShopView::Select(item.itemType, item.itemIndex);
            // Sent after both ownership and selection are stored, so listeners read the new item.
            EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::MODEL_CHANGE);
        },
        nullptr);
}

void UnlockView::OnClickConfirm() {
    if (!_isAllowClick) return;
    // Only the map form changes the selection: confirming a new map makes it the one played next.
    // An item, or a show-only call, leaves it alone.
    if (!_itemData && !_isShowOnly) UserData::_selectedMap(UserData::_mapUnlocked());
    OnClickHide();
}

void UnlockView::OnClickHide() {
    if (!_isAllowClick) return;
    Popup::OnClickHide();
    // A show-only dialog closes without a word to the results screen, even when that screen is
    // open.
    if (_isShowOnly) return;
    UIManager* ui = UIManager::Find();
    EndGameView* results = ui ? ui->_endGameView.Get() : nullptr;
    // OnUnlockClosed is meant for results on screen; when they are absent or hidden, closing ends
    // here.
    if (!results || !results->GetGameObject()->ActiveInHierarchy()) return;
    results->OnUnlockClosed();
}

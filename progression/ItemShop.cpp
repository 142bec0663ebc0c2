/*
 * Fills one shop card from a record, works out its state and turns a click into the action for
 * that state. SetInfo stores the record and ends in ShowSelectedItem(false), which derives the
 * state from the player's level, the ownership digit and the challenge; CheckItemState then draws
 * it. An unlocked card is selected at once, while a card on standby or a locked weapon first shows
 * a rewarded ad and goes on in its callback. Selecting tells the shop, passes on the choice and
 * then emits MODEL_CHANGE.
 */
#include "progression/ItemShop.h"

#include "core/EventManager.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "progression/ItemPictures.h"
#include "progression/LevelRule.h"
#include "progression/ShopView.h"
#include "services/AdsManager.h"
#include "shell/SFXManager.h"
#include "shell/UIManager.h"

using State = Config::ITEM_SHOP_STATE;
using Kind = Config::ITEM_SHOP_TYPE;

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void ShowGraphic(const engine::Ref<engine::Text>& t, bool on) {
    if (engine::Text* text = t.Get()) text->GetGameObject()->SetActive(on);
}

}  // namespace

void ItemShop::Awake() {
    if (auto* b = GetGameObject()->GetComponent<engine::Button>()) {
        // Clearing first keeps a click from running the handler twice if a listener is already
        // there.
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickItem(); });
    }
}

void ItemShop::OnCloned(const engine::CloneMap& map) {
    map.Remap(_lockedMask);
    map.Remap(_icSelected);
    map.Remap(_icAds);
    map.Remap(_lbName);
    map.Remap(_lbInfo);
    map.Remap(_lbUnlock);
    map.Remap(_imgItem);
    map.Remap(_lbTry);
    map.Remap(_lbRequire);
    map.Remap(_shopView);
}

// The fields have to be stored before the last call, because ShowSelectedItem reads the type,
// index, level, lock flag and challenge number to find the state.
void ItemShop::SetInfo(const ItemShopData& data, int challengeRequire) {
    _itemIndex = data.itemIndex;
    _levelRequire = data.levelRequire;
    _isLock = data.isLock;
    _itemType = static_cast<Config::ITEM_SHOP_TYPE>(data.itemType);
    if (engine::Text* t = _lbName.Get()) t->SetText(data.itemName);
    if (engine::Text* t = _lbInfo.Get()) t->SetText(data.itemInfo);
    if (engine::Text* t = _lbRequire.Get()) t->SetText("Lv." + std::to_string(data.levelRequire));
    _challengeRequire = challengeRequire;
    if (engine::Image* img = _imgItem.Get()) {
        engine::Transform& t = img->GetTransform();
        img->SetSprite(ItemPictures::PictureOf(data));
        switch (_itemType) {
            case Kind::TRAIL:
                t.SetLocalScale({PICTURE_SCALE_TRAIL, PICTURE_SCALE_TRAIL, 1});
                t.SetLocalRotation(0);
                break;
            case Kind::WEAPON:
                t.SetLocalScale({PICTURE_SCALE_WEAPON, PICTURE_SCALE_WEAPON, 1});
                break;
            default:
                t.SetLocalScale({PICTURE_SCALE_FISH, PICTURE_SCALE_FISH, 1});
                // The dialog's -90 and the art's own 90 cancel out, so the fish is drawn at 0
                // degrees.
                t.SetLocalRotation(-90.0f + ItemPictures::ART_TURN);
                break;
        }
        // Comes after SetSprite, since the native size is that of the current picture.
        img->SetNativeSize();
    }
    ShowSelectedItem(false);
}

bool ItemShop::IsSelected() const {
    const engine::GameObject* mark = _icSelected.Get();
    return mark && mark->ActiveSelf();
}

// The digit stored for this item in the ownership record of its type; ShowSelectedItem takes 1 as
// owned.
int ItemShop::OwnershipDigit() const {
    return UserData::UnlockStateAt(ShopView::OwnershipOf(_itemType), _itemIndex);
}

// Challenge numbers count from 1 while the stored data counts from 0, so a requirement of 3 reads
// entry 2. With 0 there is no challenge, and the card never counts as done.
bool ItemShop::IsChallengeDone() const {
    return _challengeRequire > 0 &&
           UserData::Instance()->GetChallengeData(_challengeRequire - 1) >= Config::MAX_CHALLENGE_STAGE;
}

// Selecting only shows the mark and plays the button sound, leaving the state as it is. The state
// is worked out again only when the mark is taken away.
void ItemShop::ShowSelectedItem(bool isSelected) {
    Show(_icSelected, isSelected);
    if (isSelected) {
        SFXManager::Instance()->PlaySFX(Config::SOUND::BUTTON, 1.0f);
        return;
    }
    if (UserData::_userLevel() < _levelRequire) {
        _itemState = State::LOCKED;
        CheckItemState();
    }
    // For a record with the lock flag, ownership and challenge decide and replace the result of
    // the level test above. An owned item is UNLOCKED even below its level; one not owned waits in
    // STANDBY once its challenge is done.
    if (!_isLock) return;
    if (OwnershipDigit() == 1)
        _itemState = State::UNLOCKED;
    else
        _itemState = IsChallengeDone() ? State::STANDBY : State::LOCKED;
    CheckItemState();
}

void ItemShop::SetState(Config::ITEM_SHOP_STATE state) {
    _itemState = state;
    CheckItemState();
}

// Draws the card from _itemState and _itemType alone. The try label is hidden first, so only a
// weapon in TRYING shows it. A new state has to set the mask, the ad icon and the description
// itself, or they keep what the previous state left.
void ItemShop::CheckItemState() {
    Show(_lbTry, false);
    const bool weapon = _itemType == Kind::WEAPON;
    // The description reads dark on the card and light on the lock.
    if (engine::Text* t = _lbInfo.Get())
        t->SetColor(_itemState == State::LOCKED ? engine::Color{1, 1, 1, 1}
                                                : engine::Color{0.10f, 0.11f, 0.23f, 1});
    switch (_itemState) {
        case State::STANDBY:
            Show(_lockedMask, false);
            Show(_icAds, true);
            ShowGraphic(_lbInfo, false);
            if (engine::Text* t = _lbUnlock.Get()) t->SetText("Unlock");
            break;
        case State::UNLOCKED:
            Show(_lockedMask, false);
            Show(_icAds, false);
            ShowGraphic(_lbInfo, true);
            break;
        case State::LOCKED:
            Show(_lockedMask, true);
            // A locked weapon can be tried for an ad, so it shows the ad icon in place of its
            // description. Other locked items keep the description and offer no ad.
            Show(_icAds, weapon);
            ShowGraphic(_lbInfo, !weapon);
            if (weapon)
                if (engine::Text* t = _lbUnlock.Get()) t->SetText("Try 1 time?");
            break;
        case State::TRYING:
            Show(_lockedMask, false);
            Show(_icAds, false);
            ShowGraphic(_lbInfo, true);
            if (weapon) Show(_lbTry, true);
            break;
    }
}

void ItemShop::OnClickItem() {
    // The ad callbacks run later, when the card may be gone, so they hold this reference and ask
    // it for the card again instead of keeping a raw pointer.
    engine::Ref<ItemShop> self(this);
    switch (_itemState) {
        case State::STANDBY:
            ProgressionEvents::Attribution("af_rewarded_ad_eligible", "UnlockItemInShop",
                                           Config::ItemShopTypeName(_itemType));
            ProgressionEvents::LogEvent("Shop_get_" + std::to_string(static_cast<int>(_itemType)) + "_" +
                                        std::to_string(_itemIndex));
            AdsManager::Instance()->ShowAdsRewarded(
                [self] {
                    ItemShop* card = self.Get();
                    if (!card) return;
                    // Ownership is recorded before the card is redrawn and selected, so a later
                    // ShowSelectedItem(false) finds the digit and keeps the card unlocked.
                    ShopView::Own(card->_itemType, card->_itemIndex);
                    card->SetState(State::UNLOCKED);
                    card->SelectItem();
                },
                nullptr);
            break;
        case State::UNLOCKED:
            SelectItem();
            break;
        case State::LOCKED:
            if (_itemType == Kind::WEAPON) {
                ProgressionEvents::Attribution("af_rewarded_ad_eligible", "TryItemSword",
                                               std::to_string(_itemIndex));
                ProgressionEvents::LogEvent("Shop_try_" + std::to_string(_itemIndex));
                AdsManager::Instance()->ShowAdsRewarded(
                    [self] {
                        ItemShop* card = self.Get();
                        if (!card) return;
                        // Own is not called here: the try is a state of this card and adds nothing
                        // to the ownership record. Afterwards the shop closes and the main view
                        // comes back.
                        card->SetState(State::TRYING);
                        card->SelectItem();
                        if (ShopView* shop = card->_shopView.Get()) shop->OnClickHide();
                        if (UIManager* ui = UIManager::Find()) ui->ShowMainView(true);
                    },
                    nullptr);
                break;
            }
            if (UIManager* ui = UIManager::Find()) {
                // Weapons have left this case above, so the last toast is for trails. Without the
                // lock flag it is the level that holds the item back.
                if (!_isLock)
                    ui->ShowToast("Play more to unlock!");
                else if (_itemType == Kind::FISH)
                    ui->ShowToast("Unlock by leaderboard");
                else
                    ui->ShowToast("Unlock in lucky wheel");
            }
            break;
        // The card was already selected when the try began, so a click has nothing to do.
        case State::TRYING:
            break;
    }
}

void ItemShop::SelectItem() {
    // A second click on the selected card stops here, without a new choice or event.
    if (IsSelected()) return;
    if (ShopView* shop = _shopView.Get()) shop->OnChooseItem(this, _itemType);
    ShopView::Select(_itemType, _itemIndex);
    // Sent last, so listeners run after the shop and the stored choice have been told of the new
    // item.
    EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::MODEL_CHANGE);
}

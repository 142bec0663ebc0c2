/*
 * Builds one card per catalogue item, works out each card's state from the profile, and ends
 * trials of items the player does not own. LoadShopData has to come first: it parses the catalogue
 * and fills _listItemShop, and until then there are no cards to update. From then on OnFadeIn goes
 * through OnClickSection to UpdateShopStatus, which reads level, selection and ownership afresh
 * for the section shown. The static functions tie a kind to its profile fields and need no
 * ShopView, so other dialogs can grant and select items through them.
 */
#include "progression/ShopView.h"

#include <algorithm>

#include "core/Config.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "progression/ItemShop.h"

using Kind = Config::ITEM_SHOP_TYPE;
using State = Config::ITEM_SHOP_STATE;

namespace {

// An empty reference or an object without a Button is passed over. Old listeners are cleared
// first, so wiring twice does not make one tap act twice.
void Wire(const engine::Ref<engine::GameObject>& obj, std::function<void()> fn) {
    engine::GameObject* o = obj.Get();
    if (!o) return;
    if (auto* b = o->GetComponent<engine::Button>()) {
        b->RemoveAllListeners();
        b->AddListener(std::move(fn));
    }
}

}  // namespace

// The order of the copied rewards matters: LoadShopData derives a card's challenge number from the
// place in this list.
ShopView::ShopView() : _listReward(Config::CHALLENGE_REWARD.begin(), Config::CHALLENGE_REWARD.end()) {}

void ShopView::Awake() {
    Popup::Awake();
    for (int i = 0; i < SHOP_SECTION_COUNT; ++i)
        Wire(_listTabButton[static_cast<size_t>(i)], [this, i] {
            PlayButtonSound();
            OnClickSection(i);
        });
    Wire(_btnPrev, [this] { OnClickArrow(false); });
    Wire(_btnNext, [this] { OnClickArrow(true); });
}

void ShopView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_prefItemShop);
    for (auto& r : _scrollViews) map.Remap(r);
    for (auto& r : _listMaskButton) map.Remap(r);
    for (auto& r : _listTabButton) map.Remap(r);
    map.Remap(_btnPrev);
    map.Remap(_btnNext);
}

// ---- the profile's side ----

std::string ShopView::OwnershipOf(int kind) {
    // Any kind other than FISH and WEAPON is answered as a trail, here and in the three functions
    // below, so a wrong kind shows up as trail data and not as an error.
    switch (kind) {
        case Kind::FISH:
            return UserData::_fishUnlockStatus();
        case Kind::WEAPON:
            return UserData::_weaponUnlockStatus();
        default:
            return UserData::_trailUnlockStatus();
    }
}

int ShopView::SelectedOf(int kind) {
    switch (kind) {
        case Kind::FISH:
            return UserData::_selectedFish();
        case Kind::WEAPON:
            return UserData::_selectedWeapon();
        default:
            return UserData::_selectedTrail();
    }
}

// Ownership is not checked, which is what lets an item be selected on trial. No event goes out
// either; the caller sends MODEL_CHANGE once it has finished its changes.
void ShopView::Select(int kind, int index) {
    switch (kind) {
        case Kind::FISH:
            UserData::_selectedFish(index);
            break;
        case Kind::WEAPON:
            UserData::_selectedWeapon(index);
            break;
        default:
            UserData::_selectedTrail(index);
            break;
    }
}

// Marks the item as owned and nothing more. A caller that also wants it worn calls Select as well.
void ShopView::Own(int kind, int index) {
    UserData* profile = UserData::Instance();
    switch (kind) {
        case Kind::FISH:
            profile->SetFishUnlockStatus(index, 1);
            break;
        case Kind::WEAPON:
            profile->SetWeaponUnlockStatus(index, 1);
            break;
        default:
            profile->SetTrailUnlockStatus(index, 1);
            break;
    }
}

// With fish 4 selected but not owned, weapon 2 owned and trail 0 selected, only the fish goes back
// to 0 and the result is true.
bool ShopView::TakeBackTrials(const char* where) {
    bool changed = false;
    for (int kind = 0; kind < SHOP_SECTION_COUNT; ++kind) {
        const int selected = SelectedOf(kind);
        // The first item of each kind is everybody's; any other must be owned to stay selected.
        if (selected == 0 || UserData::UnlockStateAt(OwnershipOf(kind), selected) == State::UNLOCKED)
            continue;
        engine::Log::Info(std::string("===> Trial of ") + Config::ItemShopTypeName(static_cast<Kind>(kind)) +
                          " " + std::to_string(selected) + " ended at " + where);
        Select(kind, 0);
        changed = true;
    }
    // Sent once after the loop, so listeners find all the kinds settled and are not called for
    // each one.
    if (changed) EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::MODEL_CHANGE);
    return changed;
}

// ---- building ----

void ShopView::LoadShopData() {
    Reset();
    // A second build would put another full set of cards into the rows.
    if (!_listItemShop.empty()) {
        engine::Log::Warning("ShopView: the catalogue is built already, LoadShopData skipped");
        return;
    }
    // Text already present in the field is used as it is; the resource is read only when the field
    // is empty.
    if (_shopConfigFile.empty()) _shopConfigFile = engine::Resources::Current().ReadText(SHOP_CONFIG_PATH);
    // Parsing returns exactly SHOP_SECTION_COUNT sections even for empty text, so the loop below
    // may index them unchecked.
    _shopConfig = ParseShopConfig(_shopConfigFile, std::string(SHOP_CONFIG_PATH) + ".json");
    UserData::Instance()->CheckConvertData();

    engine::GameObject* tpl = _prefItemShop.Get();
    for (int s = 0; s < SHOP_SECTION_COUNT; ++s) {
        std::vector<engine::Ref<ItemShop>> cards;
        engine::ScrollList* list = _scrollViews[static_cast<size_t>(s)].Get();
        engine::RectTransform* content = list ? list->Content() : nullptr;
        const auto& items = _shopConfig.listShopConfig[static_cast<size_t>(s)].listItem;
        if (!tpl || !content) {
            GameLog::Warning("ShopView crash. no card template or list for section " + std::to_string(s));
            // The empty row keeps the outer index equal to the section number for the sections
            // that follow.
            _listItemShop.push_back(std::move(cards));
            continue;
        }
        for (const ItemShopData& record : items) {
            engine::GameObject* obj = engine::Instantiate(*tpl, content->GetGameObject());
            obj->SetActive(true);
            auto* card = obj->GetComponent<ItemShop>();
            if (!card) {
                // A copy without an ItemShop would be a dead entry in the row. Dropping it can
                // leave the row shorter than the table, so cards are looked up by _itemIndex and
                // not by position.
                engine::Destroy(obj);
                continue;
            }
            card->_shopView = this;
            // Zero means that no challenge leads to the item, and UpdateShopStatus tests for that.
            // Otherwise it is the challenge's number counted from 1: the weapon in second place in
            // _listReward gets 2.
            int requirement = 0;
            if (s == Kind::WEAPON) {
                auto it = std::find(_listReward.begin(), _listReward.end(), record.itemIndex);
                if (it != _listReward.end()) requirement = 1 + static_cast<int>(it - _listReward.begin());
            }
            card->SetInfo(record, requirement);
            // Gives the card unit scale and no offset within the row, whatever the template
            // carries.
            obj->GetTransform().SetLocalScale({1, 1, 1});
            obj->GetTransform().SetLocalPosition({0, 0, 0});
            cards.emplace_back(card);
        }
        _listItemShop.push_back(std::move(cards));
    }
    // A trial left selected when the game was closed ends here.
    TakeBackTrials("start-up");
}

// ---- showing ----

void ShopView::OnFadeIn() {
    Popup::OnFadeIn();
    // The section last shown comes up again; on the first opening that is 0.
    OnClickSection(_selectedSection);
}

void ShopView::OnClickSection(int index) {
    if (index < 0 || index >= SHOP_SECTION_COUNT) {
        GameLog::Warning("OnClickSection crash. no section " + std::to_string(index));
        return;
    }
    // Stored before the refresh, because UpdateShopStatus and the arrows take the section from
    // this field.
    _selectedSection = index;
    for (int i = 0; i < SHOP_SECTION_COUNT; ++i) {
        if (engine::ScrollList* list = _scrollViews[static_cast<size_t>(i)].Get())
            list->GetGameObject()->SetActive(i == index);
        if (engine::GameObject* mask = _listMaskButton[static_cast<size_t>(i)].Get())
            mask->SetActive(i != index);
    }
    UpdateShopStatus();
    // The row opens on the selected item.
    if (engine::ScrollList* list = _scrollViews[static_cast<size_t>(index)].Get())
        list->ScrollTo(SelectedOf(index));
}

void ShopView::UpdateShopStatus() {
    // Before LoadShopData has run the list is empty, so this returns without touching anything.
    if (_selectedSection >= static_cast<int>(_listItemShop.size())) return;
    const int level = UserData::_userLevel();
    const int selected = SelectedOf(_selectedSection);
    const std::string owned = OwnershipOf(_selectedSection);
    for (const engine::Ref<ItemShop>& ref : _listItemShop[static_cast<size_t>(_selectedSection)]) {
        ItemShop* card = ref.Get();
        if (!card) continue;
        const bool isSelected = card->_itemIndex == selected;
        const int digit = UserData::UnlockStateAt(owned, card->_itemIndex);
        card->ShowSelectedItem(isSelected);
        State state;
        // For a reserved item the player's level plays no part. Ownership comes first; without a
        // challenge the card stays LOCKED even when selected; a finished challenge makes it
        // STANDBY; an unfinished one shows TRYING on the selected card only.
        if (card->_isLock) {
            if (digit == State::UNLOCKED)
                state = State::UNLOCKED;
            else if (card->_challengeRequire == 0)
                state = State::LOCKED;
            else if (card->IsChallengeDone())
                state = State::STANDBY;
            else
                state = isSelected ? State::TRYING : State::LOCKED;
        } else if (level >= card->_levelRequire) {
            // At level 7 a card that requires 5 lands here and is UNLOCKED when owned, STANDBY
            // when not. One that requires 9 takes the branch below, where TRYING marks a selected
            // item whose level has not been reached.
            state = digit == State::UNLOCKED ? State::UNLOCKED : State::STANDBY;
        } else {
            state = isSelected ? State::TRYING : State::LOCKED;
        }
        card->SetState(state);
    }
}

void ShopView::OnClickArrow(bool isNext) {
    PlayButtonSound();
    if (_selectedSection < 0 || _selectedSection >= SHOP_SECTION_COUNT) return;
    // The arrows glide to an end of the row, 1 for next and 0 for previous, and not by one card or
    // page.
    if (engine::ScrollList* list = _scrollViews[static_cast<size_t>(_selectedSection)].Get())
        list->GlideToNormalized({isNext ? 1.0f : 0.0f, 0});
}

// Moves the highlight only; the profile's selection is left alone. A null itemShop matches no card
// and so clears the highlight from the whole section.
void ShopView::OnChooseItem(ItemShop* itemShop, int type) {
    if (type < 0 || type >= static_cast<int>(_listItemShop.size())) return;
    for (const engine::Ref<ItemShop>& ref : _listItemShop[static_cast<size_t>(type)])
        if (ItemShop* card = ref.Get()) card->ShowSelectedItem(card == itemShop);
}

ItemShop* ShopView::GetCurrentItem(int type, int index) const {
    if (type < 0 || type >= static_cast<int>(_listItemShop.size())) return nullptr;
    const auto& cards = _listItemShop[static_cast<size_t>(type)];
    for (const engine::Ref<ItemShop>& ref : cards)
        if (ItemShop* card = ref.Get(); card && card->_itemIndex == index) return card;
    // Callers still have to test for null: a bad type or a section without cards gives no
    // fallback.
    return cards.empty() ? nullptr : cards.front().Get();
}

const ItemShopData* ShopView::GetNextItemUnlock() const {
    // The leading :: is needed, since the member's own name hides the free function. The result
    // points into _shopConfig and lasts until that is replaced.
    return ::GetNextItemUnlock(_shopConfig, UserData::_userLevel());
}

const ItemShopData* ShopView::GetGGPSReward() const {
    // Covers a call before the catalogue has been parsed, when there is no fish section to index.
    if (_shopConfig.listShopConfig.empty()) return nullptr;
    const auto& fish = _shopConfig.listShopConfig[Kind::FISH].listItem;
    for (const ItemShopData& item : fish)
        if (item.itemIndex == GGPS_REWARD_FISH) return &item;
    return fish.empty() ? nullptr : &fish.front();
}

void ShopView::OnClickHide() {
    if (!_isAllowClick) return;
    PlayButtonSound();
    // Hiding is handed to OnFadeOut as a callback, so the dialog is not switched off here at the
    // tap.
    OnFadeOut([this] { AllowClickAndHide(); });
}

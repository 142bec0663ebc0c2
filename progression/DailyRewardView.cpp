/*
 * Runs the prize wheel dialog, from the tap on a spin button to the prize written in the profile.
 * DoSpin draws the sector and stores the cool-down before RotateTheWheel starts turning; when the
 * turn ends, that routine refreshes the spun button and pays through GetGift. Two lists of facts
 * feed the payout and must be filled first by OnFadeIn: SetLeftPanel collects the trails still to
 * win, SetRightPanel the item the next level unlocks. _isSpining locks out taps between the draw
 * and the payout, while two counting routines re-read the profile to keep the remaining times on
 * screen.
 */
#include "progression/DailyRewardView.h"

#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/device/local_time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "progression/ItemPictures.h"
#include "progression/LevelRule.h"
#include "progression/ShopView.h"
#include "services/AdsManager.h"
#include "shell/Popups/Toast.h"
#include "shell/SFXManager.h"
#include "shell/UIManager.h"

using Kind = Config::ITEM_SHOP_TYPE;

namespace {

void Show(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    Show(obj.Get(), on);
}
void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.Get()) button->GetGameObject()->SetActive(on);
}
void Interactable(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.Get()) button->SetInteractable(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}
// Replaces the listeners instead of adding to them, so wiring the same button twice still gives
// one call per tap.
void Wire(engine::Button* b, std::function<void()> fn) {
    if (!b) return;
    b->RemoveAllListeners();
    b->AddListener(std::move(fn));
}

// Points into the shop view's own catalogue, so the result is null without a UIManager or a shop
// view and must not be kept beyond the shop's life. Callers fetch it anew and copy the items they
// need.
const ShopConfig* Catalogue() {
    UIManager* ui = UIManager::Find();
    ShopView* shop = ui ? ui->_shopView.Get() : nullptr;
    return shop ? &shop->_shopConfig : nullptr;
}

}  // namespace

// Finds the first key at or right of p and blends from the key before it. With the constructor's
// keys, p = 0.25 lies between (0.2, 0.488) and (0.3, 0.657), halfway, which gives 0.5725. Outside
// the keys the end values hold, and with no keys at all the progress itself is the result.
float SpinCurve::Evaluate(float p) const {
    if (keys.empty()) return std::clamp(p, 0.0f, 1.0f);
    if (p <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const engine::Vec2 a = keys[i - 1];
        const engine::Vec2 b = keys[i];
        // Two keys with the same x would divide by zero; the later key's value is taken instead.
        if (p <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (p - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

DailyRewardView::DailyRewardView() {
    _targetAlpha = 0.7f;
    _isAllowClick = true;
    // A fast start that slows into its stop: 1 - (1 - p)^3 at every tenth.
    for (int i = 0; i <= 10; ++i) {
        const float p = static_cast<float>(i) / 10.0f;
        // Pushed with x rising, as Evaluate's search expects; the last key is exactly (1, 1), so
        // the wheel stops on its final angle.
        _curve.keys.push_back({p, 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p)});
    }
}

// A copy is a dialog at rest: no routines, no focus subscription of its own.
DailyRewardView::DailyRewardView(const DailyRewardView& o)
    : Popup(o),
      _rotor(o._rotor),
      _listAngle(o._listAngle),
      _btnSpinAds(o._btnSpinAds),
      _btnSpinDaily(o._btnSpinDaily),
      _icAds(o._icAds),
      _listBtnText(o._listBtnText),
      _curve(o._curve),
      _item(o._item),
      _descriptionTxt(o._descriptionTxt),
      _itemName(o._itemName),
      _leftPanel(o._leftPanel),
      _rightPanel(o._rightPanel),
      _listBtnItemShop(o._listBtnItemShop),
      _textTimeFree(o._textTimeFree),
      _textTimeAds(o._textTimeAds),
      _timeDaily(o._timeDaily),
      _listGift(o._listGift),
      _list15FishHead(o._list15FishHead),
      _lbNextLevel(o._lbNextLevel),
      _imgItemUnlock(o._imgItemUnlock),
      _lbItemName(o._lbItemName),
      _lbProgression(o._lbProgression),
      _imgProgression(o._imgProgression),
      _icFish(o._icFish) {}

void DailyRewardView::Awake() {
    Popup::Awake();
    Wire(_btnSpinDaily.Get(), [this] { OnClickSpinDaily(); });
    Wire(_btnSpinAds.Get(), [this] { OnClickSpinAds(); });
    // The index is captured by value, because the handlers run long after the loop. Empty slots
    // are skipped but keep their number, so slot 0 still means forward in OnClickItem.
    for (size_t i = 0; i < _listBtnItemShop.size(); ++i)
        if (engine::GameObject* o = _listBtnItemShop[i].Get())
            Wire(o->GetComponent<engine::Button>(), [this, i] { OnClickItem(static_cast<int>(i)); });
}

void DailyRewardView::OnEnable() {
    // The subscription holds a Ref, not this, and asks it again on each call, so a focus change
    // after the view is gone does nothing.
    engine::Ref<DailyRewardView> self(this);
    _focus = engine::Device::Current().SubscribeFocus([self](bool hasFocus) {
        DailyRewardView* view = self.Get();
        if (!hasFocus || !view || !view->GetGameObject()->ActiveInHierarchy()) return;
        // The spin's own end refreshes both buttons.
        if (view->_isSpining) return;
        view->SetInfoSpinDailyTime();
        view->SetInfoSpinAdsTime();
    });
}

void DailyRewardView::OnDisable() {
    if (_focus) engine::Device::Current().UnsubscribeFocus(_focus);
    _focus = 0;
    // Deactivation stops the routines; a spin cut short has already written its cool-down.
    _countingDaily = {};
    _countingAds = {};
    // A spin cut short does not reach the end of RotateTheWheel, which normally clears this flag;
    // left set, it would block spinning and closing the next time the dialog opens.
    _isSpining = false;
}

// Points the copied references at the clone's own children instead of the template's. A new Ref
// field has to be added both here and to the copy constructor's list.
void DailyRewardView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_rotor);
    map.Remap(_btnSpinAds);
    map.Remap(_btnSpinDaily);
    map.Remap(_icAds);
    for (auto& r : _listBtnText) map.Remap(r);
    map.Remap(_item);
    map.Remap(_descriptionTxt);
    map.Remap(_itemName);
    map.Remap(_leftPanel);
    map.Remap(_rightPanel);
    for (auto& r : _listBtnItemShop) map.Remap(r);
    map.Remap(_textTimeFree);
    map.Remap(_textTimeAds);
    map.Remap(_timeDaily);
    for (auto& r : _listGift) map.Remap(r);
    for (auto& r : _list15FishHead) map.Remap(r);
    map.Remap(_lbNextLevel);
    map.Remap(_imgItemUnlock);
    map.Remap(_lbItemName);
    map.Remap(_lbProgression);
    map.Remap(_imgProgression);
    map.Remap(_icFish);
}

// The panels come first because they fill _listItemShopData and _unlockData, which a later payout
// reads. The two cool-down calls then split the ad button between them: the daily one decides
// whether it is visible, the ads one whether it can be pressed.
void DailyRewardView::OnFadeIn() {
    Popup::OnFadeIn();
    SetLeftPanel();
    SetRightPanel();
    SetInfoSpinDailyTime();
    SetInfoSpinAdsTime();
}

void DailyRewardView::OnClickHide() {
    // Closing is refused while the wheel turns, since the prize is paid by the routine that hiding
    // the dialog would stop.
    if (_isSpining || !_isAllowClick) return;
    PlayButtonSound();
    OnFadeOut([this] {
        AllowClickAndHide();
        _countingDaily = {};
        _countingAds = {};
    });
}

// ---- starting a spin ----

void DailyRewardView::OnClickSpinDaily() {
    if (_isSpining || !CheckSpinReady(UserData::_dailySpinTime())) return;
    Interactable(_btnSpinDaily, false);
    DoSpin(true);
    // Raised before it is logged, so the event carries the number of this spin: a stored 4 becomes
    // 5 and logs Daily_spin_count_5.
    UserData::_dailySpinCount(UserData::_dailySpinCount() + 1);
    ProgressionEvents::LogEvent("Daily_spin_count_" + std::to_string(UserData::_dailySpinCount()));
    PlayButtonSound();
}

void DailyRewardView::OnClickSpinAds() {
    if (_isSpining) return;
    SFXManager::Instance()->PlaySFX(Config::SOUND::BUTTON, 1.0f);
    // The flag in the profile makes this a one-time event, logged at the first tap on the ad
    // button and not when the reward arrives.
    if (UserData::_isUsedAdsSpin() == 0) {
        UserData::_isUsedAdsSpin(1);
        ProgressionEvents::LogEvent("Reward_spin_first_time_daily_" +
                                    std::to_string(UserData::_dailySpinCount()));
    }
    ProgressionEvents::LogEvent("Reward_spin_use");
    engine::Ref<DailyRewardView> self(this);
    // The spin starts from the reward callback, which may come much later. So it looks the view up
    // again through the Ref and does nothing when the dialog is gone or hidden by then.
    AdsManager::Instance()->ShowAdsRewarded(
        [self] {
            DailyRewardView* view = self.Get();
            if (!view || !view->GetGameObject()->ActiveInHierarchy()) return;
            // One spin per cool-down, however many rewards arrive.
            if (view->_isSpining || !CheckSpinReady(UserData::_adsSpinTime())) return;
            Interactable(view->_btnSpinAds, false);
            view->DoSpin(false);
        },
        nullptr);
}

// Callers check readiness before they come here; this method draws and pays without asking again.
// The result is fixed now, and the turning only shows it.
void DailyRewardView::DoSpin(bool isDaily) {
    UserData::_totalSpinCount(UserData::_totalSpinCount() + 1);
    // The clamp keeps the index inside _listAngle even if the draw returned its upper bound.
    // _listAngle must hold at least SECTOR_COUNT angles.
    _result = std::clamp(engine::Random::Range(0, SECTOR_COUNT), 0, SECTOR_COUNT - 1);
    // 1800 adds five full turns to the sector's angle, and the minus sign sets the direction.
    // Result 1 has 90 degrees, so the wheel heads for -1890 and comes to rest at -90.
    _finalAngle = -static_cast<float>(_listAngle[static_cast<size_t>(_result)] + 1800);
    engine::Log::Info("Angle: " + std::to_string(_listAngle[static_cast<size_t>(_result)]) +
                      " Result: " + std::to_string(_result));
    // The cool-down starts with the spin: nothing after this can start a second one.
    _isSpining = true;
    SetSpinTime(isDaily);
    StartCoroutine(RotateTheWheel(isDaily));
    PlayButtonSound();
}

// Turns the rotor from where the last spin stopped. Elapsed time is unscaled, so the game's time
// scale does not stretch the spin, and the loop tests p after drawing, so the frame with p = 1 is
// drawn and the wheel stands exactly on _finalAngle.
engine::Routine DailyRewardView::RotateTheWheel(bool isDaily) {
    _isSpining = true;
    float elapsed = 0;
    float p = 0;
    do {
        co_await engine::NextFrame{};
        elapsed += engine::Time::UnscaledDeltaTime();
        p = std::clamp(elapsed / SPIN_DURATION, 0.0f, 1.0f);
        if (engine::GameObject* rotor = _rotor.Get())
            rotor->GetTransform().SetLocalRotation(
                _startAngle + (_finalAngle - _startAngle) * std::clamp(_curve.Evaluate(p), 0.0f, 1.0f));
    } while (p < 1.0f);
    // Drops the full turns so that the next spin starts from the same visible position: -1890
    // becomes -90. Otherwise the start would lie near the next target and the wheel would hardly
    // move.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    if (isDaily)
        SetInfoSpinDailyTime();
    else
        SetInfoSpinAdsTime();
    GetGift();
    // The payout may have just used up the last trail, so the sector pictures are set again from
    // _isHaveNoGift.
    SetGiftInRotor();
    // Cleared last, so the dialog takes no spin or close request until the prize has been handed
    // out.
    _isSpining = false;
}

// ---- prizes ----

void DailyRewardView::GetGift() {
    if (_result == 1 || _result == 3) {
        ReceiveFishHead(HEAD_PRIZE);
        return;
    }
    if (_isHaveNoGift)
        ReceiveFishHead(GIFT_HEAD_PRIZE);
    else
        ReceiveTrail();
}

void DailyRewardView::ReceiveTrail() {
    // The list can be empty although the flag still says there are trails; the flag is then
    // corrected and the player gets heads, so the spin does not end without a prize.
    if (_listItemShopData.empty()) {
        GameLog::Warning("ReceiveTrail crash. no wheel trail left, 15 heads instead");
        _isHaveNoGift = true;
        ReceiveFishHead(GIFT_HEAD_PRIZE);
        return;
    }
    // A copy, because SetLeftPanel below clears the list this item lives in. Taking the front
    // means trails are won in catalogue order.
    const ItemShopData trail = _listItemShopData.front();
    UserData::Instance()->SetTrailUnlockStatus(trail.itemIndex, 1);
    if (UIManager* ui = UIManager::Find()) ui->ShowUnlockView(&trail, true);
    // Must follow the unlock: the list is rebuilt from the profile, so the trail just won drops
    // out and cannot be won twice.
    SetLeftPanel();
    if (UserData::_isReceivedSpinReward() == 0) {
        UserData::_isReceivedSpinReward(1);
        ProgressionEvents::LogEvent("First_item_get_by_spin_" + std::to_string(UserData::_totalSpinCount()));
    }
}

// Adds heads to the level progress. At the last level there is nothing to progress to, so the call
// ends without a payout. A level-up is announced with the unlock dialog, a smaller gain with a
// toast such as +10 on the fish icon, or on the dialog itself when there is no icon.
void DailyRewardView::ReceiveFishHead(int totalHead) {
    if (LevelRule::IsLastLevel(UserData::_userLevel())) return;
    UIManager* ui = UIManager::Find();
    if (CheckLevelUpLogic(totalHead)) {
        if (ui) ui->ShowUnlockView(_unlockData ? &*_unlockData : nullptr, false);
    } else if (Toast* tpl = ui ? ui->_toast.Get() : nullptr) {
        engine::GameObject* parent = _icFish.Get() ? _icFish.Get() : GetGameObject();
        engine::GameObject* obj = engine::Instantiate(*tpl->GetGameObject(), parent);
        obj->SetActive(true);
        obj->GetTransform().SetLocalPosition({0, 0, 0});
        std::string gain = "+";
        gain += std::to_string(totalHead);
        obj->GetComponent<Toast>()->ShowToast(gain, UIManager::TOAST_HEIGHT, UIManager::TOAST_TIME);
    }
    // Runs after the announcement because it replaces _unlockData with the item of the following
    // level and redraws the bar from the profile that the check has updated.
    SetRightPanel();
}

bool DailyRewardView::CheckLevelUpLogic(int totalHead) {
    // The flag tells the rule whether the next level brings an item. It relies on _unlockData as
    // SetRightPanel left it for the current level.
    return LevelRule::CheckLevelUpLogic(totalHead, _unlockData.has_value());
}

// ---- left panel ----

void DailyRewardView::SetLeftPanel() {
    _listItemShopData.clear();
    // The size test guards the index: the catalogue must reach as far as the trail category before
    // it is read.
    if (const ShopConfig* config = Catalogue(); config && config->listShopConfig.size() > Kind::TRAIL) {
        const std::string owned = UserData::_trailUnlockStatus();
        const auto& trails = config->listShopConfig[Kind::TRAIL].listItem;
        for (size_t i = 0; i < trails.size(); ++i)
            if (trails[i].levelRequire == 0 && trails[i].isLock &&
                UserData::UnlockStateAt(owned, static_cast<int>(i)) == 0)
                _listItemShopData.push_back(trails[i]);
    } else {
        GameLog::Warning("SetLeftPanel crash. no shop catalogue");
    }
    CheckTrail();
    SetGiftInRotor();
}

void DailyRewardView::CheckTrail() {
    if (_listItemShopData.empty()) {
        _isHaveNoGift = true;
        Show(_leftPanel, false);
        return;
    }
    Show(_leftPanel, true);
    _currentItemShopIndex = 0;
    ShowTrail(0);
    SetNextPreButton();
}

// Expects an index inside _listItemShopData; callers check for an empty list and for the ends
// first.
void DailyRewardView::ShowTrail(int index) {
    const ItemShopData& trail = _listItemShopData[static_cast<size_t>(index)];
    if (engine::Image* img = _item.Get()) {
        img->SetSprite(ItemPictures::TrailPicture(trail.itemIndex));
        img->SetNativeSize();
    }
    SetText(_itemName, trail.itemName);
    SetText(_descriptionTxt, trail.itemInfo);
}

// The trail sectors carry two sets of pictures, of which one is shown: the gifts while a trail is
// left, the heads afterwards.
void DailyRewardView::SetGiftInRotor() {
    for (auto& g : _listGift) Show(g, !_isHaveNoGift);
    for (auto& h : _list15FishHead) Show(h, _isHaveNoGift);
}

void DailyRewardView::OnClickItem(int state) {
    const int count = static_cast<int>(_listItemShopData.size());
    if (count == 0) return;
    // State 0 steps forward, any other value back. With three trails at index 2, a step forward
    // gives 3, which is clamped to 2 again, and the shown trail stays as it is.
    _currentItemShopIndex += state == 0 ? 1 : -1;
    if (_currentItemShopIndex < 0 || _currentItemShopIndex >= count) {
        _currentItemShopIndex = std::clamp(_currentItemShopIndex, 0, count - 1);
        SetNextPreButton();
        return;
    }
    ShowTrail(_currentItemShopIndex);
    SetNextPreButton();
}

// Hides the arrow that would leave the list. At the first of three trails only the forward arrow
// shows; with a single trail neither does.
void DailyRewardView::SetNextPreButton() {
    const int count = static_cast<int>(_listItemShopData.size());
    if (!_listBtnItemShop.empty()) Show(_listBtnItemShop[0], _currentItemShopIndex < count - 1);
    if (_listBtnItemShop.size() > 1) Show(_listBtnItemShop[1], _currentItemShopIndex > 0);
}

// ---- right panel ----

void DailyRewardView::SetRightPanel() {
    const int level = UserData::_userLevel();
    if (LevelRule::IsLastLevel(level)) {
        Show(_rightPanel, false);
        return;
    }
    Show(_rightPanel, true);
    const ShopConfig* config = Catalogue();
    const ItemShopData* next = config ? GetNextItemUnlock(*config, level) : nullptr;
    // Copied, so _unlockData does not depend on the catalogue. It stays empty when no item comes
    // next, and the panel then offers a new map for level + 1.
    _unlockData = next ? std::optional<ItemShopData>(*next) : std::nullopt;
    engine::Image* img = _imgItemUnlock.Get();
    if (_unlockData) {
        SetText(_lbNextLevel, std::to_string(_unlockData->levelRequire));
        SetText(_lbItemName, _unlockData->itemName);
        if (img) {
            img->SetSprite(ItemPictures::PictureOf(*_unlockData));
            img->SetNativeSize();
            const float turn = ItemPictures::IsTurnedArt(*_unlockData) ? ItemPictures::ART_TURN : 0.0f;
            img->GetTransform().SetLocalRotation(-90.0f + turn);
            img->GetTransform().SetLocalScale({0.4f, 0.4f, 1});
        }
    } else {
        SetText(_lbNextLevel, std::to_string(level + 1));
        SetText(_lbItemName, "New Map!!");
        if (img) {
            img->SetSprite(ItemPictures::MapPicture(UserData::_mapUnlocked() + 1));
            img->SetNativeSize();
            img->GetTransform().SetLocalRotation(0);
            img->GetTransform().SetLocalScale({0.7f, 0.7f, 1});
        }
    }
    const int required = LevelRule::Required(level);
    const int collected = UserData::_userFishCollected();
    SetText(_lbProgression, std::to_string(collected) + "/" + std::to_string(required));
    if (engine::Image* bar = _imgProgression.Get())
        bar->SetFillAmount(required > 0 ? static_cast<float>(collected) / static_cast<float>(required)
                                        : 0.0f);
}

// ---- cool-downs ----

bool DailyRewardView::CheckSpinReady(const std::string& time) {
    if (time.empty()) return true;
    if (!UserData::ParseSpinTime(time)) {
        GameLog::Warning("String time crash: String is not a time value");
        return true;
    }
    return GetTimeLeft(time).count() <= 0;
}

// Negative once the moment has passed, and zero for an empty or unreadable text; callers test for
// zero or less.
std::chrono::seconds DailyRewardView::GetTimeLeft(const std::string& time) {
    std::optional<engine::LocalTime> at = UserData::ParseSpinTime(time);
    if (!at) {
        if (!time.empty()) GameLog::Warning("String time crash: String is not a time value");
        return std::chrono::seconds{0};
    }
    return *at - engine::Device::Current().Now();
}

void DailyRewardView::ClampSpinTime(bool isDaily) {
    const std::string time = isDaily ? UserData::_dailySpinTime() : UserData::_adsSpinTime();
    const std::chrono::seconds longest = isDaily ? DAILY_COOL_DOWN : ADS_COOL_DOWN;
    std::optional<engine::LocalTime> at = UserData::ParseSpinTime(time);
    const engine::LocalTime now = engine::Device::Current().Now();
    // A value exactly one full length ahead is left alone. If it is 10:00 and the ad spin is
    // stored for 18:00, 8 hours exceed the 4 allowed and the profile is set to 14:00.
    if (!at || *at - now <= longest) return;
    const std::string fixed = UserData::FormatSpinTime(now + longest);
    GameLog::Warning(std::string(isDaily ? "Daily" : "Ads") + " spin time " + time +
                     " is too far ahead, now " + fixed);
    if (isDaily)
        UserData::_dailySpinTime(fixed);
    else
        UserData::_adsSpinTime(fixed);
}

// Clamps first, so the readiness test and the countdown work on the corrected time. The old
// routine is stopped before a new one starts, which keeps a single countdown writing to the label.
void DailyRewardView::SetInfoSpinDailyTime() {
    ClampSpinTime(true);
    const bool ready = CheckSpinReady(UserData::_dailySpinTime());
    if (_countingDaily) StopCoroutine(_countingDaily);
    _countingDaily = {};
    Interactable(_btnSpinDaily, ready);
    if (ready) {
        Show(_timeDaily, false);
        ShowButton(_btnSpinAds, false);
        return;
    }
    ShowButton(_btnSpinAds, true);
    Show(_timeDaily, true);
    StartCountingDaily();
}

// The same steps for the ad spin, but the button stays in place: it is greyed out and its labels
// switch between the spin text and the waiting text. Its visibility belongs to
// SetInfoSpinDailyTime.
void DailyRewardView::SetInfoSpinAdsTime() {
    ClampSpinTime(false);
    const bool ready = CheckSpinReady(UserData::_adsSpinTime());
    if (_countingAds) StopCoroutine(_countingAds);
    _countingAds = {};
    Interactable(_btnSpinAds, ready);
    if (ready) {
        if (engine::Text* t = _textTimeAds.Get()) t->GetGameObject()->SetActive(false);
        for (auto& label : _listBtnText) SetText(label, TEXT_SPIN);
        return;
    }
    if (engine::Text* t = _textTimeAds.Get()) t->GetGameObject()->SetActive(true);
    for (auto& label : _listBtnText) SetText(label, TEXT_READY_IN);
    StartCountingAds();
}

void DailyRewardView::StartCountingDaily() {
    if (_countingDaily) StopCoroutine(_countingDaily);
    _countingDaily = StartCoroutine(CountingDailyTime());
}

void DailyRewardView::StartCountingAds() {
    if (_countingAds) StopCoroutine(_countingAds);
    _countingAds = StartCoroutine(CountingAdsTime());
}

engine::Routine DailyRewardView::CountingDailyTime() {
    for (;;) {
        // The remaining time is worked out afresh from the profile and the clock on each pass
        // instead of being counted down. A clock changed while the dialog is open is therefore
        // noticed at the next tick.
        ClampSpinTime(true);
        const std::chrono::seconds t = GetTimeLeft(UserData::_dailySpinTime());
        if (t.count() <= 0) break;
        SetTimeText(t, true);
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    // The routine is about to end, so its handle is dropped; otherwise a later refresh would try
    // to stop a finished routine.
    _countingDaily = {};
    // A spin still turning refreshes the buttons when it stops.
    if (_isSpining) co_return;
    Interactable(_btnSpinDaily, true);
    Show(_timeDaily, false);
    // The ad spin is offered only while the free one cools down.
    ShowButton(_btnSpinAds, false);
}

engine::Routine DailyRewardView::CountingAdsTime() {
    for (;;) {
        ClampSpinTime(false);
        const std::chrono::seconds t = GetTimeLeft(UserData::_adsSpinTime());
        if (t.count() <= 0) break;
        SetTimeText(t, false);
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    _countingAds = {};
    if (_isSpining) co_return;
    Interactable(_btnSpinAds, true);
    for (auto& label : _listBtnText) SetText(label, TEXT_SPIN);
    if (engine::Text* t = _textTimeAds.Get()) t->GetGameObject()->SetActive(false);
}

// Writes hours, minutes and seconds, each padded to two digits: 3725 seconds become 01:02:05.
// Hours are not wrapped into days, so a full daily wait starts at 24:00:00.
void DailyRewardView::SetTimeText(std::chrono::seconds t, bool isDaily) {
    const auto total = std::max<int64_t>(t.count(), 0);
    const int hours = static_cast<int>(total / 3600);
    const int minutes = static_cast<int>((total / 60) % 60);
    const int seconds = static_cast<int>(total % 60);
    std::string text = FormatText(hours);
    text += ":";
    text += FormatText(minutes);
    text += ":";
    text += FormatText(seconds);
    SetText(isDaily ? _textTimeFree : _textTimeAds, text);
}

// Expects a number from zero up; SetTimeText makes sure of that by raising negative times to zero.
std::string DailyRewardView::FormatText(int number) {
    if (number > 9) return std::to_string(number);
    std::string out = "0";
    out += std::to_string(number);
    return out;
}

// Stores the moment the next spin is allowed, not the moment of this one, so the readers need no
// knowledge of the length.
void DailyRewardView::SetSpinTime(bool isDaily) {
    const engine::LocalTime now = engine::Device::Current().Now();
    if (isDaily) {
        UserData::_dailySpinTime(UserData::FormatSpinTime(now + DAILY_COOL_DOWN));
        engine::Log::Info("Daily Spin Time: " + UserData::_dailySpinTime());
    } else {
        UserData::_adsSpinTime(UserData::FormatSpinTime(now + ADS_COOL_DOWN));
        engine::Log::Info("Ads Spin Time: " + UserData::_adsSpinTime());
    }
}

float DailyRewardView::RotorAngle() const {
    engine::GameObject* rotor = _rotor.Get();
    return rotor ? rotor->GetTransform().LocalRotation() : 0.0f;
}

/*
 * Shows the results of a match and turns the collected heads into level progress. ShowPlayerResult
 * fills in rank and kills, ShowPlayerProgression spawns the heads, and the ShowProgression routine
 * writes them to the profile before it flies them to the bar one by one. A level-up found there
 * waits in _unlockPending until AnnounceLevelUp opens the unlock dialog, and OnUnlockClosed then
 * goes on with the next level or the postponed exit. The exits pass through StopCount, which can
 * end the animation at any point because the profile is already up to date.
 */
#include "progression/EndGameView.h"

#include <algorithm>
#include <utility>

#include "arena/ArenaManager.h"
#include "arena/fish/FishHead.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "core/Config.h"
#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "progression/ItemPictures.h"
#include "progression/LevelRule.h"
#include "progression/PlayerModelInfo.h"
#include "progression/ShopView.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "shell/GameManager.h"
#include "shell/SFXManager.h"
#include "shell/UIManager.h"

using engine::GameObject;

namespace {

void Show(const engine::Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.Get()) o->SetActive(on);
}

// Takes the object instead of the button and looks the component up, so an object without a button
// is passed over. Old listeners are removed first, which keeps one call per tap.
void Wire(const engine::Ref<GameObject>& obj, std::function<void()> fn) {
    GameObject* o = obj.Get();
    if (!o) return;
    if (auto* b = o->GetComponent<engine::Button>()) {
        b->RemoveAllListeners();
        b->AddListener(std::move(fn));
    }
}

// The rating offer follows the remote switch; without the remote configuration it is off.
bool RatingEnabled() {
    const FirebaseManager* remote = FirebaseManager::Find();
    return remote && remote->_enabledRating;
}

bool Online() {
    return engine::Device::Current().IsReachable();
}

// The next level's item, from the shop's catalogue (read here when there is no shop).
std::optional<ItemShopData> NextUnlock() {
    if (UIManager* ui = UIManager::Find())
        if (ShopView* shop = ui->_shopView.Get()) {
            const ItemShopData* next = shop->GetNextItemUnlock();
            // Returned by value: the pointer leads into the shop's catalogue here and into a local
            // one below, which is gone when the function returns.
            return next ? std::optional<ItemShopData>(*next) : std::nullopt;
        }
    const ShopConfig config = LoadShopConfig();
    const ItemShopData* next = GetNextItemUnlock(config, UserData::_userLevel());
    return next ? std::optional<ItemShopData>(*next) : std::nullopt;
}

}  // namespace

void EndGameView::Awake() {
    Popup::Awake();
    Wire(_btnSkip, [this] { OnClickSkip(); });
    Wire(_btnAds, [this] { OnClickAdsBonus(); });
    Wire(_btnMap, [this] { OnClickMap(); });
    Wire(_btnReplay, [this] { OnClickReplay(); });
    Wire(_btnHome, [this] { OnClickHome(); });
}

// Moves the copied references from the template to the clone's own children; a new Ref field needs
// its line here.
void EndGameView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_lbRank);
    map.Remap(_lbKill);
    map.Remap(_playerModel);
    map.Remap(_imgFishUnlock);
    map.Remap(_lbNextLevel);
    map.Remap(_lbFishName);
    map.Remap(_lbProgression);
    map.Remap(_imgProgression);
    map.Remap(_prefFishHeadUI);
    map.Remap(_icFish);
    map.Remap(_btnSkip);
    map.Remap(_btnAds);
    for (auto& t : _textAdsReward) map.Remap(t);
    map.Remap(_panelUnlock);
    map.Remap(_btnMap);
    map.Remap(_btnReplay);
    map.Remap(_btnHome);
}

void EndGameView::OnDisable() {
    // Hidden by whatever way: the count cannot go on behind the player's back.
    const bool wasCounting = _counting;
    StopCount();
    if (wasCounting) engine::Log::Info("===> Results left during the head count");
    // An object about to be destroyed opens no further dialog.
    if (GetGameObject()->IsDestroyPending()) return;
    // A level-up written by the count is still announced, over whatever comes next.
    if (_unlockPending) AnnounceLevelUp();
    // Something else has already hidden the results, so the postponed exit is dropped; run later,
    // it would switch screens a second time.
    _pendingLeave = nullptr;
}

// The player's model from the match, or null when the arena, its controller or the model is
// missing. Callers must cope with null and then show an empty blade.
PlayerModel* EndGameView::MatchModel() {
    ArenaManager* arena = ArenaManager::Find();
    if (!arena) return nullptr;
    PlayerController* pc = arena->_playerController.Get();
    return pc ? pc->_model.Get() : nullptr;
}

// ---- results ----

void EndGameView::ShowPlayerResult() {
    StopCount();
    _unlockPending = false;
    _pendingLeave = nullptr;
    ShopView::TakeBackTrials("results");
    ShowMapButton();
    _isLevelUp = false;
    Show(_panelUnlock, false);
    Show(_btnAds, false);

    int rank = 10, kills = 0;
    if (ArenaManager* arena = ArenaManager::Find())
        if (Player* me = arena->_player.Get()) {
            rank = me->_highestRank;
            kills = me->_totalKill;
        }
    // Ranks are counted from 0 inside the match and from 1 on screen, so rank 0 reads as 1.
    if (engine::Text* t = _lbRank.Get()) t->SetText("Highest Rank: " + std::to_string(rank + 1));
    if (engine::Text* t = _lbKill.Get()) t->SetText("Total Kills: " + std::to_string(kills));

    if (!LevelRule::IsLastLevel(UserData::_userLevel())) {
        ShowPlayerProgression();
        return;
    }
    // At the last level there is no progress to count, so no skip button is needed and the map
    // button shows whatever the number of unlocked maps.
    Show(_btnSkip, false);
    Show(_btnMap, true);
}

// Prepares one round of counting. It also runs again after an unlock dialog closes, then for the
// new level. The order matters: _unlockData and the spawned heads must be ready before the routine
// starts, since it reads both at once for the level-up check.
void EndGameView::ShowPlayerProgression() {
    const int level = UserData::_userLevel();
    GameLog::Info("EndGame crash: Userlevel: " + std::to_string(level) +
                  " LevelRequire Length: " + std::to_string(Config::LEVEL_REQUIRED().size()));
    if (LevelRule::IsLastLevel(level)) {
        HidePanel();
        return;
    }
    StopCount();
    Show(_btnAds, false);
    Show(_panelUnlock, true);
    _adsBonusHead = 0;
    _unlockData = NextUnlock();

    const PlayerModel* model = MatchModel();
    if (PlayerModelInfo* preview = _playerModel.Get())
        preview->SetInfoWeapon(model ? model->_weaponLevel : 0);
    SpawnFishHead();

    if (engine::Image* img = _imgFishUnlock.Get()) {
        engine::Transform& t = img->GetTransform();
        if (_unlockData) {
            if (engine::Text* l = _lbNextLevel.Get()) l->SetText(std::to_string(_unlockData->levelRequire));
            if (engine::Text* l = _lbFishName.Get()) l->SetText(_unlockData->itemName);
            img->SetSprite(ItemPictures::PictureOf(*_unlockData));
            t.SetLocalRotation(-90.0f +
                               (ItemPictures::IsTurnedArt(*_unlockData) ? ItemPictures::ART_TURN : 0));
            t.SetLocalScale({0.5f, 0.5f, 1});
        } else {
            if (engine::Text* l = _lbNextLevel.Get()) l->SetText(std::to_string(level + 1));
            if (engine::Text* l = _lbFishName.Get()) l->SetText("New Map!!");
            img->SetSprite(ItemPictures::MapPicture(UserData::_mapUnlocked() + 1));
            t.SetLocalRotation(0);
            t.SetLocalScale({0.7f, 0.7f, 1});
        }
        img->SetNativeSize();
    }

    // Draws the progress as it stood before this match's heads are added; HeadArrived then raises
    // it head by head.
    RefreshProgressLabel(UserData::_userFishCollected(), LevelRule::Required(level));
    _showProgression = StartCoroutine(ShowProgression());
}

void EndGameView::HidePanel() {
    Show(_btnAds, false);
    Show(_panelUnlock, false);
}

// Makes one picture for each head the model carries. The size of _listFishHead is also the number
// ShowProgression adds to the profile, so the list is emptied first and holds nothing but heads of
// this round.
void EndGameView::SpawnFishHead() {
    PlayerModel* model = MatchModel();
    const std::vector<int> heads = model ? model->_listHeadIndex : std::vector<int>{};
    _listFishHead.clear();
    PlayerModelInfo* preview = _playerModel.Get();
    GameObject* layout = preview ? preview->_layout.Get() : nullptr;
    GameObject* tpl = _prefFishHeadUI.Get();
    if (!layout || !tpl) {
        GameLog::Warning("SpawnFishHead crash. no head template or layout");
        return;
    }
    for (int id : heads) {
        GameObject* head = engine::Instantiate(*tpl, layout);
        head->SetActive(true);
        head->GetTransform().SetLocalScale({1, 1, 1});
        head->GetTransform().SetLocalPosition({0, 0, 0});
        if (auto* fh = head->GetComponent<FishHead>()) fh->SetInfoHead(id);
        _listFishHead.emplace_back(head);
    }
    // Sorted once, after the last head is in the layout, so that the positions take all of them
    // into account.
    preview->SortHeadPosition();
}

void EndGameView::RefreshProgressLabel(int shown, int target) {
    if (engine::Text* l = _lbProgression.Get())
        l->SetText(std::to_string(shown) + "/" + std::to_string(target));
    // 45 of 60 fill the bar to 0.75. A target of zero or less leaves it empty and avoids the
    // division.
    if (engine::Image* bar = _imgProgression.Get())
        bar->SetFillAmount(target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 0.0f);
}

void EndGameView::ShowMapButton() {
    Show(_btnMap, UserData::_mapUnlocked() > 0);
}

engine::Routine EndGameView::ShowProgression() {
    _counting = true;
    _arrived = 0;
    const int totalHead = static_cast<int>(_listFishHead.size());
    if (totalHead <= 0) GameLog::Info("ShowProgression crash: _listFishHead.Count <= 0");
    // Both values are read before the level-up check changes the profile. The animation needs the
    // old count and the old level's target, or it would start from the finished result.
    const int currentCollected = UserData::_userFishCollected();
    const int targetHead = LevelRule::Required(UserData::_userLevel());

    // The profile is written before any animation: closing the game now loses nothing.
    _isLevelUp = CheckLevelUpLogic(totalHead);
    // Set along with the write, so that leaving during the animation still leads to the
    // announcement.
    _unlockPending = _isLevelUp;
    ShowMapButton();
    engine::Log::Info("Target head " + std::to_string(targetHead) + " total valid head " +
                      std::to_string(_isLevelUp ? targetHead - currentCollected : totalHead));
    Show(_btnSkip, true);

    co_await engine::WaitForSeconds(COUNT_START_WAIT);
    GameObject* target = _icFish.Get();
    while (!_listFishHead.empty()) {
        engine::Ref<GameObject> ref = _listFishHead.back();
        // Taken off the list before the null test, so the loop gets shorter on each pass even when
        // a head is gone. The heads leave from the end of the blade.
        _listFishHead.pop_back();
        GameObject* head = ref.Get();
        if (!head || !target) continue;
        // Off the blade and onto the bar's fish, where it was on screen.
        auto* rt = head->GetComponent<engine::RectTransform>();
        // The frame on screen has to be taken before SetParent, which changes what the local
        // position and scale refer to.
        const engine::UiFrame was = engine::RectTransform::FrameOf(head);
        head->SetParent(target, false);
        if (rt) {
            // Same place and size on screen as on the blade.
            const engine::UiFrame parent = engine::RectTransform::FrameOf(target);
            // Divides out the new parent's scale: a head seen at 0.5 under a parent at 2 gets 0.25
            // and looks the same size. A parent scale of zero falls back to 1.
            const float scale = parent.scale.x != 0 ? was.scale.x / parent.scale.x : 1.0f;
            head->GetTransform().SetLocalScale({scale, scale, 1});
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetCanvasPosition(was.ToCanvas({0, 0}));
        }
        // Remembered so that StopCount can find the heads still in the air. The head is also set
        // as the tween's target, which is what lets StopCount end the tween before its callback
        // runs.
        _flyingHeads.push_back(ref);
        engine::Tweens::DOLocalMove(head->GetTransform(), {0, 0, 0}, HEAD_FLIGHT)
            .SetEase(engine::Ease::InSine)
            .SetTarget(head)
            .OnComplete([this, ref, currentCollected, targetHead] {
                HeadArrived(ref.Get(), currentCollected, targetHead);
            });
        if (PlayerModelInfo* preview = _playerModel.Get()) preview->SortHeadPosition();
        co_await engine::WaitForSeconds(HEAD_INTERVAL);
    }
    if (!_isLevelUp) SetInfoAdsReward(std::min(std::max(totalHead / 2, 0), targetHead - totalHead));
    co_await engine::WaitForSeconds(COUNT_END_WAIT);

    if (_isLevelUp) {
        // The rating offer below takes second place: it comes only without a level-up, past level
        // 0, online, for a player who has not rated yet and with the remote switch on.
        AnnounceLevelUp();
    } else if (UserData::_userLevel() > 0 && Online() && UserData::_isRated() == 0 && RatingEnabled()) {
        if (UIManager* ui = UIManager::Find()) ui->ShowRatingView();
    }
    // The handle is cleared before StopCount, which would otherwise stop the very routine that is
    // calling it.
    _showProgression = {};
    StopCount();
}

// Changes only the display, as the profile was written when the count began. With 20 collected and
// a target of 30, the third head shows 23/30, and heads beyond the tenth leave it at 30/30.
void EndGameView::HeadArrived(GameObject* head, int currentCollected, int targetHead) {
    ++_arrived;
    const int shown = std::clamp(currentCollected + _arrived, 0, std::max(targetHead, 0));
    RefreshProgressLabel(shown, targetHead);
    SFXManager::Instance()->PlaySFX(Config::SOUND::HEAD_COLLECTED, 1.0f);
    if (head) {
        head->SetActive(false);
        engine::Destroy(head);
    }
}

bool EndGameView::CheckLevelUpLogic(int totalHead) {
    return LevelRule::CheckLevelUpLogic(totalHead, _unlockData.has_value());
}

// Clears the flag first, so that hiding the view while the dialog opens does not announce the
// level-up again.
void EndGameView::AnnounceLevelUp() {
    _unlockPending = false;
    if (PlayerModelInfo* preview = _playerModel.Get()) preview->ClearHead();
    _listFishHead.clear();
    // The heads are paid, so the model gives them up. Otherwise the round that follows the dialog
    // would spawn and count them once more.
    if (PlayerModel* model = MatchModel()) model->_listHeadIndex.clear();
    UIManager* ui = UIManager::Find();
    if (ui && ui->_unlockView) {
        ui->ShowUnlockView(_unlockData ? &*_unlockData : nullptr, false);
        return;
    }
    GameLog::Warning("EndGameView crash. no unlock dialog to announce the level-up");
    // With no dialog to close, nothing else would carry on with a postponed exit, so it is run
    // from here.
    if (_pendingLeave) OnUnlockClosed();
}

// Ends the animation without touching the profile, and may be called when nothing is running.
// Heads in flight have their tweens killed before they are destroyed, so no landing callback
// follows.
void EndGameView::StopCount() {
    if (_showProgression) StopCoroutine(_showProgression);
    _showProgression = {};
    for (engine::Ref<GameObject>& ref : _flyingHeads)
        if (GameObject* head = ref.Get()) {
            engine::Tweens::Kill(head);
            head->SetActive(false);
            engine::Destroy(head);
        }
    _flyingHeads.clear();
    // The time scale goes back to 1 only if a count was running, since only then can OnClickSkip
    // have raised it. Outside a count the game's own scale is left alone.
    if (_counting) {
        Show(_btnSkip, false);
        engine::Time::SetTimeScale(1);
    }
    _counting = false;
}

void EndGameView::SetInfoAdsReward(int value) {
    // Returning early leaves the button hidden and the bonus at zero, as ShowPlayerProgression set
    // them.
    if (value <= 0 || UserData::_userLevel() >= BONUS_LAST_LEVEL) return;
    Show(_btnAds, true);
    _adsBonusHead = value;
    std::string reward = "+";  // appended: g++ 12 warns falsely on "+" + std::string at -O3
    reward.append(std::to_string(value));
    for (auto& ref : _textAdsReward)
        if (engine::Text* t = ref.Get()) t->SetText(reward);
}

// ---- buttons ----

void EndGameView::OnClickSkip() {
    if (!_counting) return;
    engine::Time::SetTimeScale(SKIP_TIME_SCALE);
}

void EndGameView::OnClickAdsBonus() {
    PlayButtonSound();
    ProgressionEvents::Attribution("af_rewarded_ad_eligible", "OnClickButton", "AdBonusHead");
    engine::Ref<EndGameView> self(this);
    AdsManager::Instance()->ShowAdsRewarded(
        [self] {
            EndGameView* view = self.Get();
            // The reward may arrive after the view is gone, after the bonus was used or at the
            // last level; in these cases nothing is paid.
            if (!view || view->_adsBonusHead <= 0 || LevelRule::IsLastLevel(UserData::_userLevel())) return;
            view->_isLevelUp = view->CheckLevelUpLogic(view->_adsBonusHead);
            // Emptied right after the payment, so a second reward callback finds nothing to pay.
            view->_adsBonusHead = 0;
            view->ShowMapButton();
            // Read after the payment, because a level-up changes both the level and the number of
            // heads it requires.
            const int level = UserData::_userLevel();
            view->RefreshProgressLabel(UserData::_userFishCollected(), LevelRule::Required(level));
            Show(view->_btnAds, false);
            if (view->_isLevelUp) view->AnnounceLevelUp();
        },
        nullptr);
}

// The common way out for replay, home and map. If a level-up has not been announced, the exit is
// kept in _pendingLeave and the announcement goes first; OnUnlockClosed then runs it. Otherwise
// the exit runs at once.
void EndGameView::Leave(std::function<void()> leave) {
    StopCount();
    if (_unlockPending) {
        _pendingLeave = std::move(leave);
        AnnounceLevelUp();
        return;
    }
    leave();
}

void EndGameView::OnClickReplay() {
    Leave([] {
        GameManager::Instance()->OnClickPlay();
        ProgressionEvents::LogEvent("Game_replay_arena");
    });
}

void EndGameView::OnClickHome() {
    Leave([this] {
        PlayButtonSound();
        if (UIManager* ui = UIManager::Find()) ui->ShowMainView(true);
        OnClickHide();
    });
}

void EndGameView::OnClickMap() {
    Leave([] {
        PlayButtonSound();
        if (UIManager* ui = UIManager::Find()) ui->ShowSelectMapView();
    });
}

void EndGameView::OnClickHide() {
    // Stopped before the fade begins, so no head lands and no raised time scale remains while the
    // dialog disappears.
    StopCount();
    PlayButtonSound();
    OnFadeOut([this] { AllowClickAndHide(); });
}

// Continues after the unlock dialog. A postponed exit has priority; without one the next level's
// progress is shown, or the panel is hidden once the last level is reached.
void EndGameView::OnUnlockClosed() {
    if (_pendingLeave) {
        // Moved out of the member before the call: the exit can hide this view, and OnDisable
        // resets _pendingLeave, which would destroy the function while it runs.
        std::function<void()> leave = std::move(_pendingLeave);
        _pendingLeave = nullptr;
        leave();
        return;
    }
    if (!LevelRule::IsLastLevel(UserData::_userLevel()))
        ShowPlayerProgression();
    else
        HidePanel();
}

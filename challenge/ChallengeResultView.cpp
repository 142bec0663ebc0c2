/*
 * Turns a finished stage into the result dialog's texts, pictures and choice of buttons, then
 * sends the player on to whatever was pressed. SetChallengeState has to run before the dialog
 * opens; OnFadeIn then adds the reward announcement and the rating offer on top. Play and skip
 * read the stage from the progress saved in UserData at the moment of the click, so a win must be
 * saved before it reaches this dialog. Play, home and the challenge list leave through Close,
 * which fades out, while OnClickHide hides at once.
 */
#include "challenge/ChallengeResultView.h"

#include "arena/ArenaManager.h"
#include "challenge/ChallengeManager.h"
#include "challenge/SelectChallengeView.h"
#include "core/Config.h"
#include "core/EventManager.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "progression/ItemPictures.h"
#include "progression/ShopView.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "shell/UIManager.h"

namespace {

// Clearing the old listeners first leaves one action per button even if it is wired again. A null
// reference is skipped, so a layout may leave a button out.
void Wire(const engine::Ref<engine::Button>& button, std::function<void()> fn) {
    if (engine::Button* b = button.Get()) {
        b->RemoveAllListeners();
        b->AddListener(std::move(fn));
    }
}

void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->GetGameObject()->SetActive(on);
}

// Without a rules object the dialog falls back to challenge 0, which keeps the later lookups on a
// real entry.
int ChallengeIndex() {
    ChallengeManager* rules = ChallengeManager::Find();
    return rules ? rules->_challengeIndex : 0;
}

int Progress(int challenge) {
    return UserData::Instance()->GetChallengeData(challenge);
}

// The clamp keeps the lookup inside the table: with three rewards, index 5 reads entry 2 and index
// -1 reads entry 0.
int RewardOf(int challenge) {
    return Config::CHALLENGE_REWARD[static_cast<size_t>(
        std::clamp(challenge, 0, static_cast<int>(Config::CHALLENGE_REWARD.size()) - 1))];
}

// A missing remote configuration counts as rating switched off.
bool RatingEnabled() {
    FirebaseManager* remote = FirebaseManager::Find();
    return remote && remote->_enabledRating;
}

}  // namespace

void ChallengeResultView::Awake() {
    Popup::Awake();
    Wire(_btnChallengeSelect, [this] { OnClickChallenge(); });
    Wire(_btnReplay, [this] { OnClickPlay(true); });
    Wire(_btnNextStage, [this] { OnClickPlay(false); });
    Wire(_btnSkip, [this] { OnClickSkip(); });
    Wire(_btnShop, [this] { OnClickShop(); });
    Wire(_btnHome, [this] { OnClickHome(); });
}

// A copied view still refers to the source's widgets until these are remapped to its own. A new
// widget reference needs a line here too; the frame names are plain strings and need none.
void ChallengeResultView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_btnChallengeSelect);
    map.Remap(_btnReplay);
    map.Remap(_btnNextStage);
    map.Remap(_btnSkip);
    map.Remap(_btnShop);
    map.Remap(_btnHome);
    map.Remap(_textObjective);
    map.Remap(_icResult);
    map.Remap(_imgReward);
    map.Remap(_progressBar);
    map.Remap(_textProgress);
    map.Remap(_textResult);
}

void ChallengeResultView::SetChallengeState(bool isWin) {
    _isWin = isWin;
    const int c = ChallengeIndex();
    const int p = Progress(c);

    // A weapon trial lasts one stage.
    const int weapon = UserData::_selectedWeapon();
    const int kind = Config::ITEM_SHOP_TYPE::WEAPON;
    // Weapon 0 is what a trial falls back to, so it is never tested for ownership.
    if (weapon != 0 &&
        UserData::UnlockStateAt(ShopView::OwnershipOf(kind), weapon) != Config::ITEM_SHOP_STATE::UNLOCKED) {
        engine::Log::Info("===> Trial of weapon " + std::to_string(weapon) +
                          " ended at the challenge result");
        // The selection is stored before the event goes out, so listeners that read it find weapon
        // 0.
        UserData::_selectedWeapon(0);
        EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::MODEL_CHANGE);
    }

    Show(_btnNextStage, isWin);
    Show(_btnReplay, !isWin);
    if (engine::Image* frame = _icResult.Get()) frame->SetSprite(_listFrameResult[isWin ? 1 : 0]);
    if (engine::Text* t = _textObjective.Get()) {
        ChallengeManager* rules = ChallengeManager::Find();
        t->SetText(rules ? rules->_currentChallengeStage.info : std::string());
    }
    // Progress 7 still offers the skip after a loss; 8 and 9 do not, and a win hides it at any
    // progress.
    Show(_btnSkip, !isWin && p <= LAST_SKIPPABLE);
    // The cast avoids an integer division: progress 3 of 10 gives 0.3 instead of 0.
    if (engine::Image* bar = _progressBar.Get())
        bar->SetFillAmount(static_cast<float>(p) / Config::MAX_CHALLENGE_STAGE);
    if (engine::Text* t = _textProgress.Get()) {
        std::string text = std::to_string(p);
        text += "/";
        text += std::to_string(Config::MAX_CHALLENGE_STAGE);
        t->SetText(text);
    }
    if (engine::Text* t = _textResult.Get()) t->SetText(isWin ? TEXT_WON : TEXT_FAILED);
    if (engine::Image* reward = _imgReward.Get())
        reward->SetSprite(ItemPictures::WeaponPicture(RewardOf(c), 2));
}

void ChallengeResultView::OnFadeIn() {
    Popup::OnFadeIn();
    const int c = ChallengeIndex();
    UIManager* ui = UIManager::Find();
    if (!ui) return;
    if (Progress(c) >= Config::MAX_CHALLENGE_STAGE) {
        // The reward is now claimable in the shop; this only announces it.
        const ItemShopData* record = nullptr;
        // The record points into the shop's own list. Both the section and the item index are
        // checked, and a miss leaves it null, which logs a warning and lets the rating offer below
        // go on.
        if (ShopView* shop = ui->_shopView.Get()) {
            const auto& sections = shop->_shopConfig.listShopConfig;
            const size_t weapons = static_cast<size_t>(Config::ITEM_SHOP_TYPE::WEAPON);
            const size_t at = static_cast<size_t>(RewardOf(c));
            if (weapons < sections.size() && at < sections[weapons].listItem.size())
                record = &sections[weapons].listItem[at];
        }
        if (record)
            ui->ShowUnlockView(record, true);
        else
            GameLog::Warning("ChallengeResultView crash. no shop record for weapon " +
                             std::to_string(RewardOf(c)));
    }
    if (UserData::_userLevel() > 0 && engine::Device::Current().IsReachable() && UserData::_isRated() == 0 &&
        RatingEnabled())
        ui->ShowRatingView();
}

// The flag changes nothing, because the saved progress already picks the right stage: after
// winning stage 3 it reads 4, after losing stage 3 it still reads 3.
void ChallengeResultView::OnClickPlay(bool isReplay) {
    (void)isReplay;
    if (!_isAllowClick) return;  // opening, or a play already on its way
    const int c = ChallengeIndex();
    const int p = Progress(c);
    if (p >= Config::MAX_CHALLENGE_STAGE) {
        OnClickChallenge();
        return;
    }
    // The arena is looked up before any view changes, so when it is missing the dialog stays open
    // and usable.
    ArenaManager* arena = ArenaManager::Find();
    if (!arena) {
        GameLog::Warning("OnClickPlay crash. no ArenaManager");
        return;
    }
    PlayerInfoManager::Instance()->GetBotInfoQueue();
    if (UIManager* ui = UIManager::Find()) {
        ui->ShowMainView(false);
        if (Popup* list = ui->_selectChallengeView.Get()) list->OnClickHide();
    }
    arena->InitChallenge(c, p);
    Close();
}

void ChallengeResultView::OnClickSkip() {
    if (!_isAllowClick) return;
    const int c = ChallengeIndex();
    const int p = Progress(c);
    if (_isWin || p > LAST_SKIPPABLE) return;
    // The reward may arrive after the dialog has gone. The callback therefore holds a reference
    // and tests it, while saving the progress does not depend on the dialog.
    engine::Ref<ChallengeResultView> self(this);
    AdsManager::Instance()->ShowAdsRewarded(
        [self, c, p] {
            // One reward skips one stage: a late or repeated reward finds the progress moved on.
            if (Progress(c) != p) return;
            // With p at 4 the first reward stores 5; a second call then finds 5 instead of 4 and
            // stops at the test above.
            UserData::Instance()->SetChallengeData(c, p + 1);
            if (UIManager* ui = UIManager::Find()) ui->ShowToast(TOAST_SKIPPED);
            if (ChallengeResultView* view = self.Get()) view->OnClickChallenge();
        },
        nullptr);
}

// The shop opens over this dialog, which is not closed.
void ChallengeResultView::OnClickShop() {
    if (!_isAllowClick) return;
    if (UIManager* ui = UIManager::Find()) ui->ShowShopView();
}

// Also the way out after a skip and when no stage is left to play. The challenge list is opened
// after Close has started the fade, and a missing UIManager still lets the dialog close.
void ChallengeResultView::OnClickChallenge() {
    if (!_isAllowClick) return;
    UIManager* ui = UIManager::Find();
    if (ui) ui->ShowMainView(true);
    Close();
    if (ui) ui->ShowSelectChallengeView();
}

void ChallengeResultView::OnClickHome() {
    if (!_isAllowClick) return;
    Close();
    if (UIManager* ui = UIManager::Find()) ui->ShowMainView(true);
    PlayButtonSound();
}

void ChallengeResultView::OnClickHide() {
    if (!_isAllowClick) return;
    PlayButtonSound();
    GetGameObject()->SetActive(false);
    if (UIManager* ui = UIManager::Find()) ui->ShowMainView(true);
}

// The object is hidden from the fade's callback, so it stays active until the fade-out has ended.
void ChallengeResultView::Close() {
    OnFadeOut([this] { AllowClickAndHide(); });
}

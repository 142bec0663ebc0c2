/*
 * Creates the game's dialogs, banners and toast template under one UI object and puts them on
 * screen on request. Awake first fills in the scene parts that aren't wired, then makes one copy
 * of each dialog template and leaves it hidden until it is asked for. The show operations for
 * these dialogs go through Raise, which activates the copy and moves it to the end of its
 * siblings; TopmostDialog reads that same child order backwards to find the dialog in front. A
 * dialog, banner or home screen that couldn't be made is logged and passed over, so the references
 * are tested before use.
 */
#include "shell/UIManager.h"

#include <string>

#include "arena/ArenaManager.h"
#include "challenge/ChallengeInfoView.h"
#include "challenge/ChallengeManager.h"
#include "challenge/ChallengeResultView.h"
#include "challenge/SelectChallengeView.h"
#include "challenge/StageCompleteView.h"
#include "core/Config.h"
#include "core/GameLog.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "progression/DailyRewardView.h"
#include "progression/EndGameView.h"
#include "progression/MatchMakingView.h"
#include "progression/SelectAvatarView.h"
#include "progression/SelectMapView.h"
#include "progression/ShopView.h"
#include "progression/UnlockView.h"
#include "progression/WinView.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "shell/GameManager.h"
#include "shell/MenuFocus.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/ConnectGGSView.h"
#include "shell/Popups/ConnectionView.h"
#include "shell/Popups/KeyPromptView.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/RatingView.h"
#include "shell/Popups/ReviveView.h"
#include "shell/Popups/SettingView.h"
#include "shell/Popups/TextCombo.h"
#include "shell/Popups/TextEvent.h"
#include "shell/Popups/Toast.h"
#include "shell/Popups/TutorialSkipView.h"
#include "shell/SFXManager.h"

namespace {

// Does nothing while no GameManager exists, so the home screen can still be shown without one.
void LoadInfoPlayer() {
    if (GameManager* gm = GameManager::Find()) gm->OnLoadInfoPlayer();
}
// The arena back to its idle look (none in a scene without an arena).
void InitArenaDefaultState() {
    if (ArenaManager* arena = ArenaManager::Find()) arena->InitDefaultState();
}
void ShowBannerAd(bool show) {
    AdsManager::Instance()->ShowBannerAd(show);
}
// The remote switch; off (its default) until the remote configuration is in the scene.
bool IsChallengeEnabled() {
    const FirebaseManager* firebase = FirebaseManager::Find();
    return firebase && firebase->_enabledChallenge;
}

}  // namespace

// The order matters: LoadAllPopups hangs its copies under the popup parent that
// BuildMissingSceneParts provides.
void UIManager::Awake() {
    BuildMissingSceneParts();
    LoadAllPopups();
    // A game controller moves through the buttons of the dialog on top, or of the home screen.
    if (!GetGameObject()->GetComponent<MenuFocus>()) GetGameObject()->AddComponent<MenuFocus>();
    _allowToast = true;
    // The switch is read once here, so a remote value that arrives later doesn't change the button
    // through this code.
    if (engine::GameObject* btn = _btnChallenge.Get()) btn->SetActive(IsChallengeEnabled());
}

// Each part is made only when its reference is empty, so parts already wired in the scene are
// kept.
void UIManager::BuildMissingSceneParts() {
    engine::GameObject* self = GetGameObject();
    // Banners first, so that every dialog draws above them.
    if (!_textEvent) _textEvent = PopupTemplates::BuildTextEvent(self)->GetComponent<TextEvent>();
    if (!_textCombo) _textCombo = PopupTemplates::BuildTextCombo(self)->GetComponent<TextCombo>();
    // Created after the banners, which makes it a later sibling that draws over them. Stretched so
    // that dialogs are laid out against the whole area of this object.
    if (!_popupParent) {
        engine::GameObject* parent = engine::CreateUiObject("Popups", self);
        parent->GetComponent<engine::RectTransform>()->StretchToParent();
        _popupParent = parent;
    }
    // Made before LoadAllPopups, so the results come earlier among the siblings than the dialogs.
    // ShowReplayView activates them without moving them, and raised dialogs therefore still draw
    // on top.
    if (!_endGameView)
        _endGameView = PopupTemplates::BuildEndGameView(_popupParent.Get())->GetComponent<EndGameView>();
    // Keeps the loaded template itself, not a copy; ShowToast clones it for each message. If
    // loading fails the reference stays empty and ShowToast only logs.
    if (!_toast)
        if (engine::GameObject* t = PopupTemplates::Load(PopupTemplates::TOAST_PATH))
            _toast = t->GetComponent<Toast>();
}

// Clones the template at the path under the popup parent and returns its T component. Null means
// either that the template couldn't be loaded or that it carries no T.
template <class T>
T* UIManager::CreatePopup(const char* path) {
    engine::GameObject* tpl = PopupTemplates::Load(path);
    if (!tpl) return nullptr;  // logged
    engine::GameObject* copy = engine::Instantiate(*tpl, _popupParent.Get());
    // Cleared so that a position or rotation stored in the template doesn't shift the dialog
    // within its parent.
    copy->GetTransform().SetLocalPosition({0, 0, 0});
    copy->GetTransform().SetLocalRotation(0);
    T* dialog = copy->GetComponent<T>();
    if (!dialog) {
        engine::Log::Warning(std::string("UIManager: the template at \"") + path +
                             "\" carries no dialog of its kind, skipped");
        // The useless copy is removed here, and the null returned below leaves the caller's slot
        // empty.
        engine::Destroy(copy);
    }
    return dialog;
}

// Fills each dialog slot once. A second run would put another full set under the parent and point
// the slots at it, leaving the first set behind, hence the guard.
void UIManager::LoadAllPopups() {
    if (_popupsLoaded) {
        engine::Log::Warning("UIManager: the dialogs exist already, LoadAllPopups skipped");
        return;
    }
    // Set before the first dialog is created, so a call made from a dialog's own set-up is turned
    // away too.
    _popupsLoaded = true;
    if (!_popupParent) _popupParent = GetGameObject();
    // Stores the dialog in its slot before calling Reset, so code run by Reset already finds it
    // there. A null dialog empties the slot and skips Reset.
    auto made = [](auto& slot, auto* dialog) {
        slot._ref.Reset(dialog);
        if (dialog) dialog->Reset();
    };
    // A dialog added to this sequence also needs an entry in the list at the end of the method, or
    // it isn't hidden after loading.
    made(_reviveView, CreatePopup<ReviveView>("Popups/ReviveView"));
    // The shop starts from the closed look inside LoadShopData, which builds its catalogue once.
    _shopView._ref.Reset(CreatePopup<ShopView>("Popups/ShopView"));
    if (ShopView* shop = _shopView.Get()) shop->LoadShopData();
    made(_matchMakingView, CreatePopup<MatchMakingView>("Popups/MatchMakingView"));
    made(_pauseView, CreatePopup<PauseView>("Popups/PauseView"));
    made(_settingView, CreatePopup<SettingView>("Popups/SettingView"));
    made(_winView, CreatePopup<WinView>("Popups/WinView"));
    made(_unlockView, CreatePopup<UnlockView>("Popups/UnlockView"));
    made(_selectMapView, CreatePopup<SelectMapView>("Popups/SelectMapView"));
    made(_selectAvatarView, CreatePopup<SelectAvatarView>("Popups/SelectAvatarView"));
    made(_ratingView, CreatePopup<RatingView>("Popups/RatingView"));
    made(_selectChallengeView, CreatePopup<SelectChallengeView>("Popups/SelectChallengeView"));
    made(_stageCompleteView, CreatePopup<StageCompleteView>("Popups/StageCompleteView"));
    made(_challengeResultView, CreatePopup<ChallengeResultView>("Popups/ChallengeResultView"));
    made(_challengeInfoView, CreatePopup<ChallengeInfoView>("Popups/ChallengeInfoView"));
    // The slot holds the base type, but the component has to be looked up as ConnectionView; the
    // cast joins the two.
    made(_checkInternetView, static_cast<Popup*>(CreatePopup<ConnectionView>("Popups/CheckInternetView")));
    made(_dailyRewardView, CreatePopup<DailyRewardView>("Popups/DailyRewardView"));
    made(_connectGGSView, CreatePopup<ConnectGGSView>("Popups/ConnectGGSView"));
    made(_tutorialSkipView, CreatePopup<TutorialSkipView>("Popups/TutorialSkipView"));
    made(_keyPromptView, CreatePopup<KeyPromptView>("Popups/KeyPromptView"));
    // Every dialog stays hidden until its show operation; their creation-time set-up has run.
    for (Popup* p :
         {static_cast<Popup*>(_reviveView.Get()), static_cast<Popup*>(_shopView.Get()),
          static_cast<Popup*>(_matchMakingView.Get()), static_cast<Popup*>(_pauseView.Get()),
          static_cast<Popup*>(_settingView.Get()), static_cast<Popup*>(_winView.Get()),
          static_cast<Popup*>(_unlockView.Get()), static_cast<Popup*>(_selectMapView.Get()),
          static_cast<Popup*>(_selectAvatarView.Get()), static_cast<Popup*>(_ratingView.Get()),
          static_cast<Popup*>(_selectChallengeView.Get()), static_cast<Popup*>(_stageCompleteView.Get()),
          static_cast<Popup*>(_challengeResultView.Get()), static_cast<Popup*>(_challengeInfoView.Get()),
          _checkInternetView.Get(), static_cast<Popup*>(_dailyRewardView.Get()),
          static_cast<Popup*>(_connectGGSView.Get()), static_cast<Popup*>(_tutorialSkipView.Get()),
          static_cast<Popup*>(_keyPromptView.Get())})
        if (p) p->GetGameObject()->SetActive(false);
}

// Later siblings draw on top, so the search runs from the last child to the first. With children A
// (active), B (active) and C (hidden), C is skipped and B is returned; if B is already closing, A
// is. Null when no open dialog is left.
Popup* UIManager::TopmostDialog() const {
    engine::GameObject* parent = _popupParent.Get();
    if (!parent) return nullptr;
    const auto& kids = parent->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (!(*it)->ActiveSelf()) continue;
        // Children without a Popup component are passed over. A closing dialog may still be active
        // during its exit, but no longer counts as the one in front.
        if (Popup* p = (*it)->GetComponent<Popup>(); p && !p->IsClosing()) return p;
    }
    return nullptr;
}

// Brings a dialog to the front and returns it, or logs the name and returns null. Callers run
// OnFadeIn or OnShow on the result, so those start on an active object.
template <class T>
T* UIManager::Raise(const PopupRef<T>& dialog, const char* name) {
    T* d = dialog.Get();
    if (!d) {
        GameLog::Info(std::string(name) + " is missing, not shown");
        return nullptr;
    }
    d->GetGameObject()->SetActive(true);
    // Puts it above the dialogs already open, and makes it the first one TopmostDialog meets.
    d->GetGameObject()->SetAsLastSibling();
    return d;
}

// ---- home screen and results ----

void UIManager::ShowMainView(bool isShow) {
    engine::GameObject* home = _mainView.Get();
    // Only a log entry: when showing, the clean-up below still runs without a home screen.
    if (!home) engine::Log::Info("UIManager: no home screen to " + std::string(isShow ? "show" : "hide"));
    // Hiding touches the home screen alone; results, arena and banners keep their state.
    if (!isShow) {
        if (home) home->SetActive(false);
        return;
    }
    if (home) home->SetActive(true);
    LoadInfoPlayer();
    if (EndGameView* results = _endGameView.Get()) results->GetGameObject()->SetActive(false);
    InitArenaDefaultState();
    // Banners still running from a match would otherwise carry on over the home screen.
    if (TextCombo* combo = _textCombo.Get()) combo->StopAllAnimation();
    if (TextEvent* ev = _textEvent.Get()) ev->StopAllAnimation();
}

void UIManager::ShowReplayView(bool isShow) {
    EndGameView* results = _endGameView.Get();
    if (!isShow) {
        if (results) results->GetGameObject()->SetActive(false);
        return;
    }
    // Arena matches end on EndGameView; every other mode ends on the challenge result further
    // down.
    if (GameManager::CurrentGameMode() == Config::GAME_MODE::ARENA) {
        if (!results) {
            GameLog::Info("EndGameView is missing, not shown");
            return;
        }
        results->GetGameObject()->SetActive(true);
        results->OnFadeIn();
        results->ShowPlayerResult();
        // Comes after ShowPlayerResult, so that call runs before this reset of the arena.
        InitArenaDefaultState();
        return;
    }
    // Starts the view from false ahead of EndChallenge, so anything EndChallenge sets on it stands
    // when it is shown. Without a ChallengeManager the view still opens, in this state.
    if (ChallengeResultView* view = _challengeResultView.Get()) view->SetChallengeState(false);
    if (ChallengeManager* rules = ChallengeManager::Find())
        rules->EndChallenge();
    else
        GameLog::Warning("ShowReplayView crash. no ChallengeManager");
    ShowChallengeResultView();
    if (results) results->GetGameObject()->SetActive(false);
}

// ---- banners and toasts ----

void UIManager::ShowComboText(int idText) {
    // Guards the COMBO_TEXTS lookup below: 0 to 4 pass, while -1 or 5 is logged and dropped. The
    // limit is a literal, so it has to follow the number of texts.
    if (idText < 0 || idText >= 5) {
        GameLog::Warning("ShowComboText crash. no banner " + std::to_string(idText));
        return;
    }
    // Recorded before the banner is looked up: a valid id counts even when there is no banner to
    // show it, a rejected one doesn't.
    _lastComboText = idText;
    ++_comboTextCount;
    engine::Log::Info(std::string("=====> Combo: ") + COMBO_TEXTS[idText]);
    TextCombo* combo = _textCombo.Get();
    if (!combo) {
        GameLog::Warning("ShowComboText crash. no combo banner");
        return;
    }
    combo->GetGameObject()->SetActive(true);
    combo->ShowText(idText);
}

void UIManager::ShowEvenText(int idText) {
    TextEvent* ev = _textEvent.Get();
    if (!ev) {
        GameLog::Warning("ShowEvenText crash. no event banner");
        return;
    }
    // Which ids exist is asked of the banner itself, not checked against a fixed range as for
    // combos.
    if (!ev->HasBanner(idText)) {
        GameLog::Warning("ShowEvenText crash. no banner " + std::to_string(idText));
        return;
    }
    ev->GetGameObject()->SetActive(true);
    ev->ShowText(idText, EVENT_TEXT_TIME);
}

// Shows one message, then refuses others until CheckToast reopens the gate. If two messages arrive
// back to back, the first appears and the second is lost.
void UIManager::ShowToast(const std::string& message) {
    if (!_allowToast) return;  // dropped, not queued
    Toast* tpl = _toast.Get();
    if (!tpl) {
        GameLog::Warning("ShowToast crash. no toast template for: " + message);
        return;
    }
    // Parented to this object, not to the popup parent, which keeps toasts out of the children
    // TopmostDialog searches when the two are different objects.
    engine::GameObject* obj = engine::Instantiate(*tpl->GetGameObject(), GetGameObject());
    obj->GetTransform().SetLocalPosition({0, 0, 0});
    obj->GetComponent<Toast>()->ShowToast(message, TOAST_HEIGHT, TOAST_TIME);
    // Closed only once a toast was made, so a missing template doesn't block later calls.
    _allowToast = false;
    StartCoroutine(CheckToast());
}

engine::Routine UIManager::CheckToast() {
    // Counts real time, so the gate also reopens while game time is stopped, for instance during a
    // pause.
    co_await engine::WaitForSecondsRealtime(TOAST_GATE);
    _allowToast = true;
}

// ---- the dialogs ----

void UIManager::ShowReviveView() {
    if (ReviveView* d = Raise(_reviveView, "ReviveView")) {
        d->OnFadeIn();
        d->StartTimer(5);
        // Inside the branch on purpose: if the dialog is missing, the banner ad is left as it was.
        ShowBannerAd(false);
    }
}

void UIManager::ShowShopView() {
    if (ShopView* d = Raise(_shopView, "ShopView")) d->OnFadeIn();
}

void UIManager::ShowMatchMaking() {
    if (MatchMakingView* d = Raise(_matchMakingView, "MatchMakingView")) {
        d->StartMatchMaking();
        d->OnFadeIn();
    }
}

void UIManager::ShowPauseView() {
    if (PauseView* d = Raise(_pauseView, "PauseView")) d->OnFadeIn();
}

void UIManager::ShowSettingView() {
    if (SettingView* d = Raise(_settingView, "SettingView")) d->OnFadeIn();
}

void UIManager::ShowWinView() {
    if (WinView* d = Raise(_winView, "WinView")) d->OnShow();
}

// The pointer is passed on unchecked. The info is set before OnShow because the same dialog copy
// serves every unlock, and the sound plays only if the dialog came up.
void UIManager::ShowUnlockView(const ItemShopData* data, bool isShowOnly) {
    if (UnlockView* d = Raise(_unlockView, "UnlockView")) {
        d->SetInfoUnlock(data, isShowOnly);
        d->OnShow();
        SFXManager::Instance()->PlaySFX(Config::SOUND::UNLOCK_NEW_ITEM, 1.0f);
    }
}

void UIManager::ShowSelectMapView() {
    if (SelectMapView* d = Raise(_selectMapView, "SelectMapView")) d->OnFadeIn();
}

void UIManager::ShowSelectAvatarView() {
    if (SelectAvatarView* d = Raise(_selectAvatarView, "SelectAvatarView")) d->OnShow();
}

void UIManager::ShowRatingView() {
    if (RatingView* d = Raise(_ratingView, "RatingView")) d->OnShow();
}

void UIManager::ShowSelectChallengeView() {
    if (SelectChallengeView* d = Raise(_selectChallengeView, "SelectChallengeView")) d->OnFadeIn();
}

void UIManager::ShowStageCompleteView() {
    if (StageCompleteView* d = Raise(_stageCompleteView, "StageCompleteView")) d->OnShow();
}

void UIManager::ShowChallengeResultView() {
    if (ChallengeResultView* d = Raise(_challengeResultView, "ChallengeResultView")) d->OnFadeIn();
}

void UIManager::ShowChallengeInfoView(const std::string& text) {
    if (ChallengeInfoView* d = Raise(_challengeInfoView, "ChallengeInfoView")) {
        // Set before showing, since the reused copy would otherwise open with the text of the
        // previous call.
        d->SetText(text);
        d->OnShow();
    }
}

void UIManager::ShowCheckInternet() {
    if (Popup* d = Raise(_checkInternetView, "CheckInternetView")) d->OnShow();
}

void UIManager::ShowDailyRewardView() {
    if (DailyRewardView* d = Raise(_dailyRewardView, "DailyRewardView")) d->OnFadeIn();
}

void UIManager::ShowConnectGGSView() {
    if (ConnectGGSView* d = Raise(_connectGGSView, "ConnectGGSView")) d->OnFadeIn();
}

// Only raises the dialog; stopping game time is left to the caller.
void UIManager::ShowTutorialSkipView() {
    if (TutorialSkipView* d = Raise(_tutorialSkipView, "TutorialSkipView")) d->OnFadeIn();
}

// Tests the slot itself rather than relying on Raise, because Open is called first.
void UIManager::ShowKeyPromptView(int action, int slot) {
    if (!_keyPromptView) {
        GameLog::Info("KeyPromptView is missing, not shown");
        return;
    }
    // Hands over the action and slot before Raise activates the dialog, so it doesn't appear with
    // those of an earlier prompt.
    _keyPromptView->Open(action, slot);
    if (KeyPromptView* d = Raise(_keyPromptView, "KeyPromptView")) d->OnShow();
}

#pragma once
// The dialog registry on the UI canvas. It creates every dialog once from its template, keeps a
// handle to each and opens them through one show operation per dialog; it also switches the home
// screen, shows the results, floats toasts and raises the combo and arena-event banners.
#include <string>

#include "core/Singleton.h"
#include "engine/scene/routine.h"

class ChallengeInfoView;
class ChallengeResultView;
class ConnectGGSView;
class DailyRewardView;
class EndGameView;
class KeyPromptView;
class MatchMakingView;
class PauseView;
class Popup;
class RatingView;
class ReviveView;
class SelectAvatarView;
class SelectChallengeView;
class SelectMapView;
class SettingView;
class ShopView;
class StageCompleteView;
class TextCombo;
class TextEvent;
class Toast;
class TutorialSkipView;
class UnlockView;
class WinView;
struct ItemShopData;

// A created dialog: anyone may read it, only the UI manager sets it.
template <class T>
class PopupRef {
public:
    T* Get() const { return _ref.Get(); }
    T* operator->() const { return _ref.Get(); }
    explicit operator bool() const { return static_cast<bool>(_ref); }

private:
    friend class UIManager;
    engine::Ref<T> _ref;
};

class UIManager : public Singleton<UIManager> {
public:
    static constexpr const char* COMBO_TEXTS[5] = {"DOUBLE KILL", "TRIPLE KILL", "QUADRA KILL", "PENTA KILL",
                                                   "UNSTOPPABLE"};
    static constexpr float TOAST_GATE = 0.6f;  // real seconds between two toasts
    static constexpr float TOAST_HEIGHT = 300.0f;
    static constexpr float TOAST_TIME = 3.0f;
    static constexpr float EVENT_TEXT_TIME = 3.0f;

    // ---- scene ----
    engine::Ref<engine::GameObject> _mainView;  // the home screen
    engine::Ref<engine::GameObject> _btnShop;
    engine::Ref<engine::GameObject> _btnMap;
    engine::Ref<engine::GameObject> _btnPlay;
    engine::Ref<engine::GameObject> _btnChallenge;  // follows the challenge switch
    engine::Ref<EndGameView> _endGameView;          // a scene object, not created
    engine::Ref<engine::GameObject> _popupParent;   // every dialog is created under it
    engine::Ref<TextCombo> _textCombo;
    engine::Ref<TextEvent> _textEvent;
    engine::Ref<Toast> _toast;  // the template
    bool _allowToast = false;   // false for 0.6 s after a toast

    // ---- the created dialogs ----
    PopupRef<ReviveView> _reviveView;
    PopupRef<ShopView> _shopView;
    PopupRef<MatchMakingView> _matchMakingView;
    PopupRef<PauseView> _pauseView;
    PopupRef<SettingView> _settingView;
    PopupRef<WinView> _winView;
    PopupRef<UnlockView> _unlockView;
    PopupRef<SelectMapView> _selectMapView;
    PopupRef<SelectAvatarView> _selectAvatarView;
    PopupRef<RatingView> _ratingView;
    PopupRef<SelectChallengeView> _selectChallengeView;
    PopupRef<StageCompleteView> _stageCompleteView;
    PopupRef<ChallengeResultView> _challengeResultView;
    PopupRef<ChallengeInfoView> _challengeInfoView;
    PopupRef<Popup> _checkInternetView;  // a ConnectionView
    PopupRef<DailyRewardView> _dailyRewardView;
    PopupRef<ConnectGGSView> _connectGGSView;
    PopupRef<TutorialSkipView> _tutorialSkipView;
    PopupRef<KeyPromptView> _keyPromptView;  // over the settings: the next key for one slot

    int _lastComboText = -1;  // banner shown last, -1 before any
    int _comboTextCount = 0;

    // Builds the scene parts it was not given (popup parent, banners, results, toast template),
    // then every dialog.
    void Awake() override;

    // Creates every dialog from its template under _popupParent, hidden. Once.
    void LoadAllPopups();

    // True: the home screen, its level and name refreshed; results and banners hidden. False: the
    // home screen hidden.
    void ShowMainView(bool isShow);
    // True: the results of the mode just played (arena results, or the failed challenge stage).
    // False: the arena results hidden.
    void ShowReplayView(bool isShow);

    // Combo banner idText (0: a double kill ... 4: unstoppable).
    void ShowComboText(int idText);
    // Arena-event banner idText (0 boss, 1 monster, 2 eclipse, 3 sea mines) for 3 s.
    void ShowEvenText(int idText);
    // A floating message, dropped when another was shown less than 0.6 s of real time ago.
    void ShowToast(const std::string& message);
    engine::Routine CheckToast();

    // The dialog drawn above all others that is opening or open (not on its way out), or null.
    Popup* TopmostDialog() const;

    // ---- one show operation per dialog ----
    void ShowReviveView();
    void ShowShopView();
    void ShowMatchMaking();
    void ShowPauseView();
    void ShowSettingView();
    void ShowWinView();
    // data none: a map.
    void ShowUnlockView(const ItemShopData* data, bool isShowOnly);
    void ShowSelectMapView();
    void ShowSelectAvatarView();
    void ShowRatingView();
    void ShowSelectChallengeView();
    void ShowStageCompleteView();
    void ShowChallengeResultView();
    void ShowChallengeInfoView(const std::string& text);
    void ShowCheckInternet();
    void ShowDailyRewardView();
    void ShowConnectGGSView();
    void ShowTutorialSkipView();
    void ShowKeyPromptView(int action, int slot);

private:
    template <class T>
    T* CreatePopup(const char* path);
    // Activates a dialog and draws it above the others; null (logged) when it is missing.
    template <class T>
    T* Raise(const PopupRef<T>& dialog, const char* name);
    void BuildMissingSceneParts();

    bool _popupsLoaded = false;
};

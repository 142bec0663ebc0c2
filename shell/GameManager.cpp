#include "shell/GameManager.h"

#include <string>

#include "arena/ArenaManager.h"
#include "arena/templates/Catalogues.h"
#include "core/KeyBindings.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_input.h"
#include "services/FirebaseManager.h"
#include "services/PlayServicesManager.h"
#include "services/local/PlatformUI.h"
#include "shell/LoadingScreen.h"
#include "shell/Popup.h"
#include "shell/SFXManager.h"
#include "shell/TutorialManager.h"
#include "shell/UIManager.h"
#include "shell/WindowSettings.h"

namespace {

// The services the home screen talks to.
void LogAnalyticsEvent(const std::string& name) {
    FirebaseManager::Instance()->LogEvent(name);
}
// The remote switch; on (its default) while no remote configuration is in the scene.
bool IsOfflinePlayEnabled() {
    const FirebaseManager* firebase = FirebaseManager::Find();
    return !firebase || firebase->_enabledOfflinePlay;
}
void ShowLeaderBoardUI() {
    PlayServicesManager::Instance()->ShowLeaderBoardUI();
}

void PlayButtonSound() {
    SFXManager::Instance()->PlaySFX(Config::SOUND::BUTTON, 1.0f);
}

UIManager* Ui(const char* who) {
    UIManager* ui = UIManager::Find();
    if (!ui) engine::Log::Warning(std::string("GameManager.") + who + ": there is no UIManager");
    return ui;
}

// ---- names ----

// One code point from s at i (advancing i); -1 for a byte that does not start a valid sequence
// (overlong forms, surrogates and values past U+10FFFF included), which skips that one byte.
int32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    int32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        ++i;
        return -1;
    }
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < len; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

void EncodeUtf8(int32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsControl(int32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Spaces and the invisible marks a name may not begin or end with.
bool IsBlank(int32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200D) || cp == 0x2028 ||
           cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Game mode

Config::GAME_MODE GameManager::CurrentGameMode() {
    if (!engine::Engine::HasCurrent()) return Config::GAME_MODE::ARENA;
    return Instance()->_gameMode;
}

void GameManager::SetCurrentGameMode(Config::GAME_MODE mode) {
    Instance()->_gameMode = mode;
}

// ---------------------------------------------------------------------------------------------
// Boot

void GameManager::Awake() {
    engine::Device& device = engine::Device::Current();
    _focusHandle = device.SubscribeFocus([this](bool hasFocus) { OnFocusChanged(hasFocus); });
    if (!_sceneBuilder) return;  // made on demand: it only keeps the game mode
    KeyBindings::Load();
    _fullscreenSeen = device.IsFullscreen();
    device.SetTargetFrameRate(TARGET_FRAME_RATE);
    device.SetVSyncCount(0);
    engine::AutoRotation landscape;
    landscape.landscapeLeft = landscape.landscapeRight = true;
    device.SetAutoRotation(landscape);
    device.SetOrientation(engine::ScreenOrientation::AutoRotation);
    engine::Tweens::SetCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    engine::Engine& eng = engine::Engine::Current();
    eng.DontDestroyOnLoad(GetGameObject());
    _hasLoadingScreen = static_cast<bool>(_loadingScreen);
    // The loading screen plays on over the switch, then goes by itself.
    if (LoadingScreen* loading = _loadingScreen.Get()) eng.DontDestroyOnLoad(loading->GetGameObject());
    StartCoroutine(LoadAsynch(GAME_SCENE));
}

void GameManager::Start() {
    if (!_sceneBuilder) return;
    engine::Log::Info("===> Second analytics service: initialised (local)");
}

void GameManager::OnDestroy() {
    if (_focusHandle) engine::Device::Current().UnsubscribeFocus(_focusHandle);
    _focusHandle = 0;
}

engine::Routine GameManager::LoadAsynch(int sceneIndex) {
    engine::Engine& eng = engine::Engine::Current();
    // The catalogues are GameManager's: they live as long as it does.
    Catalogues* cat = Catalogues::Instance();
    eng.DontDestroyOnLoad(cat->GetGameObject());
    cat->LoadAll();
    const int maps = static_cast<int>(engine::Resources::Current().LoadAll("Models/Maps", {".json"}).size());
    UserData::SetCatalogueSizes(static_cast<int>(cat->_playerModels.size()),
                                static_cast<int>(cat->_weapons.size()),
                                static_cast<int>(cat->_trailModels.size()), maps);

    if (sceneIndex != GAME_SCENE || !_sceneBuilder) {
        engine::Log::Warning("GameManager: no scene " + std::to_string(sceneIndex) + " to load");
        co_return;
    }
    // The first frame shows the loading screen; the game scene is built behind it after that, in
    // as many frames as its builder takes, and the load is polled once a frame.
    co_await engine::NextFrame{};
    engine::Scene* boot = eng.ActiveScene();
    engine::Scene* scene = eng.CreateScene("Game");
    while (true) {
        eng.SetActiveScene(scene);
        if (_sceneBuilder()) break;
        co_await engine::NextFrame{};
    }
    if (boot && boot != scene) eng.UnloadScene(boot);
    co_await engine::NextFrame{};
    engine::Log::Info("Load Scene done");
    _sceneLoaded = true;
    CheckAvatar();
    // Without a loading screen nothing else hands over.
    if (_loadingDoneAsked || !_hasLoadingScreen) OnLoadingDone();
}

void GameManager::OnLoadingDone() {
    if (_loadingDone) return;
    if (!_sceneLoaded) {
        // Never before the game scene exists: the load's last step calls again.
        _loadingDoneAsked = true;
        return;
    }
    _loadingDone = true;
    UIManager* ui = Ui("OnLoadingDone");
    if (!ui) return;
    // The shortcut (--arena) goes home and presses play, first run or not.
    if (_playOnLoad) {
        ui->ShowMainView(true);
        OnClickPlay();
        return;
    }
    if (TutorialManager::IsTutorialDone()) {
        ui->ShowMainView(true);
        return;
    }
    // A first run: the tutorial, not the home screen.
    if (ArenaManager* arena = ArenaManager::Find()) {
        arena->InitTutorial();
    } else {
        engine::Log::Warning("GameManager.OnLoadingDone: no arena for the tutorial; home instead");
        ui->ShowMainView(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Home buttons

void GameManager::OnClickPlay() {
    if (_isBlockStartGame) return;
    UIManager* ui = Ui("OnClickPlay");
    if (!ui) return;
    ui->ShowMatchMaking();
    ui->ShowReplayView(false);
    ui->ShowReplayView(false);
    PlayButtonSound();
    _isBlockStartGame = true;
    StartCoroutine(BlockStartGame());
}

engine::Routine GameManager::BlockStartGame() {
    co_await engine::WaitForSecondsRealtime(BLOCK_START_GAME_TIME);
    _isBlockStartGame = false;
}

void GameManager::OnClickChallenge() {
    if (UIManager* ui = Ui("OnClickChallenge")) {
        ui->ShowSelectChallengeView();
        ui->ShowReplayView(false);
    }
    PlayButtonSound();
}

void GameManager::OnClickShop() {
    if (UIManager* ui = Ui("OnClickShop")) ui->ShowShopView();
}

void GameManager::OnClickSetting() {
    if (UIManager* ui = Ui("OnClickSetting")) ui->ShowSettingView();
    PlayButtonSound();
}

void GameManager::OnClickSelectMap() {
    if (UIManager* ui = Ui("OnClickSelectMap")) ui->ShowSelectMapView();
    PlayButtonSound();
}

void GameManager::OnClickDailyReward() {
    if (UIManager* ui = Ui("OnClickDailyReward")) ui->ShowDailyRewardView();
    PlayButtonSound();
}

void GameManager::OnClickConnectGGS() {
    if (UserData::_isConnectGGS() == 1) {
        ShowLeaderBoardUI();
        engine::Log::Info("Show leader board");
    } else if (UIManager* ui = Ui("OnClickConnectGGS")) {
        ui->ShowConnectGGSView();
    }
    if (UserData::_isClickedLeaderBoard() == 0) {
        UserData::_isClickedLeaderBoard(1);
        LogAnalyticsEvent("Leaderboard_click_1st");
    }
    LogAnalyticsEvent("Leaderboard_click");
    PlayButtonSound();
}

void GameManager::SelectChangeAvatar() {
    PlayButtonSound();
    if (UIManager* ui = Ui("SelectChangeAvatar")) ui->ShowSelectAvatarView();
}

// ---------------------------------------------------------------------------------------------
// Name, level, avatar

std::string GameManager::CleanName(std::string_view typed) {
    std::u32string cps;
    size_t i = 0;
    // Far more than a name needs, and bounded whatever was pasted or stored.
    constexpr size_t SCAN_LIMIT = 4096;
    while (i < typed.size() && i < SCAN_LIMIT) {
        const int32_t cp = DecodeUtf8(typed, i);
        if (cp < 0 || IsControl(cp)) continue;
        if (cps.empty() && IsBlank(cp)) continue;  // leading blanks
        cps.push_back(static_cast<char32_t>(cp));
        if (cps.size() >= static_cast<size_t>(NAME_MAX_LENGTH) * 4) break;  // enough to trim and cut
    }
    if (cps.size() > static_cast<size_t>(NAME_MAX_LENGTH)) cps.resize(NAME_MAX_LENGTH);
    while (!cps.empty() && IsBlank(static_cast<int32_t>(cps.back()))) cps.pop_back();
    std::string out;
    for (char32_t c : cps) EncodeUtf8(static_cast<int32_t>(c), out);
    return out;
}

void GameManager::OnEndInput() {
    CheckInput();
}

void GameManager::CheckInput() {
    engine::TextInput* field = _inputName.Get();
    if (!field) return;
    const std::string& typed = field->GetText();
    const std::string clean = CleanName(typed);
    if (clean.empty()) {
        field->SetText(CleanName(UserData::_userName()));
        return;
    }
    if (clean != typed)
        engine::Log::Info("=====> The name was made safe: " + std::to_string(typed.size()) +
                          " bytes typed, " + std::to_string(clean.size()) + " kept");
    UserData::_userName(clean);
    field->SetText(clean);
}

void GameManager::CheckAvatar() {
    engine::Image* img = _imgAvatar.Get();
    if (!img) return;
    img->SetSprite(PlayerInfoManager::FlagPath(UserData::_selectedAvatar()));
}

void GameManager::OnLoadInfoPlayer() {
    if (engine::Text* level = _lbLevel.Get()) level->SetText(std::to_string(UserData::_userLevel()));
    // A name in the profile may come from an older version or an editor: it is shown as the
    // field would have stored it.
    if (engine::TextInput* field = _inputName.Get()) field->SetText(CleanName(UserData::_userName()));
}

// ---------------------------------------------------------------------------------------------
// Device

bool GameManager::CheckInternetConnection() {
    return engine::Device::Current().IsReachable();
}

void GameManager::ShowLogBugSnag(const std::string& mess) {
    engine::Log::Error("Crash report (handled): " + mess);
}

void GameManager::Update() {
    CheckConnection();
    HandleKeys();
    KeepWindowChoice();
}

void GameManager::KeepWindowChoice() {
    if (!_sceneBuilder) return;
    const bool fullscreen = engine::Device::Current().IsFullscreen();
    if (fullscreen == _fullscreenSeen) return;
    _fullscreenSeen = fullscreen;
    WindowSettings::SaveFullscreen(fullscreen);
}

void GameManager::CheckConnection() {
    const bool reachable = CheckInternetConnection();
    if (reachable) {
        _offlineNoticePending = false;
    } else if (_wasReachable) {
        _offlineNoticePending = true;  // a change to offline: one notice
    }
    _wasReachable = reachable;
    if (!_offlineNoticePending || !_loadingDone || !IsOfflinePlayEnabled()) return;
    if (ArenaManager* arena = ArenaManager::Find(); arena && arena->_isPlaying) return;
    UIManager* ui = UIManager::Find();
    if (!ui || !ui->_checkInternetView) return;
    _offlineNoticePending = false;
    if (ui->_checkInternetView->GetGameObject()->ActiveSelf()) return;
    ui->ShowCheckInternet();
}

void GameManager::HandleKeys() {
    if (!engine::Input::HasInstance()) return;
    const engine::Input& in = engine::Input::Instance();
    if (in.GetKeyDown(engine::KeyCode::Escape)) {
        OnEscape();
        return;
    }
    // The pause keys (P unless the player bound others) and Start on a pad are the pause button of
    // a match (in the tutorial, the offer to skip it).
    if (KeyBindings::PauseDown() || in.GetGamepadButtonDown(engine::GamepadButton::Start)) {
        ArenaManager* arena = ArenaManager::Find();
        UIManager* ui = UIManager::Find();
        if (TutorialManager* tutorial = TutorialManager::Running()) {
            if (!(ui && ui->TopmostDialog())) tutorial->OfferSkip();
            return;
        }
        if (arena && arena->_isPlaying && !(ui && ui->TopmostDialog())) arena->OnClickPause();
    }
}

void GameManager::OnEscape() {
    // A full-screen ad or the leaderboard on top answers alone, through its close button if shown.
    if (const PlatformUI::Screen screen = PlatformUI::TopmostScreen(); screen.root) {
        if (screen.close) screen.close->Click();
        return;
    }
    UIManager* ui = UIManager::Find();
    if (Popup* top = ui ? ui->TopmostDialog() : nullptr) {
        // Only the topmost dialog answers, and only through its own close button.
        engine::Button* close = top->_btnClose.Get();
        if (close && close->GetGameObject()->ActiveInHierarchy() && top->_isAllowClick) close->Click();
        return;
    }
    if (TutorialManager* tutorial = TutorialManager::Running()) {
        tutorial->OfferSkip();
        return;
    }
    if (ArenaManager* arena = ArenaManager::Find(); arena && arena->_isPlaying) arena->OnClickPause();
}

void GameManager::OnFocusChanged(bool hasFocus) {
    if (hasFocus) return;
    ArenaManager* arena = ArenaManager::Find();
    if (!arena || !arena->_isPlaying || !arena->_isAllowPause) return;
    UIManager* ui = UIManager::Find();
    if (ui && ui->TopmostDialog()) return;  // a dialog holds the match already
    engine::Log::Info("===> The window lost focus: the match pauses");
    arena->OnClickPause();
}

void GameManager::OnApplicationQuit() {
    if (engine::TextInput* field = _inputName.Get(); field && field->IsFocused())
        field->DeactivateInputField();
}

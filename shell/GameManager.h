#pragma once
// The boot object and the home-screen controller. Created in the boot scene, it fixes the frame rate
// and orientation, loads every model and sprite catalogue before the first frame, builds the game
// scene in the background and survives the switch. It owns the home screen's buttons and fields
// (play, challenge, shop, settings, map, lucky wheel, leaderboard, name, avatar), the play debounce,
// the connectivity check and the desktop keys (Escape, focus loss).
#include <functional>
#include <string>
#include <string_view>

#include "core/Config.h"
#include "core/Singleton.h"
#include "engine/scene/routine.h"

namespace engine {
class Image;
class Text;
class TextInput;
}  // namespace engine

class LoadingScreen;

class GameManager : public Singleton<GameManager> {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int TWEEN_CAPACITY = 1500;
    static constexpr int SEQUENCE_CAPACITY = 50;
    static constexpr int GAME_SCENE = 1;
    static constexpr int WEAPON_FAMILIES = 20;
    static constexpr float BLOCK_START_GAME_TIME = 1.0f;  // real seconds between two accepted plays
    static constexpr int NAME_MAX_LENGTH = 16;            // code points
    static constexpr const char* FLAG_FOLDER = "Sprites/Flags/";

    // ---- home screen (set by the game scene's builder) ----
    engine::Ref<engine::TextInput> _inputName;
    engine::Ref<engine::Text> _lbLevel;
    engine::Ref<engine::Image> _imgAvatar;
    engine::Ref<engine::GameObject> _btnDailyReward;
    engine::Ref<engine::GameObject> _btnLeaderBoard;

    engine::Ref<LoadingScreen> _loadingScreen;
    Config::GAME_MODE _gameMode = Config::GAME_MODE::ARENA;
    bool _isBlockStartGame = false;  // true during the second after an accepted play

    // Builds the game scene into the active scene, a step a frame, and says when it is done. Set
    // before the boot object first runs; a GameManager without one (made on demand, as in tests)
    // only keeps the game mode.
    std::function<bool()> _sceneBuilder;
    // The first OnLoadingDone presses play at once (the --arena shortcut).
    bool _playOnLoad = false;

    GameManager() = default;
    GameManager(const GameManager&) = default;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Without a GameManager in the scene the mode reads as ARENA.
    static Config::GAME_MODE CurrentGameMode();
    static void SetCurrentGameMode(Config::GAME_MODE mode);

    // ---- boot ----
    engine::Routine LoadAsynch(int sceneIndex);
    // The game scene has been built (polled once a frame).
    bool IsSceneLoaded() const { return _sceneLoaded; }
    // The loading screen is over: the home screen (or the tutorial on a first run). Waits for the
    // game scene when it is not ready yet; runs once.
    void OnLoadingDone();
    bool IsLoadingDone() const { return _loadingDone; }

    // ---- home buttons ----
    void OnClickPlay();
    engine::Routine BlockStartGame();
    void OnClickChallenge();
    void OnClickShop();
    void OnClickSetting();
    void OnClickSelectMap();
    void OnClickDailyReward();
    void OnClickConnectGGS();
    void SelectChangeAvatar();

    // ---- name, level and avatar ----
    void OnEndInput();
    // A non-blank field is stored as the name (made safe first); a blank one gets the stored name
    // back.
    void CheckInput();
    void CheckAvatar();
    void OnLoadInfoPlayer();

    // What a typed name becomes: valid UTF-8 (bad bytes dropped), no control characters, trimmed,
    // at most NAME_MAX_LENGTH code points. Empty when nothing printable is left.
    static std::string CleanName(std::string_view typed);

    // ---- device ----
    static bool CheckInternetConnection();
    // A handled error, reported as one error line of the local log.
    static void ShowLogBugSnag(const std::string& mess);

    // Escape: closes the topmost dialog that can be closed, else offers to skip the tutorial while it
    // runs, else pauses a running match. Called by
    // Update on the key; public for the window loop's tests.
    void OnEscape();
    // The window lost focus: a running match pauses.
    void OnFocusChanged(bool hasFocus);
    // The app is closing: an unfinished name edit is committed.
    void OnApplicationQuit();

private:
    engine::Routine BuildGameScene();
    void CheckConnection();
    void HandleKeys();
    // F11 or the settings switched the window: the choice goes to the profile.
    void KeepWindowChoice();

    bool _sceneLoaded = false;
    bool _loadingDone = false;
    bool _loadingDoneAsked = false;
    bool _hasLoadingScreen = false;
    // Offline notice: the dialog opens once for each change to offline.
    bool _wasReachable = true;
    bool _offlineNoticePending = false;
    int64_t _focusHandle = 0;
    bool _fullscreenSeen = false;
};

#pragma once
// The arena results: best rank and kills, the fish preview with the weapon level it reached and its
// heads, and the head count that flies those heads into the level bar, applies the level rule and
// announces a level-up. Below the bar: the bonus heads for a rewarded ad, the x5 fast-forward, and
// the ways on (replay, home, map choice). A scene object rather than a created dialog.
//
// Leaving the results is always safe: every way out stops the count, puts the time scale back to 1
// and, when the count had raised the level without announcing it yet, shows the unlock dialog first
// and leaves once it closes.
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/routine.h"
#include "progression/ShopData.h"
#include "shell/Popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class PlayerModel;
class PlayerModelInfo;

class EndGameView : public Popup {
public:
    static constexpr float SKIP_TIME_SCALE = 5.0f;
    static constexpr float COUNT_START_WAIT = 0.5f;  // game seconds before the first head flies
    static constexpr float HEAD_FLIGHT = 0.5f;
    static constexpr float HEAD_INTERVAL = 0.3f;
    static constexpr float COUNT_END_WAIT = 0.5f;
    static constexpr int BONUS_LAST_LEVEL = 35;  // no bonus offer from here on

    // ---- scene ----
    engine::Ref<engine::Text> _lbRank;
    engine::Ref<engine::Text> _lbKill;
    engine::Ref<PlayerModelInfo> _playerModel;
    engine::Ref<engine::Image> _imgFishUnlock;
    engine::Ref<engine::Text> _lbNextLevel;
    engine::Ref<engine::Text> _lbFishName;
    engine::Ref<engine::Text> _lbProgression;
    engine::Ref<engine::Image> _imgProgression;       // the bar, filled 0-1
    engine::Ref<engine::GameObject> _prefFishHeadUI;  // one head picture (FishHead)
    engine::Ref<engine::GameObject> _icFish;          // where the heads fly to
    engine::Ref<engine::GameObject> _btnSkip;
    engine::Ref<engine::GameObject> _btnAds;
    std::vector<engine::Ref<engine::Text>> _textAdsReward;  // both show the bonus
    engine::Ref<engine::GameObject> _panelUnlock;
    engine::Ref<engine::GameObject> _btnMap;
    // Buttons wired to the operations below.
    engine::Ref<engine::GameObject> _btnReplay;
    engine::Ref<engine::GameObject> _btnHome;

    // ---- state ----
    std::vector<engine::Ref<engine::GameObject>> _listFishHead;  // still waiting to fly
    std::optional<ItemShopData> _unlockData;                     // the next level's item; none: a map
    bool _isLevelUp = false;
    int _adsBonusHead = 0;
    engine::RoutineHandle _showProgression;

    EndGameView() = default;
    EndGameView(const EndGameView&) = default;

    void Awake() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

    void ShowPlayerResult();
    void ShowPlayerProgression();
    void HidePanel();
    void SpawnFishHead();
    engine::Routine ShowProgression();
    bool CheckLevelUpLogic(int totalHead);
    void SetInfoAdsReward(int value);

    void OnClickMap();
    void OnClickReplay();
    void OnClickHome();
    void OnClickSkip();
    void OnClickAdsBonus();
    void OnClickHide() override;

    // The unlock dialog closed over the results: a leave that waited for it goes on now; otherwise
    // the panel is rebuilt for the new level (or hidden at the last one).
    void OnUnlockClosed();

    // True while the head count runs.
    bool IsCounting() const { return _counting; }
    // A level-up was written and its unlock dialog has not been shown yet.
    bool IsUnlockPending() const { return _unlockPending; }

private:
    // The player's fish model of the match just played, or null.
    static PlayerModel* MatchModel();
    void RefreshProgressLabel(int shown, int target);
    void ShowMapButton();
    // The level-up actions: the unlock dialog, and no heads left to show.
    void AnnounceLevelUp();
    void StopCount();
    // Every way out: the count stops, time scale 1; a pending unlock is shown first.
    void Leave(std::function<void()> leave);
    void HeadArrived(engine::GameObject* head, int currentCollected, int targetHead);

    bool _counting = false;
    bool _unlockPending = false;
    int _arrived = 0;  // heads landed in this count
    std::vector<engine::Ref<engine::GameObject>> _flyingHeads;
    std::function<void()> _pendingLeave;
};

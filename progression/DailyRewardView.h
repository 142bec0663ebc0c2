#pragma once
// The lucky wheel: a free spin every 24 hours and, while it cools down, a spin for a rewarded ad
// every 4 hours. Four sectors, equally likely: two pay 10 heads, two pay the next wheel trail (15
// heads once every one is won). The left panel browses the trails still to win, the right one shows
// the level progress and the next unlock. Cool-downs live in the profile as the local moment the
// spin is available again and are counted down second by second while the dialog is open.
//
// The wheel turns for 4 s of real time. While it turns, taps on the spin buttons and re-checks on
// regaining focus are ignored, and the spin's cool-down is written as it starts, so one spin pays
// one prize. A cool-down further away than its full length (a clock set back, a tampered profile)
// is brought back to now + its length.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/device/device.h"
#include "engine/scene/routine.h"
#include "progression/ShopData.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// Maps a spin's progress 0-1 to the turned fraction 0-1, linearly between its keys.
struct SpinCurve {
    std::vector<engine::Vec2> keys;  // progress, fraction; progress rising
    float Evaluate(float p) const;
};

class DailyRewardView : public Popup {
public:
    static constexpr float SPIN_DURATION = 4.0f;
    static constexpr int SECTOR_COUNT = 4;
    static constexpr int HEAD_PRIZE = 10;
    static constexpr int GIFT_HEAD_PRIZE = 15;
    static constexpr std::chrono::hours DAILY_COOL_DOWN{24};
    static constexpr std::chrono::hours ADS_COOL_DOWN{4};
    static constexpr const char* TEXT_SPIN = "+1 Spin";
    static constexpr const char* TEXT_READY_IN = "Ready in";

    engine::Ref<engine::GameObject> _rotor;
    std::vector<int> _listAngle = {360, 90, 180, 270};
    float _finalAngle = 0;
    float _startAngle = 0;
    engine::Ref<engine::Button> _btnSpinAds;
    engine::Ref<engine::Button> _btnSpinDaily;
    engine::Ref<engine::GameObject> _icAds;
    std::vector<engine::Ref<engine::Text>> _listBtnText;
    int _result = 0;
    SpinCurve _curve;
    engine::Ref<engine::Image> _item;
    engine::Ref<engine::Text> _descriptionTxt;
    engine::Ref<engine::Text> _itemName;
    engine::Ref<engine::GameObject> _leftPanel;
    engine::Ref<engine::GameObject> _rightPanel;
    std::vector<ItemShopData> _listItemShopData;
    int _currentItemShopIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> _listBtnItemShop;  // 0 next, 1 previous
    engine::Ref<engine::Text> _textTimeFree;
    engine::Ref<engine::Text> _textTimeAds;
    engine::RoutineHandle _countingDaily;
    engine::RoutineHandle _countingAds;
    engine::Ref<engine::GameObject> _timeDaily;
    bool _isHaveNoGift = false;
    std::vector<engine::Ref<engine::GameObject>> _listGift;
    std::vector<engine::Ref<engine::GameObject>> _list15FishHead;
    bool _isSpining = false;
    std::optional<ItemShopData> _unlockData;  // none: the next level opens a map
    engine::Ref<engine::Text> _lbNextLevel;
    engine::Ref<engine::Image> _imgItemUnlock;
    engine::Ref<engine::Text> _lbItemName;
    engine::Ref<engine::Text> _lbProgression;
    engine::Ref<engine::Image> _imgProgression;
    engine::Ref<engine::GameObject> _icFish;

    DailyRewardView();
    DailyRewardView(const DailyRewardView& o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

    void OnFadeIn() override;
    void OnClickHide() override;

    void OnClickSpinDaily();
    void OnClickSpinAds();
    void OnClickItem(int state);

    void SetLeftPanel();
    void CheckTrail();
    void SetGiftInRotor();
    void SetNextPreButton();
    void SetRightPanel();

    void SetInfoSpinDailyTime();
    void SetInfoSpinAdsTime();
    engine::Routine CountingDailyTime();
    engine::Routine CountingAdsTime();
    static bool CheckSpinReady(const std::string& time);
    static std::chrono::seconds GetTimeLeft(const std::string& time);
    void SetTimeText(std::chrono::seconds t, bool isDaily);
    static std::string FormatText(int number);
    void SetSpinTime(bool isDaily);
    // Brings a cool-down further away than its full length back to now + that length.
    static void ClampSpinTime(bool isDaily);

    void DoSpin(bool isDaily);
    engine::Routine RotateTheWheel(bool isDaily);
    void GetGift();
    void ReceiveTrail();
    void ReceiveFishHead(int totalHead);
    bool CheckLevelUpLogic(int totalHead);

    // The rotor's angle now, in degrees.
    float RotorAngle() const;

private:
    void ShowTrail(int index);
    void StartCountingDaily();
    void StartCountingAds();
    engine::Device::FocusHandle _focus = 0;
};

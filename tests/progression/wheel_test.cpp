// The lucky wheel on the shipped content: cool-downs on a clock the test sets, the 4 s turn on real
// time, the prizes through the level rule, and the guards that keep one spin to one prize.
#include <chrono>
#include <string>

#include "core/UserData.h"
#include "engine/device/local_time.h"
#include "progression/DailyRewardView.h"
#include "progression/LevelRule.h"
#include "progression_fixture.h"
#include "tests/support/Ads.h"

using namespace progression_test;
using namespace std::chrono_literals;

namespace {

// The third of July 2024, 18:05:09: the moment every test's clock starts at.
const engine::LocalTime T0 = engine::MakeLocalTime(2024, 7, 3, 18, 5, 9);
// Wheel trails in the shipped catalogue: reserved, no level.
const std::vector<int> WHEEL_TRAILS = {5, 6, 7, 10, 11, 12};

// The wheel reads two clocks. Cool-downs follow the device clock, which stands still until a test
// moves it, while the turn follows the frames that are run.
class WheelTest : public ProgressionTest {
protected:
    void BeforeScene() override { engine::Device::Current().SetNow(T0); }

    DailyRewardView* Wheel() const { return _ui->_dailyRewardView.Get(); }
    // Waits out the fade-in before handing the view back. It returns a value, so it can't use a
    // fatal assertion; callers check the pointer themselves.
    DailyRewardView* OpenWheel() {
        _ui->ShowDailyRewardView();
        Seconds(Popup::FADE_IN_DURATION + 0.1);
        DailyRewardView* w = Wheel();
        EXPECT_TRUE(Open(w));
        return w;
    }
    // Ready means visible and able to be pressed. ShownButton below asks only for visible, which
    // is how a button that is cooling down is told from one that is hidden.
    static bool Ready(const engine::Ref<engine::Button>& b) {
        return b && b->GetGameObject()->ActiveInHierarchy() && b->Interactable();
    }
    static bool ShownButton(const engine::Ref<engine::Button>& b) {
        return b && b->GetGameObject()->ActiveInHierarchy();
    }
    // Real-time frames of a whole turn and a little more.
    void Turn() {
        // The division is cut to whole frames, and the extra 0.2 s more than makes up for the part
        // that is lost.
        for (int i = 0; i < static_cast<int>((DailyRewardView::SPIN_DURATION + 0.2f) / FRAME); ++i) Frames(1);
    }
    // Losing and regaining focus makes the wheel compare its cool-downs with the clock again.
    // Tests that move the clock call this afterwards, since SetNow alone does not refresh the
    // buttons.
    void Regain() {
        engine::Device::Current().SetFocus(false);
        engine::Device::Current().SetFocus(true);
    }
    // With no wheel trail left to win, the gift sectors pay heads instead, which makes every prize
    // countable.
    static void OwnAllWheelTrails() {
        for (int t : WHEEL_TRAILS) UserData::Instance()->SetTrailUnlockStatus(t, 1);
    }
    static int TrailState(int t) { return UserData::UnlockStateAt(UserData::_trailUnlockStatus(), t); }
};

TEST_F(WheelTest, FirstOpeningOffersTheFreeSpinAndHidesTheAdSpin) {
    DailyRewardView* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Ready(w->_btnSpinDaily));
    EXPECT_FALSE(ShownButton(w->_btnSpinAds));
    EXPECT_FALSE(Shown(w->_timeDaily));
    // Nothing is owned yet, so all six wheel trails are still on offer.
    EXPECT_EQ(w->_listItemShopData.size(), WHEEL_TRAILS.size());
    EXPECT_TRUE(Shown(w->_leftPanel));
    EXPECT_TRUE(Shown(w->_rightPanel));
}

TEST_F(WheelTest, AFreeSpinTurnsFourSecondsAndCoolsDownForExactlyOneDay) {
    DailyRewardView* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    Press(w->_btnSpinDaily);
    EXPECT_TRUE(w->_isSpining);
    // The end of the cool-down is stored at the press, not when the wheel stops: 3 July 18:05:09
    // plus a day, written month first. Leaving in the middle of a turn therefore can't win back
    // the free spin.
    EXPECT_EQ(UserData::_dailySpinTime(), "07/04/2024 18:05:09");
    // The close button is refused while the wheel turns.
    w->OnClickHide();
    // Gives a wrongly accepted close enough frames to show.
    Frames(30);
    EXPECT_TRUE(Open(w));
    Turn();
    EXPECT_FALSE(w->_isSpining);
    EXPECT_EQ(UserData::_totalSpinCount(), 1);
    EXPECT_EQ(UserData::_dailySpinCount(), 1);
    // Stopped on its sector's angle, where the next spin starts.
    EXPECT_FLOAT_EQ(w->RotorAngle(), w->_finalAngle);
    // The next start angle is the sector's angle without its full turns and with the sign
    // reversed; a listed angle of 405, for instance, would give -45.
    EXPECT_FLOAT_EQ(w->_startAngle,
                    -static_cast<float>(w->_listAngle[static_cast<size_t>(w->_result)] % 360));
    EXPECT_FALSE(Ready(w->_btnSpinDaily));
    EXPECT_TRUE(Shown(w->_timeDaily));
    // Still a whole day although the turn took four seconds, because the device clock has not been
    // moved.
    EXPECT_EQ(TextOf(w->_textTimeFree), "24:00:00");
    EXPECT_TRUE(Ready(w->_btnSpinAds)) << "the ad spin is offered while the free one cools down";

    // One second before the end the button is still off, and at exactly 24 hours it is on, so the
    // end itself counts as ready.
    engine::Device::Current().SetNow(T0 + 24h - 1s);
    Regain();
    EXPECT_FALSE(Ready(w->_btnSpinDaily));
    EXPECT_EQ(TextOf(w->_textTimeFree), "00:00:01");
    engine::Device::Current().SetNow(T0 + 24h);
    Regain();
    EXPECT_TRUE(Ready(w->_btnSpinDaily));
    EXPECT_FALSE(ShownButton(w->_btnSpinAds));
}

TEST_F(WheelTest, TheFreeCountdownEndsOnItsOwnAndHidesTheAdSpin) {
    UserData::_dailySpinTime(UserData::FormatSpinTime(T0 + 3s));
    DailyRewardView* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(ShownButton(w->_btnSpinAds));
    // Re-checks restart the countdown rather than add one.
    Regain();
    Regain();
    // The clock moves without a focus change, so only the running countdown can notice. The 1.1 s
    // that follow cover one of its steps.
    engine::Device::Current().SetNow(T0 + 3s);
    Seconds(1.1);
    EXPECT_TRUE(Ready(w->_btnSpinDaily));
    EXPECT_FALSE(Shown(w->_timeDaily));
    EXPECT_FALSE(ShownButton(w->_btnSpinAds));
}

TEST_F(WheelTest, AnAdSpinCoolsDownForExactlyFourHours) {
    test_support::ReadyRewardedAd();
    // Keeps the free spin cooling down for ten hours, since the ad spin is offered only while the
    // free one is not available.
    UserData::_dailySpinTime(UserData::FormatSpinTime(T0 + 10h));
    DailyRewardView* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(TextOf(w->_listBtnText[0]), DailyRewardView::TEXT_SPIN);
    Press(w->_btnSpinAds);
    // The wheel starts once the ad has been watched, so the turn is run after this and not after
    // the press.
    test_support::WatchAd();
    Turn();
    // Measured from the spin, 18:05:09 becomes 22:05:09, and the free spin's own ten hours do not
    // matter.
    EXPECT_EQ(UserData::_adsSpinTime(), UserData::FormatSpinTime(T0 + 4h));
    EXPECT_EQ(UserData::_isUsedAdsSpin(), 1);
    EXPECT_EQ(UserData::_totalSpinCount(), 1);
    EXPECT_FALSE(Ready(w->_btnSpinAds));
    EXPECT_EQ(TextOf(w->_listBtnText[0]), DailyRewardView::TEXT_READY_IN);
    EXPECT_EQ(TextOf(w->_textTimeAds), "04:00:00");

    engine::Device::Current().SetNow(T0 + 4h - 1s);
    Regain();
    EXPECT_FALSE(Ready(w->_btnSpinAds));
    engine::Device::Current().SetNow(T0 + 4h);
    Regain();
    EXPECT_TRUE(Ready(w->_btnSpinAds));
    EXPECT_EQ(TextOf(w->_listBtnText[1]), DailyRewardView::TEXT_SPIN);
}

TEST_F(WheelTest, AFocusRegainOrAnotherTapMidSpinGivesOnePrize) {
    SetProfile({3, 0, 0});  // 12 heads to leave level 3: one 10-head prize never levels up
    OwnAllWheelTrails();    // every sector pays heads
    DailyRewardView* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    Press(w->_btnSpinDaily);
    Seconds(1.0);
    Regain();
    // The handlers are called directly, because a press would go through the buttons and might
    // never reach the check for a wheel already turning.
    w->OnClickSpinDaily();
    w->OnClickSpinAds();
    Seconds(1.0);
    Regain();
    Turn();
    EXPECT_EQ(UserData::_totalSpinCount(), 1);
    // Sectors 1 and 3 pay 10 heads; the others hold a gift, which has become 15 heads here.
    const int prize = w->_result == 1 || w->_result == 3 ? 10 : 15;
    // Level and heads are folded into one number. A prize of 10 gives 310; 15 passes the 12 needed
    // and gives 400, with the surplus dropped. A second 10 on top of the first would give 400
    // instead of 310, so a double payment shows.
    EXPECT_EQ(UserData::_userLevel() * 100 + UserData::_userFishCollected(), prize >= 12 ? 400 : 300 + prize);
    // After the turn the button stays off: the cool-down was written as the spin began.
    Regain();
    EXPECT_FALSE(Ready(w->_btnSpinDaily));
}

TEST_F(WheelTest, TheTurnRunsOnRealTime) {
    DailyRewardView* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    // At scale 0 a turn on game time would never end, and at scale 5 it would be over in 0.8 s.
    // The check after two seconds and the one after the turn catch both.
    for (float scale : {0.0f, 5.0f}) {
        // The round before left a cool-down behind, so it is cleared and the wheel reads it again
        // before the next press.
        UserData::_dailySpinTime("");
        w->SetInfoSpinDailyTime();
        engine::Time::SetTimeScale(scale);
        Press(w->_btnSpinDaily);
        Frames(static_cast<int>(2.0f / FRAME));
        EXPECT_TRUE(w->_isSpining) << "time scale " << scale;
        Turn();
        EXPECT_FALSE(w->_isSpining) << "time scale " << scale;
        engine::Time::SetTimeScale(1);
        Seconds(3.5);  // the unlock or toast of the prize settles
        // The sector is not fixed in this test, so the prize may or may not have opened the unlock
        // dialog.
        if (Open(Unlock())) Unlock()->OnClickConfirm();
        Seconds(1);
    }
}

struct PrizeCase {
    const char* name;
    int sector;
    ProfileSetup profile;
    bool allTrailsOwned;
    int levelAfter;
    int collectedAfter;
    bool unlockOpens;
};

TEST_F(WheelTest, PrizesFollowTheSectorAndTheLevelRule) {
    // Heads are added and compared with the level's need. At level 3, 2 + 10 reaches 12 and gives
    // level 4 with 0 heads, while 0 + 10 stays at level 3 with 10. Level 37 is the last, so heads
    // there are not even stored.
    const PrizeCase cases[] = {
        {"10 heads at level 0 reach the 5 needed", 1, {0, 0, 0}, false, 1, 0, true},
        {"10 heads at level 3 with 2 reach 12", 3, {3, 2, 0}, false, 4, 0, true},
        {"10 heads below the need", 1, {3, 0, 0}, false, 3, 10, false},
        {"every wheel trail owned gives 15 heads", 2, {8, 0, 0}, true, 8, 15, false},
        {"heads at the last level do nothing", 1, {37, 0, 3}, false, 37, 0, false},
        {"15 heads at the last level do nothing", 0, {37, 0, 3}, true, 37, 0, false},
    };
    for (const PrizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only trail 0 is owned at the start of each round, which undoes a round that owned all
        // the wheel trails.
        UserData::_trailUnlockStatus("1000000000000");
        if (c.allTrailsOwned) OwnAllWheelTrails();
        const std::string trailsBefore = UserData::_trailUnlockStatus();
        SetProfile(c.profile);
        DailyRewardView* w = Wheel();
        ASSERT_NE(w, nullptr);
        // The same view serves every round, so this flag is cleared by hand before the wheel is
        // opened with a new profile.
        w->_isHaveNoGift = false;
        w = OpenWheel();
        ASSERT_NE(w, nullptr);
        // The panel on the right is hidden at the last level, where heads have nothing left to
        // fill.
        EXPECT_EQ(Shown(w->_rightPanel), c.profile.level < 37);
        // Sets the sector and pays it directly, which skips the turn and its random result.
        w->_result = c.sector;
        w->GetGift();
        EXPECT_EQ(UserData::_userLevel(), c.levelAfter);
        EXPECT_EQ(UserData::_userFishCollected(), c.collectedAfter);
        EXPECT_EQ(UserData::_trailUnlockStatus(), trailsBefore);
        EXPECT_EQ(Open(Unlock()), c.unlockOpens);
        if (c.allTrailsOwned) {
            EXPECT_FALSE(Shown(w->_leftPanel));
            EXPECT_FALSE(Shown(w->_listGift[0]));
            EXPECT_TRUE(Shown(w->_list15FishHead[0]));
        }
        Seconds(0.5);
        if (Open(Unlock())) Unlock()->OnClickConfirm();
        w->OnClickHide();
        Seconds(1.0);
    }
}

TEST_F(WheelTest, AGiftSectorOwnsTheFirstWheelTrailLeft) {
    UserData::Instance()->SetTrailUnlockStatus(5, 1);
    DailyRewardView* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    w->OnClickItem(0);  // the left panel shows the second trail; the prize is still the first
    w->_result = 2;
    w->GetGift();
    // Trail 5 is owned already, so the first one left is 6. It is taken off the list when won,
    // leaving four trails with 7 in front.
    EXPECT_EQ(TrailState(6), 1);
    EXPECT_EQ(TrailState(7), 0);
    EXPECT_EQ(UserData::_selectedTrail(), 0) << "won, not selected";
    EXPECT_EQ(UserData::_isReceivedSpinReward(), 1);
    ASSERT_TRUE(Open(Unlock()));
    EXPECT_TRUE(Unlock()->_isShowOnly);
    EXPECT_EQ(w->_listItemShopData.size(), WHEEL_TRAILS.size() - 2);
    EXPECT_EQ(w->_listItemShopData.front().itemIndex, 7);
}

TEST_F(WheelTest, AClockSetBackOrAFutureTextNeverWaitsLongerThanTheCoolDown) {
    struct Case {
        const char* name;
        std::string daily;
        std::string ads;
    };
    // An end further away than the cool-down itself can't be genuine, so it is cut back: 72 hours
    // become 24 for the free spin, and 50 become 4 for the ad spin.
    const Case cases[] = {
        {"a clock set back three days", UserData::FormatSpinTime(T0 + 72h),
         UserData::FormatSpinTime(T0 + 50h)},
        {"a tampered profile", "12/31/2099 23:59:59", "01/01/2099 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::_dailySpinTime(c.daily);
        UserData::_adsSpinTime(c.ads);
        DailyRewardView* w = OpenWheel();
        ASSERT_NE(w, nullptr);
        // The shortened time is also written back to the profile, not just shown, so the wait does
        // not grow again at the next opening.
        EXPECT_EQ(UserData::_dailySpinTime(), UserData::FormatSpinTime(T0 + 24h));
        EXPECT_EQ(UserData::_adsSpinTime(), UserData::FormatSpinTime(T0 + 4h));
        EXPECT_EQ(TextOf(w->_textTimeFree), "24:00:00");
        EXPECT_EQ(TextOf(w->_textTimeAds), "04:00:00");
        // Closed between rounds because the correction is made when the wheel opens.
        w->OnClickHide();
        Seconds(1.0);
    }
    // Unreadable text counts as ready.
    UserData::_dailySpinTime("not a time");
    DailyRewardView* w = OpenWheel();
    EXPECT_TRUE(Ready(w->_btnSpinDaily));
}

TEST(WheelText, CountdownTextIsHoursMinutesSecondsTwoDigitsEach) {
    EXPECT_EQ(DailyRewardView::FormatText(0), "00");
    EXPECT_EQ(DailyRewardView::FormatText(9), "09");
    EXPECT_EQ(DailyRewardView::FormatText(24), "24");
    SpinCurve curve;
    // Values between keys lie on a straight line: 0.25 is halfway to the key at 0.5, so it gives
    // half of 0.8. Before the first key and after the last, the end values hold.
    curve.keys = {{0, 0}, {0.5f, 0.8f}, {1, 1}};
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.4f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 1);
}

}  // namespace

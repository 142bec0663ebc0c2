// The arena results on the real scene: the level rule as the head count applies it, the bonus offer,
// the last levels, the preview's heads and pivots, the first map, the trial that ends with its
// match, and leaving the results at any moment of the count.
#include <gtest/gtest.h>

#include <functional>

#include "arena/fish/Player.h"
#include "progression/LevelRule.h"
#include "progression/PlayerModelInfo.h"
#include "progression/ResultsPilot.h"
#include "progression/SelectMapView.h"
#include "services/FirebaseManager.h"
#include "services/ServicesScene.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"
#include "shell/Popups/RatingView.h"
#include "tests/progression/progression_fixture.h"
#include "tests/support/Ads.h"

using namespace progression_test;
using engine::Vec2;

namespace {

class ResultsTest : public ProgressionTest {};

// Level 0 needs 5 heads. Seven raise the level to 1 and the count restarts at 0 instead of
// carrying 2 over.
TEST_F(ResultsTest, SevenHeadsAtLevelZeroRaiseTheLevelAndAnnounceTheFish) {
    FinishMatch(Heads(7));
    // The profile is written as the results open, before any head flies.
    EXPECT_EQ(UserData::_userLevel(), 1);
    EXPECT_EQ(UserData::_userFishCollected(), 0) << "two heads past the requirement are lost";
    EXPECT_TRUE(_log.Contains("===> Analytics event level_up_1"));
    EXPECT_TRUE(Results()->IsCounting());
    EXPECT_TRUE(Shown(Results()->_btnSkip));

    // The loop ends 0.5 + 7 x 0.3 s in; the bar has gone up to 5/5 by then.
    Seconds(EndGameView::COUNT_START_WAIT + 7 * EndGameView::HEAD_INTERVAL + 0.05);
    EXPECT_EQ(TextOf(Results()->_lbProgression), "5/5");
    EXPECT_FLOAT_EQ(Results()->_imgProgression->FillAmount(), 1.0f);
    EXPECT_FALSE(Open(Unlock())) << "the dialog waits 0.5 s after the loop";
    // The loop ended at 0.5 + 2.1 = 2.6 s and the checks above ran at 2.65 s. Another 0.5 s brings
    // the clock to 3.15 s, just past the 3.1 s at which the dialog is due.
    Seconds(EndGameView::COUNT_END_WAIT);
    ASSERT_TRUE(Open(Unlock()));
    EXPECT_EQ(Sounds("head_collected"), 7u) << "one per head, each as it lands";
    EXPECT_EQ(TextOf(Unlock()->_lbTitle), "Unlock new fish!!");
    ASSERT_TRUE(Unlock()->_itemData);
    EXPECT_EQ(Unlock()->_itemData->itemIndex, 1);
    EXPECT_FALSE(Results()->IsCounting());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Model()->_listHeadIndex.empty()) << "reopening the panel shows no heads";
}

// The offer is half the match's heads, rounded down, but no more than the level's requirement
// minus those heads. A single head gives 1 / 2 = 0 and so no offer, and from level 35 the button
// stays hidden whatever the heads.
TEST_F(ResultsTest, TheBonusOfferIsHalfTheHeadsBelowTheLevelUpAndNoneFromLevel35) {
    struct Case {
        int level, collected, heads;
        int bonus;  // 0: no offer
    };
    const Case cases[] = {
        {3, 2, 4, 2},    // min(4 / 2, 12 - 4)
        {0, 0, 1, 0},    // one head: nothing to offer
        {0, 0, 0, 0},    // no heads at all
        {2, 0, 8, 1},    // min(8 / 2, 9 - 8)
        {34, 0, 10, 5},  // the last level with an offer
        {35, 0, 10, 0}, {36, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << ", " << c.collected << " collected, " << c.heads << " heads");
        // Each case stays below its requirement, because a level-up would reset the collected
        // count and open the unlock dialog instead of leaving the offer to be checked.
        SetProfile({c.level, c.collected});
        FinishMatch(Heads(c.heads));
        Seconds(CountSeconds(c.heads) + 0.1);
        EXPECT_EQ(UserData::_userLevel(), c.level) << "no level-up";
        EXPECT_EQ(UserData::_userFishCollected(), c.collected + c.heads);
        EXPECT_EQ(Shown(Results()->_btnAds), c.bonus > 0);
        if (c.bonus > 0) {
            EXPECT_EQ(Results()->_adsBonusHead, c.bonus);
            for (const auto& label : Results()->_textAdsReward)
                EXPECT_EQ(TextOf(label), std::string("+").append(std::to_string(c.bonus)));
        }
        if (c.heads == 0) {
            EXPECT_TRUE(_log.Contains("Velquor => ShowProgression crash: _listFishHead.Count <= 0"));
        }
        // Closes the results so that the next case opens them afresh instead of reading this one's
        // labels and buttons.
        _ui->ShowMainView(true);
        Frames(1);
    }
}

// The match brings the count from 2 to 6, and the offer is worth min(4 / 2, 12 - 4) = 2 more. The
// same button is pressed twice, first with no ad ready and then with one, so the two outcomes
// differ only in the ad.
TEST_F(ResultsTest, TheBonusAddsItsHeadsForAWatchedAdAndNothingWithout) {
    SetProfile({3, 2});
    FinishMatch(Heads(4));
    Seconds(CountSeconds(4) + 0.1);
    ASSERT_TRUE(Shown(Results()->_btnAds));

    Press(Results()->_btnAds);
    EXPECT_EQ(UserData::_userFishCollected(), 6) << "no ad, no heads";
    EXPECT_TRUE(Shown(Results()->_btnAds)) << "the offer stays";

    test_support::ReadyRewardedAd();
    Press(Results()->_btnAds);
    // The heads are granted when the ad has been watched, not when the button is pressed. 6 + 2 =
    // 8 is still short of 12, so no dialog follows.
    test_support::WatchAd();
    EXPECT_EQ(UserData::_userFishCollected(), 8);
    EXPECT_EQ(TextOf(Results()->_lbProgression), "8/12");
    EXPECT_FALSE(Shown(Results()->_btnAds));
    EXPECT_FALSE(Open(Unlock()));
}

TEST_F(ResultsTest, ABonusThatReachesTheRequirementAnnouncesTheLevelUp) {
    SetProfile({4, 7});  // 15 needed
    FinishMatch(Heads(6));
    Seconds(CountSeconds(6) + 0.1);
    // The cap subtracts this match's heads, not the collected total. The total is already 7 + 6 =
    // 13, which would leave 2, yet the offer is 3.
    ASSERT_EQ(Results()->_adsBonusHead, 3);  // min(6 / 2, 15 - 6)
    // Replaces the 13 in the profile after the offer was fixed at 3, so that 12 + 3 lands exactly
    // on the 15 needed. Reaching the requirement is enough; it need not be passed.
    UserData::_userFishCollected(12);        // three short, as if a wheel prize had come in meanwhile
    test_support::ReadyRewardedAd();
    Press(Results()->_btnAds);
    test_support::WatchAd();
    EXPECT_EQ(UserData::_userLevel(), 5);
    EXPECT_EQ(UserData::_userFishCollected(), 0);
    EXPECT_EQ(TextOf(Results()->_lbProgression), "0/15");
    EXPECT_TRUE(Open(Unlock()));
}

TEST_F(ResultsTest, AtTheLastLevelThereIsNoProgressionPanel) {
    // The third value opens a map. That is why the map button shows here although the progression
    // panel and the skip button do not.
    SetProfile({37, 0, 1});
    FinishMatch(Heads(9));
    EXPECT_FALSE(Shown(Results()->_panelUnlock));
    EXPECT_FALSE(Shown(Results()->_btnSkip));
    EXPECT_TRUE(Shown(Results()->_btnMap));
    Seconds(3);
    EXPECT_EQ(UserData::_userLevel(), 37);
    EXPECT_EQ(UserData::_userFishCollected(), 0);
    EXPECT_FALSE(Open(Unlock()));
    EXPECT_EQ(LevelRule::Describe(), "level 37 (max)");
}

TEST_F(ResultsTest, RankKillsAndTheNextUnlockAreShown) {
    SetProfile({1, 3});
    // The rank is stored from zero, so 2 is shown as 3, while the kills are shown as they are.
    FinishMatch(Heads(2), 1, 2, 2);
    EXPECT_EQ(TextOf(Results()->_lbRank), "Highest Rank: 3");
    EXPECT_EQ(TextOf(Results()->_lbKill), "Total Kills: 2");
    EXPECT_EQ(TextOf(Results()->_lbNextLevel), "2");
    EXPECT_EQ(TextOf(Results()->_lbFishName), "Katana");
    EXPECT_EQ(Results()->_imgFishUnlock->Sprite(), "Sprites/Weapons/1/0");
    EXPECT_EQ(Results()->_playerModel->_weaponLevel, 1);
    // No time has passed since the results opened, so the label still has the 3 heads from before
    // the match. The count to 5 comes later.
    EXPECT_EQ(TextOf(Results()->_lbProgression), "3/7");
}

TEST_F(ResultsTest, TheFirstLevelWithoutAnItemOpensAtlantis) {
    SetProfile({5, 14});  // level 6 carries no item
    FinishMatch(Heads(3));
    EXPECT_EQ(TextOf(Results()->_lbFishName), "New Map!!");
    EXPECT_EQ(TextOf(Results()->_lbNextLevel), "6");
    // The map is unlocked in the profile as the results open, seconds before the dialog announces
    // it. That is what lets the map button show at once.
    EXPECT_EQ(UserData::_mapUnlocked(), 1);
    EXPECT_TRUE(Shown(Results()->_btnMap)) << "a map to choose now";
    Seconds(CountSeconds(3) + 0.1);
    ASSERT_TRUE(Open(Unlock()));
    EXPECT_EQ(TextOf(Unlock()->_lbTitle), "Unlock new map!!");
    EXPECT_EQ(TextOf(Unlock()->_lbDecription), "Atlantis");
    EXPECT_EQ(Unlock()->_imgItem->Sprite(), "Sprites/Maps/Thumbs/01_atlantis");
    EXPECT_TRUE(Shown(Unlock()->_btnConfirm));
    EXPECT_FALSE(Shown(Unlock()->_btnClaim));
    Seconds(0.5);
    Press(Unlock()->_btnConfirm);
    // Confirming does more than close the dialog: it also selects the new map for the next match.
    EXPECT_EQ(UserData::_selectedMap(), 1) << "the new map is the next one played";
    // The panel comes back for the new level, with no heads left to count.
    EXPECT_TRUE(Shown(Results()->_panelUnlock));
    EXPECT_EQ(TextOf(Results()->_lbProgression), "0/18");
}

TEST_F(ResultsTest, OnlyTheLastHeadsShowForTheWeaponLevelAndEachDepartureRevealsOne) {
    SetProfile({10, 0});  // 25 needed: the heads stay the player's after the count
    FinishMatch(Heads(11), 1);
    PlayerModelInfo* preview = Results()->_playerModel.Get();
    // Heads waiting to be destroyed can still be among the children, so they are left out of the
    // count. visibleIsTail does the same.
    auto visible = [&] {
        int n = 0;
        for (engine::GameObject* h : preview->_layout->Children())
            n += h->ActiveSelf() && !h->IsDestroyPending();
        return n;
    };
    // Checks which heads show, not just how many: child j must be active exactly when j + limit >=
    // n. With 11 heads and a limit of 5, children 6 to 10 show and 0 to 5 are hidden.
    auto visibleIsTail = [&](int limit) {
        std::vector<engine::GameObject*> kids;
        for (engine::GameObject* h : preview->_layout->Children())
            if (!h->IsDestroyPending()) kids.push_back(h);
        const int n = static_cast<int>(kids.size());
        for (int j = 0; j < n; ++j)
            if (kids[static_cast<size_t>(j)]->ActiveSelf() != (j + limit >= n)) return false;
        return true;
    };
    EXPECT_EQ(preview->_layout->Children().size(), 11u);
    EXPECT_EQ(visible(), 5);
    EXPECT_TRUE(visibleIsTail(5));
    Seconds(EndGameView::COUNT_START_WAIT + 0.01);  // the first head has left the blade
    EXPECT_EQ(preview->_layout->Children().size(), 10u);
    EXPECT_EQ(visible(), 5) << "the next hidden head moved into view";
    EXPECT_TRUE(visibleIsTail(5));
    // Heads leave at 0.5 s and then every 0.3 s. The clock is now at 0.51 + 2.25 = 2.76 s, so
    // eight have gone, the last at 2.6 s, and three of the eleven remain. The half interval keeps
    // the check away from a departure.
    Seconds(EndGameView::HEAD_INTERVAL * 7.5);
    EXPECT_EQ(preview->_layout->Children().size(), 3u);
    EXPECT_EQ(visible(), 3) << "fewer than the limit: all show";

    // The limits by weapon level, once the count is over.
    Seconds(CountSeconds(11));
    ASSERT_FALSE(Results()->IsCounting());
    // The heads are respawned three times with no frame between, so leftovers of the previous pass
    // must not be counted. Eleven heads are enough to fill each limit, which makes the visible
    // number equal to the limit itself.
    for (int level : {0, 1, 2}) {
        preview->SetInfoWeapon(level);
        Results()->SpawnFishHead();
        EXPECT_EQ(visible(), preview->_headLimit[static_cast<size_t>(level)]) << level;
        EXPECT_TRUE(visibleIsTail(preview->_headLimit[static_cast<size_t>(level)])) << level;
    }
}

TEST_F(ResultsTest, Family15HangsFromItsOwnPivot) {
    PlayerModelInfo* preview = Results()->_playerModel.Get();
    // Family 15 is checked among others on both sides of it, so a change that moved their shared
    // 0.5 pivot would show as well.
    for (int family : {0, 7, 15, 16}) {
        SCOPED_TRACE(family);
        UserData::_selectedWeapon(family);
        preview->SetInfoWeapon(0);
        const Vec2 up = PlayerModelInfo::WeaponPivot(family);
        EXPECT_FLOAT_EQ(up.x, family == 15 ? 0.84f : 0.5f);
        EXPECT_FLOAT_EQ(up.y, 0.0f);
        // Our picture faces right: across the blade is its y, along it its x.
        const Vec2 pivot = preview->_imgWeapon->GetComponent<engine::RectTransform>()->Pivot();
        // The upright pivot (x, y) becomes (y, 1 - x) on the picture: family 15 goes from (0.84,
        // 0) to (0, 0.16), the others from (0.5, 0) to (0, 0.5).
        EXPECT_FLOAT_EQ(pivot.x, 0.0f);
        EXPECT_FLOAT_EQ(pivot.y, family == 15 ? 0.16f : 0.5f);
        EXPECT_EQ(preview->_imgWeapon->Sprite(), "Sprites/Weapons/" + std::to_string(family) + "/0");
        // The heads' layout has to sit at the same position as the weapon picture, or the heads
        // would come away from the blade.
        EXPECT_EQ(preview->_layout->GetTransform().LocalPosition(),
                  preview->_imgWeapon->GetTransform().LocalPosition());
    }
}

// A trial is a selected weapon that the profile does not own. Opening the results puts weapon 0
// back and raises the model change event, so that whatever shows the weapon can follow.
TEST_F(ResultsTest, AWeaponTriedForOneMatchIsTakenBackWhenTheResultsOpen) {
    SetProfile({1, 0});
    UserData::_selectedWeapon(3);  // a level-7 weapon, not owned: on trial
    int changes = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&changes};
    EventManager::Instance()->onPlayerModelChange.Subscribe(&counter, &Counter::Hit);
    FinishMatch(Heads(2));
    // The event was given a pointer to a local object, so it must be unsubscribed before the test
    // raises the event again or returns.
    EventManager::Instance()->onPlayerModelChange.Unsubscribe(&counter, &Counter::Hit);
    EXPECT_EQ(UserData::_selectedWeapon(), 0);
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(_log.Contains("===> Trial of WEAPON 3 ended at results"));

    // An owned weapon stays.
    UserData::Instance()->SetWeaponUnlockStatus(1, 1);
    UserData::_selectedWeapon(1);
    _ui->ShowMainView(true);
    FinishMatch(Heads(2));
    EXPECT_EQ(UserData::_selectedWeapon(), 1);
}

// The first case meets every condition and each of the others breaks just one, so a failing row
// names the condition that is not honoured.
TEST_F(ResultsTest, TheRatingOfferFollowsTheLevelTheConnectionTheFlagAndTheSwitch) {
    struct Case {
        const char* what;
        int level;
        bool online;
        int rated;
        bool enabled;
        bool offered;
    };
    const Case cases[] = {
        {"every condition met", 2, true, 0, true, true},
        {"level 0", 0, true, 0, true, false},
        {"offline", 2, false, 0, true, false},
        {"rated before", 2, true, 1, true, false},
        {"the remote switch off", 2, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetProfile({c.level, 0});
        UserData::_isRated(c.rated);
        engine::Device::Current().SetForceOffline(!c.online);
        FirebaseManager::Instance()->_enabledRating = c.enabled;
        // One head is too few for a level-up at level 0 or 2, so the unlock dialog does not come
        // into it.
        FinishMatch(Heads(1));
        Seconds(CountSeconds(1) + 0.1);
        EXPECT_EQ(Open(_ui->_ratingView.Get()), c.offered);
        // The rating dialog is hidden by hand, since one left open would make the next case look
        // as if it had been offered.
        if (RatingView* rating = _ui->_ratingView.Get()) rating->GetGameObject()->SetActive(false);
        _ui->ShowMainView(true);
        Frames(1);
    }
    engine::Device::Current().SetForceOffline(false);
}

// The headless player on the results with the real platform services: it sits through the
// interstitial, watches the rewarded ad to its end for the level-up's item, and puts the item off
// when no ad loads.
class ResultsPilotTest : public ResultsTest, public testing::WithParamInterface<bool> {};

TEST_P(ResultsPilotTest, ClaimsWithAWatchedAdAndPutsTheItemOffWithoutOne) {
    const bool adLoads = GetParam();
    ServiceSettings s;
    // Short delays and half-second ads keep the run brief while still passing through every
    // loading and showing step. The settings are installed before BuildServices so that the
    // services start with them.
    s.sdkInitDelay = s.adLoadDelay = s.bannerDelay = s.adShowDelay = 0.05f;
    s.rewardedSeconds = s.interstitialSeconds = 0.5f;
    if (!adLoads) s.adsFail = AdsFail::LOAD;
    ServiceSettings::Install(s);
    BuildServices();
    Seconds(0.5);
    // The win: the victory picture, the interstitial, then the results.
    PlayerInfoManager::Instance()->GetBotInfoQueue();
    // Starts the match as FinishMatch does but ends it through GameWinListener, because
    // FinishMatch opens the results directly and would pass over the interstitial.
    _arena->InitArena();
    Frames(2);
    Model()->_listHeadIndex = Heads(6);
    _arena->GameWinListener();
    ASSERT_TRUE(PlayResults(_engine, 60));
    EXPECT_EQ(UserData::_userLevel(), 1);
    // The level rises in both runs, as six heads exceed the five needed. Only the fish depends on
    // the ad: index 1 is unlocked and selected after a watched ad, and stays locked with fish 0
    // selected otherwise.
    EXPECT_EQ(UserData::_fishUnlockStatus()[1], adLoads ? '1' : '0');
    EXPECT_EQ(UserData::_selectedFish(), adLoads ? 1 : 0);
    EXPECT_FALSE(Open(Results()));
    EXPECT_FALSE(Open(Unlock()));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    ServiceSettings::Install(ServiceSettings{});
}

INSTANTIATE_TEST_SUITE_P(Ads, ResultsPilotTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "AdLoads" : "NoAd"; });

// ---------------------------------------------------------------------------------------------
// Leaving the results

struct Exit {
    const char* name;
    // Gets both the results and the UI manager, so that one table holds button presses as well as
    // closings that come from outside the panel.
    std::function<void(EndGameView*, UIManager*)> press;
    bool mapChooser = false;  // the map chooser opens over the results
};

class ResultsExitTest : public ResultsTest {
protected:
    // The results are gone and nothing waits on them.
    bool LeftResults() const { return !Open(Results()); }
};

// Tries each way out at every third frame of a sped-up count. Two things must hold at any moment:
// the time scale returns to 1, and the level-up already in the profile is announced before the
// player gets away.
TEST_F(ResultsExitTest, EveryWayOutAtEveryMomentLeavesTimeScaleOneAndStillAnnouncesTheLevelUp) {
    const Exit exits[] = {
        {"replay", [](EndGameView* r, UIManager*) { Press(r->_btnReplay); }},
        {"home", [](EndGameView* r, UIManager*) { Press(r->_btnHome); }},
        {"map", [](EndGameView* r, UIManager*) { Press(r->_btnMap); }, true},
        {"hidden from outside", [](EndGameView*, UIManager* ui) { ui->ShowReplayView(false); }},
        {"home screen from outside", [](EndGameView*, UIManager* ui) { ui->ShowMainView(true); }},
    };
    const int heads = 6;
    // Six heads take 2.8 s, which at five times the speed is 33.6 frames. With 4 added the limit
    // is 37, so the moments tried run from 0 to 36. The 20 frames already spent at normal speed
    // put the last ones past the end of the count.
    const int lastFrame = static_cast<int>(CountSeconds(heads) / EndGameView::SKIP_TIME_SCALE * 60) + 4;
    for (const Exit& exit : exits) {
        for (int frame = 0; frame <= lastFrame; frame += 3) {
            SCOPED_TRACE(testing::Message() << exit.name << " after " << frame << " frames at x5");
            SetProfile({0, 0, 1});  // a map open, so the map button shows
            FinishMatch(Heads(heads));
            ASSERT_EQ(UserData::_userLevel(), 1);
            Frames(20);  // the results are open and clickable
            Press(Results()->_btnSkip);
            EXPECT_FLOAT_EQ(engine::Time::TimeScale(), EndGameView::SKIP_TIME_SCALE);
            Frames(frame);
            const bool announcedBefore = Open(Unlock());
            // Late in the range the count may have finished and opened the dialog by itself. There
            // is nothing to leave early then, and the checks below cover the normal ending.
            if (Open(Results()) && !announcedBefore) exit.press(Results(), _ui);
            // No frame runs between the exit and this check, so the exit itself has to restore the
            // scale and stop the count. The check after 30 more frames catches anything that would
            // speed time up again later.
            EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
            EXPECT_FALSE(Results()->IsCounting());
            Frames(30);
            EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
            // The level-up written at the opening is announced whichever way the player went.
            ASSERT_TRUE(Open(Unlock()));
            EXPECT_EQ(TextOf(Unlock()->_lbTitle), "Unlock new fish!!");
            // An exit that found a level-up pending is held back until this dialog closes, so
            // where the player ended up is checked only afterwards.
            Press(Unlock()->_btnClose);
            Frames(30);
            EXPECT_FALSE(Open(Unlock()));
            if (!announcedBefore) {
                // The leave went on once the dialog closed.
                if (exit.mapChooser)
                    EXPECT_TRUE(Open(_ui->_selectMapView.Get()));
                else
                    EXPECT_TRUE(LeftResults());
            }
            EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
            // Put everything away for the next case.
            _ui->ShowMainView(true);
            // The map chooser opens over the other screens and is put away separately, so that it
            // cannot satisfy the next map case by still being open.
            if (SelectMapView* maps = _ui->_selectMapView.Get()) maps->GetGameObject()->SetActive(false);
            Frames(1);
            UserData::_userLevel(0);
        }
    }
}

// The counterpart of the test above: 4 heads of the 12 needed raise no level, so there is no
// dialog to hold the exit back.
TEST_F(ResultsExitTest, LeavingWithoutALevelUpGoesAtOnce) {
    SetProfile({3, 0});
    FinishMatch(Heads(4));
    Frames(20);
    Press(Results()->_btnSkip);
    // About 20 / 60 + 5 x 10 / 60 = 1.17 s of game time have passed out of 2.2 s, so home is
    // pressed while heads are still being counted.
    Frames(10);
    Press(Results()->_btnHome);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Open(Results()));
    Frames(30);
    EXPECT_FALSE(Open(Unlock()));
    EXPECT_EQ(UserData::_userFishCollected(), 4) << "the heads were counted when the results opened";
}

}  // namespace

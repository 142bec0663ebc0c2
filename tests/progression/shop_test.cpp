// The shop and the unlock dialog on the shipped catalogue: card states and looks, the ways a card
// reacts to a tap, trials and their end (after the match and after a restart), challenge weapons,
// claims with and without an ad, and the unlock dialog's forms.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/scroll_list.h"
#include "progression/ItemPictures.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/Toast.h"
#include "tests/progression/progression_fixture.h"
#include "tests/support/Ads.h"

using namespace progression_test;
using State = Config::ITEM_SHOP_STATE;
using Kind = Config::ITEM_SHOP_TYPE;

namespace {

// Tests read the cards' widgets and the stored profile directly. A card's state can therefore be
// checked next to what was saved, and the two must agree after each tap, ad or match.
class ShopTest : public ProgressionTest {
protected:
    ItemShop* Card(int kind, int index) const { return Shop()->GetCurrentItem(kind, index); }
    // Shows the view first and then picks the section, using the item kind itself as the section
    // number. The 0.4 s gives the view time to settle before a test reads or taps a card.
    void OpenShop(int section) {
        _ui->ShowShopView();
        Shop()->OnClickSection(section);
        Seconds(0.4);
    }
    // Gathers the texts of the toasts directly under the UI root, in child order. A toast already
    // marked for destruction is skipped, and so is one without a label, so an empty result means
    // nothing is being said. Callers take the last entry as the newest.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        for (engine::GameObject* child : _ui->GetGameObject()->Children())
            if (auto* t = child->GetComponent<Toast>(); t && t->_text && !child->IsDestroyPending())
                out.push_back(t->_text->GetText());
        return out;
    }
    // The card's own look, whether or not its section is the one shown.
    static bool Looks(const ItemShop* c, bool lock, bool ads, bool info, bool trying) {
        // ActiveSelf ignores hidden parents, which is why a card can be judged while another
        // section is showing. The four flags are compared as one, so a failure tells that the look
        // differs but not which widget caused it.
        return c->_lockedMask->ActiveSelf() == lock && c->_icAds->ActiveSelf() == ads &&
               c->_lbInfo->GetGameObject()->ActiveSelf() == info && c->_lbTry->ActiveSelf() == trying;
    }
};

// Relies on the fixture's fresh profile. Item 0 of each kind must be owned and selected at once,
// so that the player has something to fall back on when a trial ends.
TEST_F(ShopTest, ANewPlayerOwnsTheFirstOfEachKindAndTheRestIsLocked) {
    for (int kind : {Kind::FISH, Kind::WEAPON, Kind::TRAIL}) {
        SCOPED_TRACE(kind);
        OpenShop(kind);
        ItemShop* first = Card(kind, 0);
        EXPECT_EQ(first->_itemState, State::UNLOCKED);
        EXPECT_TRUE(first->IsSelected());
        EXPECT_TRUE(Looks(first, false, false, true, false));
        for (const auto& ref : Shop()->_listItemShop[static_cast<size_t>(kind)]) {
            // Item 0 is the owned one checked above; the loop is about the rest.
            if (ref->_itemIndex == 0) continue;
            // The index is added to the message because the trace names only the kind.
            EXPECT_EQ(ref->_itemState, State::LOCKED) << ref->_itemIndex;
            EXPECT_FALSE(ref->IsSelected());
        }
    }
    // A locked weapon offers a trial; a locked fish or trail explains itself instead.
    EXPECT_TRUE(Looks(Card(Kind::WEAPON, 3), true, true, false, false));
    EXPECT_EQ(TextOf(Card(Kind::WEAPON, 3)->_lbUnlock), "Try 1 time?");
    EXPECT_TRUE(Looks(Card(Kind::FISH, 3), true, false, true, false));
    // The level in this text comes from the catalogue, so changing the level that fish 3 needs
    // also changes this expectation.
    EXPECT_EQ(TextOf(Card(Kind::FISH, 3)->_lbRequire), "Lv.7");
}

// Follows one level item through its states: level reached but not owned is STANDBY, and a watched
// ad turns that into UNLOCKED, which is also written to the profile and selected.
TEST_F(ShopTest, ALevelItemBecomesClaimableAtItsLevelAndAnAdOwnsAndSelectsIt) {
    // The level is set before the shop opens, and the card must show the matching state without a
    // separate call to UpdateShopStatus.
    UserData::_userLevel(1);
    OpenShop(Kind::FISH);
    ItemShop* clown = Card(Kind::FISH, 1);
    EXPECT_EQ(clown->_itemState, State::STANDBY);
    EXPECT_TRUE(Looks(clown, false, true, false, false));
    EXPECT_EQ(TextOf(clown->_lbUnlock), "Unlock");

    // This tap has to come before an ad is made ready, because it checks that a tap alone gives
    // nothing away.
    clown->OnClickItem();
    EXPECT_EQ(clown->_itemState, State::STANDBY) << "no ad, nothing changes";
    EXPECT_EQ(UserData::_fishUnlockStatus()[1], '0');

    // The order matters: an ad must be ready when the card is tapped, the tap starts it, and only
    // watching it grants the item.
    test_support::ReadyRewardedAd();
    clown->OnClickItem();
    test_support::WatchAd();
    EXPECT_EQ(clown->_itemState, State::UNLOCKED);
    // The ownership text holds one character per item, found by item index, with '1' for owned.
    // Position 1 is therefore the same fish as the card above.
    EXPECT_EQ(UserData::_fishUnlockStatus()[1], '1');
    EXPECT_EQ(UserData::_selectedFish(), 1);
    EXPECT_TRUE(clown->IsSelected());
    // Selection is exclusive within a kind, so choosing fish 1 must also clear the mark on fish 0.
    EXPECT_FALSE(Card(Kind::FISH, 0)->IsSelected());
    EXPECT_TRUE(_log.Contains("===> Analytics event Shop_get_0_1"));
    // Owned cards select on a tap.
    Card(Kind::FISH, 0)->OnClickItem();
    EXPECT_EQ(UserData::_selectedFish(), 0);
}

TEST_F(ShopTest, LockedFishAndTrailsSayHowTheyCome) {
    struct Case {
        int kind, index;
        const char* toast;
    };
    // Each way of getting an item has its own message. Fish 2 and trail 1 come from playing on,
    // fish 18 is the leaderboard reward and trail 5 is a lucky wheel prize.
    const Case cases[] = {
        {Kind::FISH, 2, "Play more to unlock!"},
        {Kind::FISH, 18, "Unlock by leaderboard"},
        {Kind::TRAIL, 5, "Unlock in lucky wheel"},
        {Kind::TRAIL, 1, "Play more to unlock!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        OpenShop(c.kind);
        ItemShop* card = Card(c.kind, c.index);
        ASSERT_EQ(card->_itemState, State::LOCKED);
        card->OnClickItem();
        // Read straight after the tap with no frame in between, so the toast has to be created
        // inside OnClickItem itself.
        const auto toasts = Toasts();
        ASSERT_FALSE(toasts.empty());
        EXPECT_EQ(toasts.back(), c.toast);
        EXPECT_EQ(card->_itemState, State::LOCKED);
        // Lets this toast run out. Otherwise the check for an empty list in the next round could
        // pass on a leftover one.
        Seconds(UIManager::TOAST_TIME + 0.5);
    }
}

// A trial changes the selected weapon but not the ownership text. That difference is what lets the
// end of the match recognise the weapon as borrowed and put weapon 0 back.
TEST_F(ShopTest, ATriedWeaponIsSelectedForOneMatchOnly) {
    OpenShop(Kind::WEAPON);
    ItemShop* saw = Card(Kind::WEAPON, 3);
    test_support::ReadyRewardedAd();
    saw->OnClickItem();
    test_support::WatchAd();
    EXPECT_EQ(saw->_itemState, State::TRYING);
    EXPECT_TRUE(Shown(saw->_lbTry));
    EXPECT_EQ(UserData::_selectedWeapon(), 3);
    EXPECT_EQ(UserData::_weaponUnlockStatus()[3], '0') << "tried, not owned";
    EXPECT_TRUE(_log.Contains("===> Analytics event Shop_try_3"));
    Seconds(0.5);
    EXPECT_FALSE(Open(Shop())) << "the shop closes for the match";
    // Reopened before the match, the card still shows the trial.
    OpenShop(Kind::WEAPON);
    EXPECT_EQ(Card(Kind::WEAPON, 3)->_itemState, State::TRYING);
    // The shop was reopened by hand for the check above, so it is closed again before the match is
    // played.
    Shop()->OnClickHide();
    Seconds(0.5);

    // Finishing one match uses up the trial, whatever its score; two heads are simply a small
    // result.
    FinishMatch(Heads(2));
    EXPECT_EQ(UserData::_selectedWeapon(), 0);
    OpenShop(Kind::WEAPON);
    EXPECT_EQ(Card(Kind::WEAPON, 3)->_itemState, State::LOCKED);
    EXPECT_TRUE(Card(Kind::WEAPON, 0)->IsSelected());
}

// A challenge weapon depends on its challenge's stage count, not on the player's level. Each round
// takes one weapon from locked, through one stage short, to claimable.
TEST_F(ShopTest, ChallengeWeaponsFollowTheirChallenges) {
    struct Case {
        int weapon, challenge;
    };
    for (const Case c : {Case{15, 0}, Case{16, 1}, Case{17, 2}}) {
        SCOPED_TRACE(c.weapon);
        OpenShop(Kind::WEAPON);
        // The requirement stored on the card counts from one while challenge data counts from
        // zero: weapon 16 belongs to challenge 1, so its card holds 2.
        EXPECT_EQ(Card(Kind::WEAPON, c.weapon)->_challengeRequire, c.challenge + 1);
        EXPECT_EQ(Card(Kind::WEAPON, c.weapon)->_itemState, State::LOCKED);
        UserData::Instance()->SetChallengeData(c.challenge, 9);
        // The shop is already open and the data changed behind it, so the cards must be told to
        // work out their states again.
        Shop()->UpdateShopStatus();
        EXPECT_EQ(Card(Kind::WEAPON, c.weapon)->_itemState, State::LOCKED) << "nine stages are not ten";
        UserData::Instance()->SetChallengeData(c.challenge, Config::MAX_CHALLENGE_STAGE);
        Shop()->UpdateShopStatus();
        EXPECT_EQ(Card(Kind::WEAPON, c.weapon)->_itemState, State::STANDBY);
        EXPECT_EQ(TextOf(Card(Kind::WEAPON, c.weapon)->_lbUnlock), "Unlock");
        // The other challenge weapons do not follow this challenge.
        for (int other : {15, 16, 17})
            if (other != c.weapon) {
                // Only STANDBY is ruled out here, since the point is that finishing one challenge
                // must not make another challenge's weapon claimable.
                EXPECT_NE(Card(Kind::WEAPON, other)->_itemState, State::STANDBY) << other;
            }
        // Put back to zero, or this round's weapon would still be claimable when the next round
        // checks the others.
        UserData::Instance()->SetChallengeData(c.challenge, 0);
    }
}

// Goes through the claim form twice with the same trail, first without an ad and then with one.
// Putting the claim off must lose nothing, since the second showing still has to be able to grant
// it.
TEST_F(ShopTest, AClaimOwnsAndSelectsTheItemAndWithoutAnAdTheDialogStillCloses) {
    UserData::_userLevel(3);
    // The trail of level 3 (Stardust), as a level-up offers it.
    const ItemShopData* stardust = &Shop()->_shopConfig.listShopConfig[Kind::TRAIL].listItem[1];
    // Pins the catalogue entry: if the trails are reordered, the test stops here instead of
    // failing later on an unrelated item.
    ASSERT_EQ(stardust->levelRequire, 3);

    _ui->ShowUnlockView(stardust, false);
    Seconds(0.5);
    EXPECT_TRUE(Shown(Unlock()->_btnClaim));
    EXPECT_FALSE(Shown(Unlock()->_btnConfirm));
    EXPECT_TRUE(Unlock()->_btnClose->GetGameObject()->ActiveInHierarchy()) << "a claim can be put off";
    // No ad is ready yet, so this press must neither grant the trail nor close the dialog.
    Press(Unlock()->_btnClaim);
    EXPECT_TRUE(Open(Unlock())) << "no ad: the dialog stays";
    Press(Unlock()->_btnClose);
    Seconds(0.5);
    EXPECT_FALSE(Open(Unlock()));
    EXPECT_EQ(UserData::_trailUnlockStatus()[1], '0');
    OpenShop(Kind::TRAIL);
    EXPECT_EQ(Card(Kind::TRAIL, 1)->_itemState, State::STANDBY) << "it waits in the shop";
    // The shop was opened only to look at the card, and is closed before the dialog is shown a
    // second time.
    Shop()->OnClickHide();
    Seconds(0.5);

    test_support::ReadyRewardedAd();
    _ui->ShowUnlockView(stardust, false);
    Seconds(0.5);
    Press(Unlock()->_btnClaim);
    test_support::WatchAd();
    EXPECT_EQ(UserData::_trailUnlockStatus()[1], '1');
    EXPECT_EQ(UserData::_selectedTrail(), 1);
    // The player's level and the trail's required level are both 3 here, so this line does not
    // show which of them the event name is built from.
    EXPECT_TRUE(_log.Contains("===> Analytics event Game_level_3_claim"));
    Seconds(0.5);
    EXPECT_FALSE(Open(Unlock()));
}

// Calls SetInfoUnlock directly without showing the dialog, which is why the buttons are checked by
// their own active flag and not by whether they can be seen.
TEST_F(ShopTest, TheUnlockDialogsTitlesTurnsAndButtonsByKindAndForm) {
    const auto& fish = Shop()->_shopConfig.listShopConfig[Kind::FISH].listItem;
    const auto& weapons = Shop()->_shopConfig.listShopConfig[Kind::WEAPON].listItem;
    const auto& trails = Shop()->_shopConfig.listShopConfig[Kind::TRAIL].listItem;
    const float turn = ItemPictures::ART_TURN;
    struct Case {
        // Null stands for a new map, which has no shop item behind it.
        const ItemShopData* data;
        bool showOnly;
        const char* title;
        float rotation;  // on pictures that face up
        bool turned;     // our fish and weapon art faces right
        bool confirm;
    };
    // A show-only item gets the confirm button and a claimable one gets claim and close. The map
    // gets confirm although showOnly is false, so null data decides the form by itself. Weapon 16
    // is a challenge weapon and has its own title and a 45 degree tilt.
    const Case cases[] = {
        {&fish[1], false, "Unlock new fish!!", -90, true, false},
        {&fish[18], true, "Unlock new fish!!", -90, true, true},
        {&weapons[2], false, "Unlock new weapon!!", -90, true, false},
        {&weapons[16], true, "Unlock legendary weapon!!", -45, true, true},
        {&trails[1], false, "Unlock new trail!!", 0, false, false},
        {&trails[5], true, "Unlock new trail!!", 0, false, true},
        {nullptr, false, "Unlock new map!!", 0, false, true},
    };
    // The map form takes its name from the profile, so a map has to be unlocked first; the value 2
    // leads to the name expected at the end of the loop.
    UserData::_mapUnlocked(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Unlock()->SetInfoUnlock(c.data, c.showOnly);
        EXPECT_EQ(TextOf(Unlock()->_lbTitle), c.title);
        // Right-facing art needs the extra turn on top of the angle meant for upright pictures.
        // Fish 1 must end at -90 + ART_TURN, while a trail stays at 0.
        EXPECT_FLOAT_EQ(Unlock()->_imgItem->GetTransform().LocalRotation(),
                        c.rotation + (c.turned ? turn : 0));
        EXPECT_EQ(Unlock()->_btnConfirm->ActiveSelf(), c.confirm);
        EXPECT_EQ(Unlock()->_btnClaim->ActiveSelf(), !c.confirm);
        EXPECT_EQ(Unlock()->_btnClose->GetGameObject()->ActiveSelf(), !c.confirm);
        // Trails keep their full size. The null check comes first, so the map case falls through
        // to PICTURE_SCALE without touching the missing data.
        const float scale = c.data && c.data->itemType == Kind::TRAIL ? 1.0f : UnlockView::PICTURE_SCALE;
        EXPECT_FLOAT_EQ(Unlock()->_imgItem->GetTransform().LocalScale().x, scale);
        if (c.data)
            EXPECT_EQ(TextOf(Unlock()->_lbDecription), c.data->itemInfo);
        else
            EXPECT_EQ(TextOf(Unlock()->_lbDecription), "Deep Sea");
    }
}

TEST_F(ShopTest, TheLeaderboardFishIsShownOnlyAndLeavesTheResultsAlone) {
    ASSERT_NE(Shop()->GetGGPSReward(), nullptr);
    EXPECT_EQ(Shop()->GetGGPSReward()->itemIndex, 18);
    SetProfile({2, 0});
    FinishMatch(Heads(3));
    // Waits until the results have finished counting three heads. Only then is the progress text
    // stable enough to compare, and a later count would have to be a new one.
    Seconds(CountSeconds(3) + 0.1);
    ASSERT_TRUE(Open(Results()));
    const std::string before = TextOf(Results()->_lbProgression);

    _ui->ShowUnlockView(Shop()->GetGGPSReward(), true);
    Seconds(0.5);
    EXPECT_EQ(TextOf(Unlock()->_lbTitle), "Unlock new fish!!");
    EXPECT_FALSE(Shown(Unlock()->_btnClaim));
    Press(Unlock()->_btnConfirm);
    Seconds(0.5);
    EXPECT_FALSE(Open(Unlock()));
    // Confirming a level-up could set the results going again; a show-only reward has no such
    // step, so neither the counter nor its text may move.
    EXPECT_FALSE(Results()->IsCounting()) << "no second count";
    EXPECT_EQ(TextOf(Results()->_lbProgression), before);
    EXPECT_EQ(UserData::_selectedMap(), 0) << "a show-only confirm chooses no map";
}

// ---------------------------------------------------------------------------------------------
// A trial left selected when the game closed

struct StartCase {
    const char* what;
    // Level, weapon and fish are the profile the last run left behind; the two "After" fields are
    // what must remain once the shop has been built.
    int level;
    int weapon;
    int fish;
    int challengeDone = -1;  // a challenge whose weapon is claimable
    int weaponAfter;
    int fishAfter;
};

// Builds its own engine instead of using the fixture, because the profile must be written before
// the shop exists: the check under test runs while the shop is being built.
TEST(ShopStartUp, ASelectedItemThatIsNotOwnedIsTakenBackAtTheNextStart) {
    // Ownership alone decides. Weapon 3 is taken back at level 1 and also at level 9, where it
    // could be claimed, while weapon 2 stays because it is marked as owned.
    const StartCase cases[] = {
        {"a level weapon tried below its level", 1, 3, 0, -1, 0, 0},
        {"a challenge weapon tried (level 0)", 5, 16, 0, -1, 0, 0},
        {"a challenge weapon claimable but not claimed", 5, 15, 0, 0, 0, 0},
        {"a weapon the level allows but not claimed", 9, 3, 0, -1, 0, 0},
        {"a fish that is not owned", 0, 0, 5, -1, 0, 0},
        {"an owned weapon stays", 9, 2, 0, -1, 2, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::SetQuiet(true);
        // A new in-memory store for each round keeps one case's profile out of the next.
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        // The next start: a fresh game scene builds the shop on the profile the last run left.
        engine::Engine engine(5);
        engine::NullRenderDevice device(WINDOW);
        engine::Renderer renderer(engine, device);
        engine::AudioSystem audio(engine, engine::AudioBackendKind::Silent);
        // Created inside the loop so that the start-up message of an earlier round cannot satisfy
        // this round's check.
        engine::LogCapture log;
        engine.CreateScene("Game");
        UserData::_userLevel(c.level);
        UserData::_selectedWeapon(c.weapon);
        UserData::_selectedFish(c.fish);
        if (c.challengeDone >= 0) UserData::Instance()->SetChallengeData(c.challengeDone, 10);
        // Weapon 2 is owned in every round, but only the last case selects it.
        UserData::Instance()->SetWeaponUnlockStatus(2, 1);
        // Everything in the profile has to be in place by now, since building the UI also builds
        // the shop and settles the selection.
        UIManager* ui = PopupTemplates::BuildUIManager(engine::CreateCanvas("Canvas"));
        ASSERT_NE(ui->_shopView.Get(), nullptr);
        EXPECT_EQ(UserData::_selectedWeapon(), c.weaponAfter);
        EXPECT_EQ(UserData::_selectedFish(), c.fishAfter);
        // The message is expected exactly when something was taken back: weapon 3 becoming 0 needs
        // it, weapon 2 staying 2 must not have it.
        const bool dropped = c.weapon != c.weaponAfter || c.fish != c.fishAfter;
        EXPECT_EQ(log.Contains("ended at start-up"), dropped);
    }
}

TEST(ShopStartUp, OwnershipStringsOfOlderVersionsAreExtendedBeforeTheCardsReadThem) {
    engine::Log::SetQuiet(true);
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
    UserData::_fishUnlockStatus("1101");
    UserData::_userLevel(2);
    engine::Engine engine(5);
    engine::NullRenderDevice device(WINDOW);
    engine::Renderer renderer(engine, device);
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Silent);
    engine.CreateScene("Game");
    UIManager* ui = PopupTemplates::BuildUIManager(engine::CreateCanvas("Canvas"));
    // The four stored characters are kept and sixteen zeros are added, one character for each of
    // twenty fish. Without this, a card beyond the fourth would read past the end of the text.
    EXPECT_EQ(UserData::_fishUnlockStatus(), "11010000000000000000");
    ui->_shopView->OnClickSection(Kind::FISH);
    EXPECT_EQ(ui->_shopView->GetCurrentItem(Kind::FISH, 1)->_itemState, State::UNLOCKED);
    // Fish 2 has a '0' in the old text and its level is above 2, so it must stay locked and not be
    // taken for owned.
    EXPECT_EQ(ui->_shopView->GetCurrentItem(Kind::FISH, 2)->_itemState, State::LOCKED);
}

}  // namespace

namespace {

TEST_F(ShopTest, TheRowOpensOnTheSelectedItem) {
    UserData::_userLevel(8);
    // Written after the fixture has built the shop, so the start-up check does not take the
    // unowned weapon back.
    UserData::_selectedWeapon(12);  // far down the row, on trial
    OpenShop(Kind::WEAPON);
    Frames(2);
    // Both rectangles are taken in canvas space, so they can be compared although the card lies
    // inside the scrolled content.
    const engine::Rect view =
        Shop()->_scrollViews[Kind::WEAPON]->GetComponent<engine::RectTransform>()->CanvasRect();
    const engine::Rect card = Card(Kind::WEAPON, 12)->GetComponent<engine::RectTransform>()->CanvasRect();
    // Both edges are checked, so a card that is only partly scrolled into view fails.
    EXPECT_GE(card.x, view.x);
    EXPECT_LE(card.x + card.w, view.x + view.w);
}

}  // namespace

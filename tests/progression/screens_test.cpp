// The progression dialogs in a real window under X, at a small, the default and a wide size: the
// win picture, the results in the middle of the head count, the shop's three tabs with locked,
// owned, trying and selected cards, and an unlock dialog. Each screenshot is kept under
// BLADEFIN_SHOTS when that is set, to look at, and a few regions of it are checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/ArenaManager.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/match/ArenaScene.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/device/local_time.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/DailyRewardView.h"
#include "progression/EndGameView.h"
#include "progression/ItemShop.h"
#include "progression/PlayerModelInfo.h"
#include "progression/ShopView.h"
#include "progression/UnlockView.h"
#include "progression/WinView.h"
#include "shell/UIManager.h"
#include "tests/support/GameWindow.h"

using namespace engine;
using test_support::Shade;
using Kind = Config::ITEM_SHOP_TYPE;

namespace {

class ProgressionScreens : public test_support::WindowFixture<::testing::TestWithParam<Vec2>> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (NoDisplay()) return;
        UseShippedContent();
    }
    void TearDown() override {
        if (NoDisplay()) return;
        Time::SetTimeScale(1);
        PutBackContent();
        _audio.reset();
        WindowFixture::TearDown();
    }

    // The game scene in a window of the test's size.
    void Open() {
        OpenWindow(_engine, test_support::WindowOptions(GetParam()));
        if (HasFatalFailure()) return;
        _audio = std::make_unique<AudioSystem>(_engine, AudioBackendKind::Silent);
        ArenaSceneOptions options;
        options.match = true;
        options.autoplay = true;
        _scene = BuildArenaScene(_engine, options);
        _ui = UIManager::Find();
        Frames(1);
    }

    // A canvas rectangle (reference pixels, y up) in window pixels.
    Rect ToPixels(Rect canvas) const {
        return test_support::PixelRect(canvas, RenderDevice::LetterboxViewport(GetParam()));
    }
    // The middle part of an object's rectangle, in window pixels.
    Rect Inner(const GameObject* obj, float fraction = 0.3f) const {
        Rect r = obj->GetComponent<RectTransform>()->CanvasRect();
        r = {r.x + r.w * (0.5f - fraction / 2), r.y + r.h * (0.5f - fraction / 2), r.w * fraction,
             r.h * fraction};
        return ToPixels(r);
    }
    Rect CanvasSpot(Vec2 at, float half = 20) const { return ToPixels(test_support::Square(at, half)); }

    void FinishMatch(int heads, int weaponLevel) {
        ArenaManager* arena = _scene._arena;
        PlayerInfoManager::Instance()->GetBotInfoQueue();
        arena->InitArena();
        Frames(2);
        PlayerModel* model = arena->_playerController->_model.Get();
        ASSERT_NE(model, nullptr);
        model->_listHeadIndex.clear();
        for (int i = 0; i < heads; ++i) model->_listHeadIndex.push_back((i * 7) % 20);
        model->_weaponLevel = weaponLevel;
        arena->EndSession();
        _ui->ShowReplayView(true);
    }

    Engine _engine{17};
    std::unique_ptr<AudioSystem> _audio;
    ArenaSceneObjects _scene;
    UIManager* _ui = nullptr;
};

TEST_P(ProgressionScreens, TheWinPicture) {
    Open();
    _ui->ShowWinView();
    Seconds(1.6);
    const auto shot = Shot("win");
    ASSERT_TRUE(shot->Ok());
    GameObject* picture = _ui->_winView->_panel->GetGameObject()->FindChild("Picture");
    ASSERT_NE(picture, nullptr);
    const Shade art = shot->Mean(Inner(picture, 0.2f));
    const Shade mask = shot->Mean(CanvasSpot({60, 60}));
    EXPECT_GT(art.Distance(mask), 60) << "the victory art shows over the dimmed arena";
    EXPECT_GT(art.Luma(), mask.Luma());
}

TEST_P(ProgressionScreens, TheResultsInTheMiddleOfTheHeadCount) {
    Open();
    UserData::_userLevel(4);
    UserData::_userFishCollected(3);
    UserData::Instance()->SetWeaponUnlockStatus(2, 1);
    UserData::_selectedWeapon(2);
    FinishMatch(8, 1);
    Seconds(0.5 + 0.3 * 4);  // a few heads have landed, others are on the way
    const auto shot = Shot("results");
    ASSERT_TRUE(shot->Ok());
    EndGameView* results = _ui->_endGameView.Get();
    ASSERT_TRUE(results->IsCounting());
    // The bar: filled on its left, empty on its right.
    const Rect bar = results->_imgProgression->GetComponent<RectTransform>()->CanvasRect();
    const Shade filled =
        shot->Mean(ToPixels({bar.x + bar.w * 0.08f, bar.y + bar.h * 0.3f, bar.w * 0.1f, bar.h * 0.4f}));
    const Shade empty =
        shot->Mean(ToPixels({bar.x + bar.w * 0.85f, bar.y + bar.h * 0.3f, bar.w * 0.1f, bar.h * 0.4f}));
    EXPECT_GT(filled.Distance(empty), 60) << "the bar shows the heads counted so far";
    // The fish of the preview stands out from the panel around it.
    const GameObject* preview = results->_playerModel->GetGameObject();
    const Shade fish = shot->Mean(Inner(preview, 0.25f));
    const Shade back = shot->Mean(CanvasSpot({960 - 380, 540 + 270 - 90}, 12));
    EXPECT_GT(fish.Distance(back), 40);
}

TEST_P(ProgressionScreens, TheShopsThreeTabs) {
    Open();
    UserData::_userLevel(8);
    UserData* profile = UserData::Instance();
    profile->SetFishUnlockStatus(1, 1);
    profile->SetFishUnlockStatus(2, 1);
    UserData::_selectedFish(2);
    profile->SetWeaponUnlockStatus(1, 1);
    UserData::_selectedWeapon(4);  // on trial: level 10
    profile->SetTrailUnlockStatus(1, 1);
    UserData::_selectedTrail(1);
    _ui->ShowShopView();
    ShopView* shop = _ui->_shopView.Get();
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        shop->OnClickSection(tab);
        Seconds(0.6);
        static const char* const NAMES[] = {"shop_fish", "shop_weapons", "shop_trails"};
        const auto shot = Shot(NAMES[tab]);
        ASSERT_TRUE(shot->Ok());
        const int selected = ShopView::SelectedOf(tab);
        ItemShop* chosen = shop->GetCurrentItem(tab, selected);
        ItemShop* beside = shop->GetCurrentItem(tab, selected - 1);  // in view beside it, not selected
        ItemShop* locked = nullptr;
        for (int i = selected + 1; !locked; ++i)
            if (ItemShop* c = shop->GetCurrentItem(tab, i); c->_itemState == Config::ITEM_SHOP_STATE::LOCKED)
                locked = c;
        ASSERT_TRUE(chosen->IsSelected());
        // The selection mark sits in the chosen card's corner only.
        auto corner = [&](const ItemShop* card) {
            const Rect r = card->GetComponent<RectTransform>()->CanvasRect();
            return shot->Mean(ToPixels({r.x + r.w - 26, r.y + r.h - 26, 24, 24}));
        };
        EXPECT_GT(corner(chosen).Distance(corner(beside)), 60) << "check mark";
        // A locked card is dimmed under its lock.
        EXPECT_LT(shot->Mean(Inner(locked->GetGameObject(), 0.5f)).Luma(),
                  shot->Mean(Inner(beside->GetGameObject(), 0.5f)).Luma() - 15);
        // The tab shown differs from the others.
        const Shade shown = shot->Mean(Inner(shop->_listTabButton[static_cast<size_t>(tab)].Get(), 0.2f));
        const Shade other =
            shot->Mean(Inner(shop->_listTabButton[static_cast<size_t>((tab + 1) % 3)].Get(), 0.2f));
        EXPECT_GT(shown.Distance(other), 30);
        if (tab == Kind::WEAPON) {
            EXPECT_EQ(chosen->_itemState, Config::ITEM_SHOP_STATE::TRYING);
            const Shade marker = shot->Mean(Inner(chosen->_lbTry.Get(), 0.5f));
            const Shade picture = shot->Mean(Inner(chosen->_imgItem->GetGameObject()->Parent(), 1.0f));
            EXPECT_LT(marker.Luma(), shot->Mean(Inner(beside->GetGameObject(), 0.3f)).Luma() - 40)
                << "the dark trial ribbon";
            (void)picture;
        }
    }
}

TEST_P(ProgressionScreens, AnUnlockDialog) {
    Open();
    UserData::_userLevel(7);
    ShopView* shop = _ui->_shopView.Get();
    _ui->ShowUnlockView(&shop->_shopConfig.listShopConfig[Kind::FISH].listItem[3], false);
    Seconds(0.8);
    const auto shot = Shot("unlock");
    ASSERT_TRUE(shot->Ok());
    UnlockView* unlock = _ui->_unlockView.Get();
    const Shade claim = shot->Mean(Inner(unlock->_btnClaim.Get(), 0.15f));
    EXPECT_GT(claim.g, claim.r) << "the green claim button";
    EXPECT_GT(claim.g, claim.b);
    const Shade fish = shot->Mean(Inner(unlock->_imgItem->GetGameObject(), 0.3f));
    const Shade mask = shot->Mean(CanvasSpot({60, 60}));
    EXPECT_GT(fish.Distance(mask), 60);

    // The legendary form, turned and without a claim.
    unlock->OnClickHide();
    Seconds(0.6);
    _ui->ShowUnlockView(&shop->_shopConfig.listShopConfig[Kind::WEAPON].listItem[16], true);
    Seconds(0.8);
    const auto legendary = Shot("unlock_legendary");
    ASSERT_TRUE(legendary->Ok());
    const Shade confirm = legendary->Mean(Inner(unlock->_btnConfirm.Get(), 0.15f));
    EXPECT_GT(confirm.g, confirm.b);
}

// The lucky wheel at rest with both countdowns, then turning: the wheel is drawn, the pointer over
// it, and the rotor's sectors move between the two shots.
TEST_P(ProgressionScreens, TheLuckyWheel) {
    Device::Current().SetNow(MakeLocalTime(2024, 7, 3, 18, 5, 9));
    Open();
    UserData::_userLevel(3);
    UserData::_userFishCollected(4);
    _ui->ShowDailyRewardView();
    Seconds(0.6);
    DailyRewardView* wheel = _ui->_dailyRewardView.Get();
    ASSERT_NE(wheel, nullptr);
    GameObject* rotor = wheel->_rotor.Get();
    ASSERT_NE(rotor, nullptr);
    const Rect r = rotor->GetComponent<RectTransform>()->CanvasRect();
    // Left of the hub: a 10-head sector (green); above it: a gift sector (pink).
    const Rect left = ToPixels({r.x + r.w * 0.18f, r.y + r.h * 0.45f, r.w * 0.06f, r.h * 0.1f});
    const Rect top = ToPixels({r.x + r.w * 0.45f, r.y + r.h * 0.84f, r.w * 0.1f, r.h * 0.05f});
    {
        const auto shot = Shot("wheel_rest");
        ASSERT_TRUE(shot->Ok());
        const Shade mask = shot->Mean(CanvasSpot({60, 60}));
        EXPECT_GT(shot->Mean(left).Distance(mask), 60) << "the wheel shows over the dimmed arena";
        EXPECT_GT(shot->Mean(left).Distance(shot->Mean(top)), 60) << "neighbouring sectors differ";
    }
    wheel->OnClickSpinDaily();
    Seconds(1.0);
    {
        const auto shot = Shot("wheel_turning");
        ASSERT_TRUE(shot->Ok());
        EXPECT_TRUE(wheel->_isSpining);
        EXPECT_GT(std::abs(wheel->RotorAngle()), 30.0f);
    }
    Seconds(3.5);
    // Both countdowns: the free one and, after an ad spin, the ad one.
    UserData::_adsSpinTime(UserData::FormatSpinTime(Device::Current().Now() + std::chrono::hours(4)));
    wheel->SetInfoSpinAdsTime();
    Seconds(3.5);
    const auto shot = Shot("wheel_countdowns");
    ASSERT_TRUE(shot->Ok());
    EXPECT_TRUE(wheel->_timeDaily->ActiveInHierarchy());
    EXPECT_TRUE(wheel->_textTimeAds->GetGameObject()->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgressionScreens,
                         ::testing::Values(Vec2{640, 360}, Vec2{1280, 720}, Vec2{2560, 1080}),
                         test_support::WindowSizeName);

}  // namespace

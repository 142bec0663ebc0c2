// The progression dialogs in a real window under X, at a small, the default and a wide size: the
// win picture, the results in the middle of the head count, the shop's three tabs with locked,
// owned, trying and selected cards, and an unlock dialog. Each screenshot is kept under the build
// folder (screens/) to look at, and a few regions of it are checked.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "arena/ArenaManager.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/match/ArenaScene.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/device/local_time.h"
#include "engine/platform/app.h"
#include "engine/platform/virtual_display.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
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

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;
namespace fs = std::filesystem;
using Kind = Config::ITEM_SHOP_TYPE;

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
    float Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class Shot {
public:
    explicit Shot(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            _s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (_s) SDL_FreeSurface(_s);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool Ok() const { return _s != nullptr; }
    // Mean colour of a rectangle given in pixels.
    Rgb Mean(Rect px) const {
        Rgb sum;
        int n = 0;
        for (int y = static_cast<int>(px.y); y < static_cast<int>(px.y + px.h); ++y)
            for (int x = static_cast<int>(px.x); x < static_cast<int>(px.x + px.w); ++x) {
                if (!_s || x < 0 || y < 0 || x >= _s->w || y >= _s->h) continue;
                const Uint8* p = static_cast<const Uint8*>(_s->pixels) + y * _s->pitch + x * 4;
                sum.r += p[0];
                sum.g += p[1];
                sum.b += p[2];
                ++n;
            }
        if (n == 0) return {-1000, -1000, -1000};
        return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n)};
    }

private:
    SDL_Surface* _s = nullptr;
};

struct Size {
    int w, h;
};

class ProgressionScreens : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { _why = VirtualDisplay::Ensure(); }
    static void TearDownTestSuite() { VirtualDisplay::Stop(); }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // the X and GL libraries keep small allocations for the process's life
#endif
        if (!_why.empty()) GTEST_SKIP() << "no display: " << _why;
        Log::SetQuiet(true);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        _previousRoot = Resources::Current().Root();
        Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        Device::Current().Reset();
        _dir = fs::path(BLADEFIN_BINARY).parent_path() / "screens";
        fs::create_directories(_dir);
    }
    void TearDown() override {
        if (!_why.empty()) return;
        Time::SetTimeScale(1);
        Resources::Current().SetRoot(_previousRoot);
        Device::Current().Reset();
    }

    // The game scene in a window of the test's size.
    void Open() {
        AppOptions o;
        o.width = GetParam().w;
        o.height = GetParam().h;
        o.fixedStep = true;
        o.pace = false;
        _app = std::make_unique<App>(_engine, o);
        ASSERT_TRUE(_app->Init());
        _events = std::make_unique<EventSystem>(_engine, _app->GetRenderer());
        _audio = std::make_unique<AudioSystem>(_engine, AudioBackendKind::Silent);
        ArenaSceneOptions options;
        options.match = true;
        options.autoplay = true;
        _scene = BuildArenaScene(_engine, options);
        _ui = UIManager::Find();
        Frames(1);
    }
    void TearDownApp() {
        _scene = {};
        _audio.reset();
        _events.reset();
        _app.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(_app->RunFrame());
    }
    void Seconds(double s) {
        Frames(static_cast<int>(s * 60 + 0.5));
    }

    std::string Take(const std::string& name) {
        const std::string path =
            (_dir / (name + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png"))
                .string();
        EXPECT_TRUE(_app->Screenshot(path)) << path;
        return path;
    }
    // A canvas rectangle (reference pixels, y up) in window pixels.
    Rect ToPixels(Rect canvas) const {
        const Rect vp = RenderDevice::LetterboxViewport(
            {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)});
        const Vec2 a = Canvas::CanvasToPixels({canvas.x, canvas.y + canvas.h}, vp);
        const Vec2 b = Canvas::CanvasToPixels({canvas.x + canvas.w, canvas.y}, vp);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // The middle part of an object's rectangle, in window pixels.
    Rect Inner(const GameObject* obj, float fraction = 0.3f) const {
        Rect r = obj->GetComponent<RectTransform>()->CanvasRect();
        r = {r.x + r.w * (0.5f - fraction / 2), r.y + r.h * (0.5f - fraction / 2), r.w * fraction,
             r.h * fraction};
        return ToPixels(r);
    }
    Rect CanvasSpot(Vec2 at, float half = 20) const {
        return ToPixels({at.x - half, at.y - half, 2 * half, 2 * half});
    }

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

    static inline std::string _why;
    fs::path _dir;
    fs::path _previousRoot;
    Engine _engine{17};
    std::unique_ptr<App> _app;
    std::unique_ptr<EventSystem> _events;
    std::unique_ptr<AudioSystem> _audio;
    ArenaSceneObjects _scene;
    UIManager* _ui = nullptr;
};

TEST_P(ProgressionScreens, TheWinPicture) {
    Open();
    _ui->ShowWinView();
    Seconds(1.6);
    Shot shot(Take("win"));
    ASSERT_TRUE(shot.Ok());
    GameObject* picture = _ui->_winView->_panel->GetGameObject()->FindChild("Picture");
    ASSERT_NE(picture, nullptr);
    const Rgb art = shot.Mean(Inner(picture, 0.2f));
    const Rgb mask = shot.Mean(CanvasSpot({60, 60}));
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
    Shot shot(Take("results"));
    ASSERT_TRUE(shot.Ok());
    EndGameView* results = _ui->_endGameView.Get();
    ASSERT_TRUE(results->IsCounting());
    // The bar: filled on its left, empty on its right.
    const Rect bar = results->_imgProgression->GetComponent<RectTransform>()->CanvasRect();
    const Rgb filled =
        shot.Mean(ToPixels({bar.x + bar.w * 0.08f, bar.y + bar.h * 0.3f, bar.w * 0.1f, bar.h * 0.4f}));
    const Rgb empty =
        shot.Mean(ToPixels({bar.x + bar.w * 0.85f, bar.y + bar.h * 0.3f, bar.w * 0.1f, bar.h * 0.4f}));
    EXPECT_GT(filled.Distance(empty), 60) << "the bar shows the heads counted so far";
    // The fish of the preview stands out from the panel around it.
    const GameObject* preview = results->_playerModel->GetGameObject();
    const Rgb fish = shot.Mean(Inner(preview, 0.25f));
    const Rgb back = shot.Mean(CanvasSpot({960 - 380, 540 + 270 - 90}, 12));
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
        Shot shot(Take(NAMES[tab]));
        ASSERT_TRUE(shot.Ok());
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
            return shot.Mean(ToPixels({r.x + r.w - 26, r.y + r.h - 26, 24, 24}));
        };
        EXPECT_GT(corner(chosen).Distance(corner(beside)), 60) << "check mark";
        // A locked card is dimmed under its lock.
        EXPECT_LT(shot.Mean(Inner(locked->GetGameObject(), 0.5f)).Luma(),
                  shot.Mean(Inner(beside->GetGameObject(), 0.5f)).Luma() - 15);
        // The tab shown differs from the others.
        const Rgb shown = shot.Mean(Inner(shop->_listTabButton[static_cast<size_t>(tab)].Get(), 0.2f));
        const Rgb other =
            shot.Mean(Inner(shop->_listTabButton[static_cast<size_t>((tab + 1) % 3)].Get(), 0.2f));
        EXPECT_GT(shown.Distance(other), 30);
        if (tab == Kind::WEAPON) {
            EXPECT_EQ(chosen->_itemState, Config::ITEM_SHOP_STATE::TRYING);
            const Rgb marker = shot.Mean(Inner(chosen->_lbTry.Get(), 0.5f));
            const Rgb picture = shot.Mean(Inner(chosen->_imgItem->GetGameObject()->Parent(), 1.0f));
            EXPECT_LT(marker.Luma(), shot.Mean(Inner(beside->GetGameObject(), 0.3f)).Luma() - 40)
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
    Shot shot(Take("unlock"));
    ASSERT_TRUE(shot.Ok());
    UnlockView* unlock = _ui->_unlockView.Get();
    const Rgb claim = shot.Mean(Inner(unlock->_btnClaim.Get(), 0.15f));
    EXPECT_GT(claim.g, claim.r) << "the green claim button";
    EXPECT_GT(claim.g, claim.b);
    const Rgb fish = shot.Mean(Inner(unlock->_imgItem->GetGameObject(), 0.3f));
    const Rgb mask = shot.Mean(CanvasSpot({60, 60}));
    EXPECT_GT(fish.Distance(mask), 60);

    // The legendary form, turned and without a claim.
    unlock->OnClickHide();
    Seconds(0.6);
    _ui->ShowUnlockView(&shop->_shopConfig.listShopConfig[Kind::WEAPON].listItem[16], true);
    Seconds(0.8);
    Shot legendary(Take("unlock_legendary"));
    ASSERT_TRUE(legendary.Ok());
    const Rgb confirm = legendary.Mean(Inner(unlock->_btnConfirm.Get(), 0.15f));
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
        Shot shot(Take("wheel_rest"));
        ASSERT_TRUE(shot.Ok());
        const Rgb mask = shot.Mean(CanvasSpot({60, 60}));
        EXPECT_GT(shot.Mean(left).Distance(mask), 60) << "the wheel shows over the dimmed arena";
        EXPECT_GT(shot.Mean(left).Distance(shot.Mean(top)), 60) << "neighbouring sectors differ";
    }
    wheel->OnClickSpinDaily();
    Seconds(1.0);
    {
        Shot shot(Take("wheel_turning"));
        ASSERT_TRUE(shot.Ok());
        EXPECT_TRUE(wheel->_isSpining);
        EXPECT_GT(std::abs(wheel->RotorAngle()), 30.0f);
    }
    Seconds(3.5);
    // Both countdowns: the free one and, after an ad spin, the ad one.
    UserData::_adsSpinTime(UserData::FormatSpinTime(Device::Current().Now() + std::chrono::hours(4)));
    wheel->SetInfoSpinAdsTime();
    Seconds(3.5);
    Shot shot(Take("wheel_countdowns"));
    ASSERT_TRUE(shot.Ok());
    EXPECT_TRUE(wheel->_timeDaily->ActiveInHierarchy());
    EXPECT_TRUE(wheel->_textTimeAds->GetGameObject()->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgressionScreens,
                         ::testing::Values(Size{640, 360}, Size{1280, 720}, Size{2560, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace

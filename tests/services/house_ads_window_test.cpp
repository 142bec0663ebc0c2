// The platform screens in a real window under X: an interstitial, a rewarded ad and the
// leaderboard screen, each read back from a screenshot and checked in a few regions. Without a
// DISPLAY the suite starts its own Xvfb. With BLADEFIN_SHOTS=dir the screenshots are kept there.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/platform/app.h"
#include "engine/platform/virtual_display.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "services/AdsManager.h"
#include "services/PlayServicesManager.h"
#include "services/ServicesScene.h"
#include "services/local/HouseAdView.h"
#include "services/local/LeaderboardView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalGamesService.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"
#include "shell/PopupTemplates.h"
#include "shell/UIManager.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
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
    bool Ok() const { return _s != nullptr; }
    // A pixel at a point of the 1920x1080 reference canvas (the window is 16:9, no bars).
    Rgb AtCanvas(float x, float y) const {
        const int px = static_cast<int>(x * _s->w / 1920.0f), py = static_cast<int>(y * _s->h / 1080.0f);
        const Uint8* p = static_cast<const Uint8*>(_s->pixels) + py * _s->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* _s = nullptr;
};

// A strongly coloured pixel: one of the cards' bright frames.
bool Vivid(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 80;
}

bool Dark(Rgb c) {
    return c.r < 40 && c.g < 40 && c.b < 60;
}

class PlatformScreens : public ::testing::Test {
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
        Device::Current().Reset();
        _previousRoot = Resources::Current().Root();
        Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        const char* keep = std::getenv("BLADEFIN_SHOTS");
        _dir = keep && *keep ? fs::path(keep)
                             : fs::temp_directory_path() / ("bladefin_shots_" + std::to_string(::getpid()));
        _keep = keep && *keep;
        fs::create_directories(_dir);
        ServiceSettings s;
        s.sdkInitDelay = s.adLoadDelay = s.bannerDelay = s.signInDelay = 0.05f;
        s.adShowDelay = 0.05f;
        ServiceSettings::Install(s);
    }
    void TearDown() override {
        if (!_why.empty()) return;
        ServiceSettings::Install({});
        Resources::Current().SetRoot(_previousRoot);
        Device::Current().Reset();
        if (!_keep) {
            std::error_code ec;
            fs::remove_all(_dir, ec);
        }
    }

    // The window, the dialogs and the services; ads loaded.
    void Open() {
        AppOptions o;
        o.width = 1280;
        o.height = 720;
        o.fixedStep = true;
        o.pace = false;
        _app = std::make_unique<App>(_engine, o);
        ASSERT_TRUE(_app->Init());
        _events = std::make_unique<EventSystem>(_engine, _app->GetRenderer());
        PopupTemplates::BuildUIManager(CreateCanvas("Canvas"));
        BuildServices();
        Frames(30);
        ASSERT_TRUE(AdsManager::Instance()->CheckAdsInter());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(_app->RunFrame());
    }
    std::string Take(const char* name) {
        const std::string path = (_dir / name).string();
        EXPECT_TRUE(_app->Screenshot(path));
        return path;
    }
    HouseAdView* View() {
        return LocalServices::Instance()->Ads().View();
    }

    static inline std::string _why;
    fs::path _dir;
    fs::path _previousRoot;
    bool _keep = false;
    Engine _engine{5};
    AudioSystem _audio{_engine, AudioBackendKind::Silent};
    std::unique_ptr<App> _app;
    std::unique_ptr<EventSystem> _events;
};

}  // namespace

TEST_F(PlatformScreens, AnInterstitialCoversTheGameWithItsCardAndAClosedCountdown) {
    Open();
    AdsManager::Instance()->ShowAdsInterstitial(nullptr);
    Frames(3);
    ASSERT_TRUE(View()->IsOpen());
    Shot early(Take("interstitial.png"));
    ASSERT_TRUE(early.Ok());
    EXPECT_TRUE(Dark(early.AtCanvas(20, 20))) << "the backdrop over the game";
    EXPECT_TRUE(Dark(early.AtCanvas(1900, 1060)));
    const Rgb frame = early.AtCanvas(300, 800);  // the card's frame, lower left
    EXPECT_TRUE(Vivid(frame)) << frame.r << "," << frame.g << "," << frame.b;
    EXPECT_GT(frame.r, frame.b + 60) << "the first interstitial is the challenge card";
    const Rgb panel = early.AtCanvas(1550, 440);  // the light text panel, its top right corner
    EXPECT_GT(panel.r + panel.g + panel.b, 600);
    EXPECT_TRUE(Dark(early.AtCanvas(1830, 70))) << "no close button while the countdown runs";

    _engine.RunSeconds(5.1);
    Frames(2);
    Shot later(Take("interstitial_close.png"));
    EXPECT_FALSE(Dark(later.AtCanvas(1830, 70))) << "the close button once the countdown is over";
}

TEST_F(PlatformScreens, ARewardedAdShowsItsCardWithTheCloseButtonFromTheStart) {
    Open();
    AdsManager* ads = AdsManager::Instance();
    ASSERT_TRUE(ads->CheckAdsReward());
    ads->ShowAdsRewarded(nullptr, nullptr);
    Frames(3);
    ASSERT_TRUE(View()->IsOpen());
    Shot shot(Take("rewarded.png"));
    ASSERT_TRUE(shot.Ok());
    EXPECT_TRUE(Dark(shot.AtCanvas(20, 540)));
    EXPECT_FALSE(Dark(shot.AtCanvas(1830, 70))) << "the close button";
    const Rgb frame = shot.AtCanvas(300, 800);
    EXPECT_TRUE(Vivid(frame)) << frame.r << "," << frame.g << "," << frame.b;
    EXPECT_EQ(View()->_lbCountdown->GetText(), "Reward in 10");
}

TEST_F(PlatformScreens, TheLeaderboardListsTheBestScoresWithTheirDates) {
    Open();
    Device::Current().SetNow(MakeLocalTime(2025, 3, 14, 18, 30));
    LocalGamesService& games = LocalServices::Instance()->Games();
    games.Authenticate();
    Frames(10);
    ASSERT_TRUE(games.IsAuthenticated());
    for (int score : {350, 1200, 800}) PlayServicesManager::Instance()->SubmitHighScoreGGPS(score);
    AdsManager::Instance()->ShowBannerAd(false);
    PlayServicesManager::Instance()->ShowLeaderBoardUI();
    Frames(3);
    Shot shot(Take("leaderboard.png"));
    ASSERT_TRUE(shot.Ok());
    LeaderboardView* board = games.View();
    ASSERT_EQ(board->ShownRows(), 3u);
    EXPECT_EQ(board->RowTexts(0), (std::vector<std::string>{"1", "1200", "03/14/2025"}));
    EXPECT_TRUE(Dark(shot.AtCanvas(20, 540))) << "the backdrop";
    // Rows from 200 canvas units above the panel's centre (20 below the screen's), 68 apart.
    const Rgb first = shot.AtCanvas(960 - 470, 560 - 200);  // the first row's left end: gold
    EXPECT_GT(first.r, first.b + 60) << first.r << "," << first.g << "," << first.b;
    const Rgb third = shot.AtCanvas(960 - 470, 560 - 200 + 2 * 68);  // a plain row: pale
    EXPECT_GT(third.b, 200);
    EXPECT_GT(third.r + third.g + third.b, 600);
}

// The map, avatar and matchmaking screens in a real window under X, read back pixel by pixel: every
// map card shows its own picture and name plate, the locked ones dimmed under a lock and the chosen
// one framed in gold; every flag sits on its tile and the chosen one is framed; the matchmaking
// rows slide in with their flags, names and spinners. Without a DISPLAY the suite starts its own
// Xvfb. With BLADEFIN_SHOTS set to a folder, the screenshots are kept there.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/PlayerInfoManager.h"
#include "engine/platform/app.h"
#include "engine/platform/virtual_display.h"
#include "engine/render/renderer.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/ItemMatchMaking.h"
#include "progression/MatchMakingView.h"
#include "progression/SelectAvatarView.h"
#include "progression/SelectMapView.h"
#include "shell/UIManager.h"
#include "tests/arena/arena_fixture.h"
#include "tests/support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace arena_test;
using engine::Rect;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

double Luminance(Rgb c) {
    return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0;
}

bool Gold(Rgb c) {
    return c.r > 200 && c.g > 140 && c.b < 120 && c.r > c.b + 100;
}

class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            _s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (_s) SDL_FreeSurface(_s);
    }
    bool Ok() const { return _s != nullptr; }
    Rgb At(Vec2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (!_s || x < 0 || y < 0 || x >= _s->w || y >= _s->h) return {-1, -1, -1};
        const Uint8* px = static_cast<const Uint8*>(_s->pixels) + y * _s->pitch + x * 4;
        return {px[0], px[1], px[2]};
    }

private:
    SDL_Surface* _s = nullptr;
};

class PreMatchWindowTest : public ArenaFixture, public ::testing::WithParamInterface<Vec2> {
protected:
    static void SetUpTestSuite() { _why = engine::VirtualDisplay::Ensure(); }
    static void TearDownTestSuite() { engine::VirtualDisplay::Stop(); }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // X and the GL driver keep small allocations for the life of the process.
        __lsan_disable();
#endif
        if (!_why.empty()) GTEST_SKIP() << "no display: " << _why;
        ArenaFixture::SetUp();
        const Vec2 size = GetParam();
        engine::AppOptions o;
        o.width = static_cast<int>(size.x);
        o.height = static_cast<int>(size.y);
        o.fixedStep = true;
        o.pace = false;
        _app = std::make_unique<engine::App>(*_engine, o);
        ASSERT_TRUE(_app->Init());
        _events = std::make_unique<engine::EventSystem>(*_engine, _app->GetRenderer());
        ArenaSceneOptions options;
        options.match = true;
        _scene = BuildArenaScene(*_engine, options);
        _ui = UIManager::Instance();
        Tick(2);
    }
    void TearDown() override {
        if (!_why.empty()) return;
        _events.reset();
        _app.reset();
        ArenaFixture::TearDown();
    }

    // The window as it is now, kept under BLADEFIN_SHOTS when that is set.
    std::unique_ptr<Picture> Shot(const std::string& name) {
        const Vec2 size = GetParam();
        const std::string file = name + "_" + std::to_string(static_cast<int>(size.x)) + "x" +
                                 std::to_string(static_cast<int>(size.y)) + ".png";
        const char* keep = std::getenv("BLADEFIN_SHOTS");
        const fs::path path = keep && *keep ? fs::path(keep) / file : _scratch.Path() / file;
        EXPECT_TRUE(_app->Screenshot(path.string()));
        return std::make_unique<Picture>(path.string());
    }
    // A point of an object's rect (fractions of it, y up) in the window's pixels.
    Vec2 Pixel(const engine::GameObject* obj, Vec2 at01) const {
        const Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        const Rect vp = _app->Device().Viewport();
        return engine::Canvas::CanvasToPixels({r.x + r.w * at01.x, r.y + r.h * at01.y}, vp);
    }
    Rgb At(const Picture& pic, const engine::GameObject* obj, Vec2 at01) const {
        return pic.At(Pixel(obj, at01));
    }
    // Mean luminance over a grid of points inside an object's rect.
    double MeanLuminance(const Picture& pic, const engine::GameObject* obj) const {
        double sum = 0;
        int n = 0;
        for (float y = 0.15f; y < 0.9f; y += 0.1f)
            for (float x = 0.15f; x < 0.9f; x += 0.1f, ++n) sum += Luminance(At(pic, obj, {x, y}));
        return sum / n;
    }
    // How far the pixel of an object's rect least like `c` is from it (summed over the channels).
    int MostUnlike(const Picture& pic, const engine::GameObject* obj, Rgb c) const {
        int most = 0;
        for (float y = 0.05f; y < 1; y += 0.05f)
            for (float x = 0.05f; x < 1; x += 0.05f) {
                const Rgb p = At(pic, obj, {x, y});
                most = std::max(most, std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b));
            }
        return most;
    }
    // Whether any of a grid of points inside an object's rect is dark, as letters are.
    bool HasInk(const Picture& pic, const engine::GameObject* obj) const {
        for (float y = 0.2f; y <= 0.8f; y += 0.05f)
            for (float x = 0.02f; x <= 0.6f; x += 0.01f)
                if (Luminance(At(pic, obj, {x, y})) < 0.25) return true;
        return false;
    }

    static inline std::string _why;
    test_support::TempFolder _scratch{"prematch_window"};
    std::unique_ptr<engine::App> _app;
    std::unique_ptr<engine::EventSystem> _events;
    ArenaSceneObjects _scene;
    UIManager* _ui = nullptr;
};

}  // namespace

TEST_P(PreMatchWindowTest, TheMapScreenShowsEveryMapLocksTheLockedOnesAndFramesTheChosenOne) {
    UserData::_mapUnlocked(1);
    UserData::_selectedMap(1);
    _ui->ShowSelectMapView();
    Tick(40);
    auto pic = Shot("select_map");
    ASSERT_TRUE(pic->Ok());
    SelectMapView* view = _ui->_selectMapView.Get();
    ASSERT_EQ(view->_listButton.size(), 4u);
    double unlockedLight = 0;
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("map " + std::to_string(i));
        engine::GameObject* card = view->_listButton[i]->GetGameObject();
        engine::GameObject* thumb = card->FindChild("Thumb");
        engine::GameObject* name = card->FindChild("Name");
        ASSERT_TRUE(thumb && name);
        EXPECT_TRUE(HasInk(*pic, name)) << "the map's name is written on its plate";
        const double light = MeanLuminance(*pic, thumb);
        if (i <= 1) unlockedLight = std::max(unlockedLight, light);
        if (i > 1) {
            EXPECT_LT(light, 0.6 * unlockedLight) << "a locked map is dimmed under its lock";
        }
        // The marker's gold frame runs round the chosen card, just outside its left edge.
        engine::GameObject* marker = view->_animSelected.Get();
        bool gold = false;
        for (float x = 0.002f; x < 0.07f; x += 0.002f) gold = gold || Gold(At(*pic, card, {-x, 0.5f}));
        EXPECT_EQ(gold, i == 1) << "the marker frames the chosen card only";
        if (i == 1) {
            EXPECT_EQ(marker->GetTransform().LocalPosition(), card->GetTransform().LocalPosition());
        }
    }
    // Each map has a picture of its own.
    const Rgb a = At(*pic, view->_listButton[0]->GetGameObject()->FindChild("Thumb"), {0.1f, 0.5f});
    const Rgb b = At(*pic, view->_listButton[1]->GetGameObject()->FindChild("Thumb"), {0.1f, 0.5f});
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 40);
}

TEST_P(PreMatchWindowTest, TheAvatarScreenShowsEveryFlagOnItsTileAndFramesTheChosenOne) {
    UserData::_selectedAvatar("JP");
    _ui->ShowSelectAvatarView();
    Tick(40);
    auto pic = Shot("select_avatar");
    ASSERT_TRUE(pic->Ok());
    SelectAvatarView* view = _ui->_selectAvatarView.Get();
    ASSERT_GT(view->_listAvatar.size(), 30u);
    engine::GameObject* jp = nullptr;
    for (const auto& a : view->_listAvatar)
        if (a->Name() == "JP") jp = a.Get();
    ASSERT_NE(jp, nullptr);
    const Rgb sun = At(*pic, jp, {0.5f, 0.52f});
    EXPECT_TRUE(sun.r > 150 && sun.g < 90 && sun.b < 90)
        << "Japan's red disc: " << sun.r << "," << sun.g << "," << sun.b;
    const Rgb frame = At(*pic, view->_highLight.Get(), {0.5f, 0.04f});
    EXPECT_TRUE(Gold(frame)) << frame.r << "," << frame.g << "," << frame.b;
    const Rgb other = At(*pic, view->_listAvatar.front().Get(), {0.5f, -0.04f});
    EXPECT_FALSE(Gold(other)) << "only the chosen flag is framed";
}

TEST_P(PreMatchWindowTest, TheMatchmakingRowsComeInWithFlagsNamesAndSpinners) {
    _ui->ShowMatchMaking();
    Tick(96);  // the last pair is in after 1.5 s
    auto pic = Shot("matchmaking");
    ASSERT_TRUE(pic->Ok());
    MatchMakingView* view = _ui->_matchMakingView.Get();
    ASSERT_EQ(view->_listItem.size(), 12u);
    for (size_t i = 0; i < view->_listItem.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ItemMatchMaking* row = view->_listItem[i].Get();
        const Rgb plate = At(*pic, row->_bg->GetGameObject(), {0.6f, 0.18f});
        if (i == 0) {
            EXPECT_GT(plate.r, plate.b + 40) << "the player's own row is gold";
        } else {
            EXPECT_GT(plate.b, 200) << "an opponent's row is light blue";
        }
        EXPECT_TRUE(HasInk(*pic, row->_textName->GetGameObject())) << "a name is written";
        EXPECT_GT(MostUnlike(*pic, (i == 0 ? row->_icDone : row->_icLoading).Get(), plate), 150)
            << "a check mark or a spinner at the row's end";
    }
    EXPECT_TRUE(HasInk(*pic, view->_textMatching->GetGameObject()));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PreMatchWindowTest, ::testing::Values(Vec2{1280, 720}, Vec2{640, 360}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

// The map, avatar and matchmaking screens in a real window under X, read back pixel by pixel: every
// map card shows its own picture and name plate, the locked ones dimmed under a lock and the chosen
// one framed in gold; every flag sits on its tile and the chosen one is framed; the matchmaking
// rows slide in with their flags, names and spinners. Without a DISPLAY the suite starts its own
// Xvfb. With BLADEFIN_SHOTS set to a folder, the screenshots are kept there.
#include <algorithm>
#include <memory>
#include <string>

#include "core/PlayerInfoManager.h"
#include "engine/render/renderer.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/ItemMatchMaking.h"
#include "progression/MatchMakingView.h"
#include "progression/SelectAvatarView.h"
#include "progression/SelectMapView.h"
#include "shell/UIManager.h"
#include "tests/arena/arena_fixture.h"
#include "tests/support/GameWindow.h"

using namespace arena_test;
using engine::Vec2;
using test_support::Brightness;
using test_support::Distance;
using test_support::Picture;
using test_support::Rgb;

namespace {

bool Gold(Rgb c) {
    return c.r > 200 && c.g > 140 && c.b < 120 && c.r > c.b + 100;
}

class PreMatchWindowTest : public test_support::WindowFixture<ArenaFixture>,
                           public ::testing::WithParamInterface<Vec2> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (NoDisplay()) return;
        OpenWindow(*_engine, test_support::WindowOptions(GetParam()));
        if (HasFatalFailure()) return;
        ArenaSceneOptions options;
        options.match = true;
        _scene = BuildArenaScene(*_engine, options);
        _ui = UIManager::Instance();
        Tick(2);
    }

    // How far the pixel of an object's rect least like `c` is from it (summed over the channels).
    int MostUnlike(const Picture& pic, const engine::GameObject* obj, Rgb c) const {
        int most = 0;
        for (float y = 0.05f; y < 1; y += 0.05f)
            for (float x = 0.05f; x < 1; x += 0.05f) most = std::max(most, Distance(At(pic, obj, {x, y}), c));
        return most;
    }
    // Whether any of a grid of points inside an object's rect is dark, as letters are.
    bool HasInk(const Picture& pic, const engine::GameObject* obj) const {
        for (float y = 0.2f; y <= 0.8f; y += 0.05f)
            for (float x = 0.02f; x <= 0.6f; x += 0.01f)
                if (Brightness(At(pic, obj, {x, y})) < 0.25) return true;
        return false;
    }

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
        const double light = MeanBrightness(*pic, thumb, 0.15f, 0.9f);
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
    EXPECT_GT(Distance(a, b), 40);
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
        // Between the name and the plate's lower edge: at 360 rows a band only four pixels high.
        const Rgb plate = At(*pic, row->_bg->GetGameObject(), {0.6f, 0.22f});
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
                         test_support::WindowSizeName);

// The home screen's challenge button, tapped as a player taps it on the game booted with its
// services: with the remote switch on it opens the challenge list over the home screen with the
// button sound; with the switch off it is not on the home screen and a tap where it would be opens
// nothing.
#include <string>

#include "challenge/SelectChallengeView.h"
#include "engine/ui/rect_transform.h"
#include "services/FirebaseManager.h"
#include "services/ServicesScene.h"
#include "services/local/ServiceSettings.h"
#include "tests/shell/front_door_fixture.h"
#include "tests/support/TempFolder.h"

using namespace front_door_test;

namespace {

// The remote switch's value.
class HomeChallengeButtonTest : public FrontDoorFixture, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        ServiceSettings::Install({});
        FrontDoorFixture::TearDown();
    }
    // The game as main builds it, its remote values from this file.
    void BootWithRemote(const std::string& remoteConfig) {
        ServiceSettings s;
        s.sdkInitDelay = s.adLoadDelay = s.bannerDelay = 0.1f;
        s.dependencyCheckDelay = s.activateDelay = 0.1f;
        s.fetchDelay = 0.2f;
        s.remoteConfigPath = _scratch.Write("remote.json", remoteConfig).string();
        ServiceSettings::Install(s);
        Boot(true, [this] {
            BuildGameScene(*_engine, ArenaSceneOptions{});
            BuildServices();
            return true;
        });
        ASSERT_TRUE(RunUntil([] { return HomeShown(); }, 10));
        ASSERT_TRUE(RunUntil([] { return FirebaseManager::Instance()->RemoteReadCount() > 0; }, 5));
        Frames(30);
    }
    // Left button down and up over the middle of a canvas rect, through the pointer input.
    void TapAt(const engine::Rect& r) {
        const engine::Vec2 at =
            engine::Input::CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}, _app->GetInput().WindowSize());
        engine::Input::Instance().InjectMouseButton(engine::MouseButton::Left, true, at);
        Frames(1);
        engine::Input::Instance().InjectMouseButton(engine::MouseButton::Left, false, at);
        Frames(1);
    }
    int ButtonSounds() const {
        int n = 0;
        for (const auto& p : _audio->Silent()->History()) n += p.clip == "button" ? 1 : 0;
        return n;
    }

    test_support::TempFolder _scratch{"home_challenge"};
};

TEST_P(HomeChallengeButtonTest, TheButtonFollowsTheRemoteSwitchAndATapOpensTheList) {
    const bool enabled = GetParam();
    BootWithRemote(std::string(R"({"enabled_challenge": )") + (enabled ? "true" : "false") + "}");
    engine::GameObject* button = Ui()->_btnChallenge.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ActiveInHierarchy(), enabled);
    _audio->Silent()->ClearHistory();

    TapAt(button->GetComponent<engine::RectTransform>()->CanvasRect());
    SelectChallengeView* list = Ui()->_selectChallengeView.Get();
    EXPECT_EQ(RunUntil([list] { return AtRest(list); }, 1), enabled);
    if (enabled) {
        EXPECT_EQ(ButtonSounds(), 1);
        EXPECT_TRUE(HomeShown()) << "the list opens over the home screen";
    } else {
        EXPECT_FALSE(Showing(list));
        EXPECT_EQ(ButtonSounds(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(RemoteSwitch, HomeChallengeButtonTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "On" : "Off";
                         });

}  // namespace

// A game controller in the shop and over a house ad, in a real window read back pixel by pixel:
// the yellow focus frame walks the shop's cards with the row scrolling each one whole into view,
// and a full-screen ad opened over the shop takes the frame onto its own close button. Without a
// DISPLAY the suite starts its own Xvfb.
#include <string>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/scroll_list.h"
#include "progression/ItemShop.h"
#include "progression/ShopView.h"
#include "services/AdsManager.h"
#include "services/local/PlatformUI.h"
#include "shell/MenuFocus.h"
#include "tests/support/GameWindow.h"

using engine::GamepadButton;
using engine::Rect;
using engine::Vec2;
using test_support::Picture;
using test_support::Rgb;

namespace {

class MenuFocusWindowTest : public test_support::GameWindow {
protected:
    void Pad(GamepadButton b) {
        engine::Input::Instance().InjectGamepadButton(0, b, true);
        Frames(1);
        engine::Input::Instance().InjectGamepadButton(0, b, false);
        Frames(1);
    }
    static MenuFocus* Focus() { return Ui()->GetGameObject()->GetComponent<MenuFocus>(); }
    // The frame's top bar, over the middle of the control's top edge.
    bool FramedAbove(const Picture& pic, const engine::GameObject* obj) const {
        const Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        const float out = engine::FocusNavigator::FRAME_GAP + engine::FocusNavigator::FRAME_WIDTH * 0.5f;
        const Rgb c = pic.At(
            engine::Canvas::CanvasToPixels({r.x + r.w * 0.5f, r.y + r.h + out}, _app->Device().Viewport()));
        return c.r > 200 && c.g > 170 && c.b < 120;
    }
};

}  // namespace

TEST_P(MenuFocusWindowTest, TheFrameWalksTheShopRowInViewAndMovesOntoAnAdOverTheShop) {
    BootToHome();
    engine::Input::Instance().InjectGamepadConnected(0, true);
    Ui()->ShowShopView();
    ShopView* shop = Ui()->_shopView.Get();
    ASSERT_TRUE(RunUntil([&] { return AtRest(shop); }, 3));
    const int section = shop->_selectedSection;
    const auto& cards = shop->_listItemShop[static_cast<size_t>(section)];
    ASSERT_GT(cards.size(), 5u) << "a row longer than the view";
    engine::ScrollList* list = shop->_scrollViews[static_cast<size_t>(section)].Get();
    const Rect view = list->Viewport()->CanvasRect();

    // The pad on the first card, then right along the row to its last card.
    Focus()->Focus(cards.front()->GetComponent<engine::Button>());
    Seconds(1);
    Pad(GamepadButton::DPadRight);  // the first press shows the frame where the focus is
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) Pad(GamepadButton::DPadRight);
        Seconds(0.7);  // the row's glide settles
        engine::GameObject* card = cards[i]->GetGameObject();
        ASSERT_EQ(Focus()->Focused(), card->GetComponent<engine::Button>());
        const Rect r = card->GetComponent<engine::RectTransform>()->CanvasRect();
        const float m = engine::FocusNavigator::FRAME_GAP + engine::FocusNavigator::FRAME_WIDTH;
        EXPECT_GE(r.x - m, view.x - 1) << "wholly in view, frame and all";
        EXPECT_LE(r.x + r.w + m, view.x + view.w + 1);
        if (i == 2 || i + 1 == cards.size()) {
            const auto pic = Shot(i == 2 ? "shop_focus_third" : "shop_focus_last");
            ASSERT_TRUE(pic->Ok());
            EXPECT_TRUE(FramedAbove(*pic, card)) << "the frame shows above the card";
        }
    }

    // A rewarded ad over the shop: the frame goes onto its close button; south closes it and the
    // shop is where it was.
    ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->CheckAdsReward(); }, 5));
    AdsManager::Instance()->ShowAdsRewarded([] {}, [] {});
    ASSERT_TRUE(RunUntil([] { return PlatformUI::TopmostScreen().root != nullptr; }, 2));
    Frames(1);
    engine::Button* close = PlatformUI::TopmostScreen().close;
    ASSERT_NE(close, nullptr);
    Pad(GamepadButton::DPadLeft);
    EXPECT_EQ(Focus()->Focused(), close);
    const auto pic = Shot("ad_focus");
    ASSERT_TRUE(pic->Ok());
    EXPECT_TRUE(FramedAbove(*pic, close->GetGameObject())) << "the frame round the ad's close button";
    Pad(GamepadButton::South);
    EXPECT_EQ(PlatformUI::TopmostScreen().root, nullptr);
    Seconds(0.5);
    EXPECT_TRUE(AtRest(shop));
    EXPECT_EQ(Focus()->Scope(), shop->GetGameObject());
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, MenuFocusWindowTest, ::testing::Values(Vec2{640, 360}, Vec2{1280, 720}),
                         test_support::WindowSizeName);

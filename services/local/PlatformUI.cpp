/*
 * Finds or makes the canvas for platform screens, tells which such screen is on top, and builds
 * the simple objects they consist of. TopmostScreen compares the ad view and the leaderboard by
 * their place among their siblings. Picture and Label both start from Node, which does the layout,
 * and add their own component to it.
 */
#include "services/local/PlatformUI.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "services/local/HouseAdView.h"
#include "services/local/LeaderboardView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalGamesService.h"
#include "services/local/LocalServices.h"

using namespace engine;

namespace PlatformUI {

// The lookup goes by the same name that the creation below uses, so the two must change together.
// A canvas awaiting destruction is passed over, and a new one is made in its place.
GameObject* Canvas() {
    for (engine::Canvas* c : engine::Engine::Current().FindObjectsOfType<engine::Canvas>(true))
        if (c->GetGameObject()->Name() == "PlatformCanvas" && !c->GetGameObject()->IsDestroyPending())
            return c->GetGameObject();
    return CreateCanvas("PlatformCanvas", SORT_ORDER);
}

Screen TopmostScreen() {
    LocalServices* host = LocalServices::Find();
    if (!host) return {};
    Screen top;
    size_t topIndex = 0;
    auto consider = [&](GameObject* root, GameObject* screen, Button* close) {
        if (!root || !screen || !screen->ActiveInHierarchy()) return;
        // Later siblings draw on top (a screen that opens moves itself last).
        size_t index = 0;
        if (const GameObject* parent = root->Parent()) {
            const auto& siblings = parent->Children();
            index = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), root) - siblings.begin());
        }
        // The higher sibling index wins: with the ad at 2 and the leaderboard at 1, the ad stays.
        // On a tie the one considered later, the leaderboard, is taken.
        if (top.root && index < topIndex) return;
        // A close button that is present but inactive is reported as null, so callers see only one
        // that is showing.
        top = {screen, close && close->GetGameObject()->ActiveInHierarchy() ? close : nullptr};
        topIndex = index;
    };
    if (HouseAdView* ad = host->Ads().BuiltView(); ad && ad->IsOpen())
        consider(ad->GetGameObject(), ad->_screen.Get(), ad->_btnClose.Get());
    if (LeaderboardView* board = host->Games().BuiltView(); board && board->IsOpen())
        consider(board->GetGameObject(), board->_screen.Get(), board->_btnClose.Get());
    return top;
}

// Both anchors get the same point, so the object keeps the given size rather than stretching with
// its parent; pos places its centre.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject* obj = CreateUiObject(name, parent);
    auto* rt = obj->GetComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return obj;
}

Image* Picture(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 anchor, Vec2 size,
               Vec2 pos) {
    auto* img = Node(name, parent, anchor, size, pos)->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetPreserveAspect(true);
    // Pictures let the pointer through to what lies beneath. Label leaves this setting as the Text
    // component has it.
    img->SetRaycastTarget(false);
    return img;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text, int fontSize, Color color,
            Vec2 anchor, Vec2 size, Vec2 pos) {
    auto* t = Node(name, parent, anchor, size, pos)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetBold(true);
    t->SetColor(color);
    return t;
}

}  // namespace PlatformUI

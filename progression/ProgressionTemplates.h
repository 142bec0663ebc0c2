#pragma once
// The content of the progression dialogs, laid into the frames the dialog templates give them
// (mask, panel with its back, title ribbon and close button): the win picture's animation, the
// results with their preview and level bar, the shop's tabs, rows and card, the unlock dialog, the lucky
// wheel.
namespace engine {
class GameObject;
class Text;
}  // namespace engine
class DailyRewardView;
class EndGameView;
class ShopView;
class UnlockView;
class WinView;

namespace ProgressionTemplates {

void BuildWinView(WinView* view, engine::GameObject* panel);
void BuildEndGameView(EndGameView* view, engine::GameObject* panel, engine::Text* title);
void BuildShopView(ShopView* view, engine::GameObject* panel, engine::Text* title);
void BuildUnlockView(UnlockView* view, engine::GameObject* panel, engine::Text* title);
void BuildDailyRewardView(DailyRewardView* view, engine::GameObject* panel, engine::Text* title);

}  // namespace ProgressionTemplates

#pragma once
// The content of the challenge dialogs, laid into the frames the dialog templates give them (mask,
// panel with its back, title ribbon and close button): the list's three cards, the result's frame,
// reward, progress and buttons, the stage-complete banner's animation.
namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ChallengeResultView;
class SelectChallengeView;
class StageCompleteView;

namespace ChallengeTemplates {

void BuildSelectChallengeView(SelectChallengeView* view, engine::GameObject* panel);
void BuildStageCompleteView(StageCompleteView* view, engine::GameObject* panel);
void BuildChallengeResultView(ChallengeResultView* view, engine::GameObject* panel, engine::Text* title);

}  // namespace ChallengeTemplates

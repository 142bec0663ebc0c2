#pragma once
// The content of the map, avatar and matchmaking dialogs, laid into the frames the dialog
// templates give them (mask, panel with its back, title ribbon and close button).
namespace engine {
class GameObject;
}
class MatchMakingView;
class SelectAvatarView;
class SelectMapView;

namespace PreMatchTemplates {

// One card per map of Models/Maps (its thumbnail and name), a lock over each, the marker.
void BuildSelectMapView(SelectMapView* view, engine::GameObject* panel);
// A tile per flag of Sprites/Flags, the default flag first, and the highlight frame.
void BuildSelectAvatarView(SelectAvatarView* view, engine::GameObject* panel);
// The "Matching" label and twelve rows in two columns, filled pairwise from the top.
void BuildMatchMakingView(MatchMakingView* view, engine::GameObject* panel);

}  // namespace PreMatchTemplates

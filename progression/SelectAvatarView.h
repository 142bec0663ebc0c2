#pragma once
// The avatar chooser: one flag per avatar, each object named by its avatar key (the flag picture's
// file name under "Sprites/Flags/"), and a highlight frame on the chosen one. Choosing a flag keeps
// the dialog open and changes the home screen's avatar at once. It opens and closes with the base
// scale pop and shrink.
#include <string>
#include <vector>

#include "shell/Popup.h"

class SelectAvatarView : public Popup {
public:
    engine::Ref<engine::GameObject> _highLight;                // the frame on the chosen flag
    std::vector<engine::Ref<engine::GameObject>> _listAvatar;  // named by their avatar keys

    // Scale pop, then the highlight on the profile's avatar.
    void OnShow() override;
    // The highlight under the first avatar named like the profile's avatar; left where it is when
    // none is.
    void CheckHighLight();
    // Bound to each avatar with its key.
    void OnChooseAvatar(const std::string& avatar);

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};

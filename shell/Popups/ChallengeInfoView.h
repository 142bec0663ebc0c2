#pragma once
// The objective of a challenge stage, shown before the stage runs. Starting the stage on close
// comes with the challenge rules.
#include <string>

#include "engine/ui/graphic.h"
#include "shell/Popup.h"

class ChallengeInfoView : public Popup {
public:
    engine::Ref<engine::Text> _textDescription;  // the objective text

    // Called before the dialog opens.
    void SetText(const std::string& text) {
        if (engine::Text* t = _textDescription.Get()) t->SetText(text);
    }

    void OnCloned(const engine::CloneMap& map) override {
        Popup::OnCloned(map);
        map.Remap(_textDescription);
    }
};

#pragma once
// The objective of a challenge stage, shown before the stage runs. Its close starts the stage, but
// only a close the dialog accepts (not one during its opening), and only once per stage.
#include <string>

#include "engine/ui/graphic.h"
#include "shell/Popup.h"

class ChallengeInfoView : public Popup {
public:
    engine::Ref<engine::Text> _textDescription;  // the objective text

    // Called before the dialog opens, once per prepared stage.
    void SetText(const std::string& text);
    void OnClickHide() override;

    void OnCloned(const engine::CloneMap& map) override {
        Popup::OnCloned(map);
        map.Remap(_textDescription);
    }

private:
    bool _stagePending = false;  // a stage waits for this dialog to close
};

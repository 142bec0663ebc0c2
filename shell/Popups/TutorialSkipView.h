#pragma once
// The offer to skip the tutorial, opened by Escape while it runs (time stands still behind it).
// Skip ends the tutorial as done and goes home; the close button and "Keep learning" go back to it.
#include "shell/Popup.h"

namespace engine {
class Button;
}

class TutorialSkipView : public Popup {
public:
    engine::Ref<engine::Button> _btnSkip;      // wired to OnClickSkip
    engine::Ref<engine::Button> _btnContinue;  // wired to OnClickHide

    void OnClickSkip();
    // Time runs again, then the fade.
    void OnClickHide() override;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};

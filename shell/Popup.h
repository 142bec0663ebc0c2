#pragma once
// The base of every dialog: a full-screen dimming mask and a panel that opens and closes with a
// short scale-and-fade, and that ignores clicks while it animates.
//
// Four states: hidden (inactive, clickable), opening (active, not clickable), open (active,
// clickable), closing (active, not clickable). Openings run on real time, so a dialog opens while
// the game is paused; the closing sequences run on game time, so a dialog closed at time scale 0
// finishes closing once time runs again.
#include <functional>

#include "engine/scene/scene.h"

namespace engine {
class AlphaGroup;
class Button;
class Image;
class RectTransform;
}  // namespace engine

class Popup : public engine::Component {
public:
    static constexpr float DEFAULT_TARGET_ALPHA = 0.7f;
    static constexpr float SHOW_DURATION = 0.4f;     // scale pop
    static constexpr float FADE_IN_DURATION = 0.3f;  // zoom and fade
    static constexpr float CLOSE_DURATION = 0.3f;    // both closings
    static constexpr float ZOOM_SCALE = 1.5f;        // where the zoom starts and ends

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Image> _mask;           // only its alpha is animated
    engine::Ref<engine::AlphaGroup> _panel;     // alpha and scale are animated
    float _targetAlpha = DEFAULT_TARGET_ALPHA;  // mask alpha while open
    bool _isAllowClick = true;                  // at rest, fully open or fully closed
    // The template's close button; it is wired to OnClickHide. None for dialogs that close
    // themselves.
    engine::Ref<engine::Button> _btnClose;

    // Scale pop.
    virtual void OnShow();
    // Zoom and fade; does not move the dialog in its parent's children (the show operation did).
    virtual void OnFadeIn();
    // The close button: when clickable, shrinks and hides.
    virtual void OnClickHide();

    // The closed look, without hiding: mask and panel transparent, panel at scale 0, the dialog
    // itself at scale 1 and position 0, stretched over its parent.
    void Reset();
    // Scale shrink. callBack runs after the dialog was hidden.
    void OnHide(std::function<void()> callBack);
    // Zoom and fade out. callBack runs after the dialog was hidden.
    void OnFadeOut(std::function<void()> callBack);

    // Between the start of a closing and its end (the dialog is still shown, on its way out).
    bool IsClosing() const { return _isClosing; }

    // Wires the close button; a dialog with an Awake of its own calls this first.
    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    // The completion most closings pass: clickable again and hidden.
    void AllowClickAndHide();
    // The shared button sound at volume 1.
    static void PlayButtonSound();

private:
    engine::Transform* PanelTransform() const;
    // False (logged) when the template lacks its panel or mask.
    bool HasParts(const char* operation) const;
    void StartClosing(bool zoom, std::function<void()> callBack);

    bool _isClosing = false;
};

#pragma once
// The map chooser: one button per map, a lock over every map the player has not unlocked yet and
// an animated marker on the selected one. Choosing an unlocked map selects it, closes the dialog
// at once (it never animates out) and presses play; a locked map ignores the tap, and so does the
// dialog while it is still opening.
#include <vector>

#include "shell/Popup.h"

class SelectMapView : public Popup {
public:
    static constexpr float MARKER_PULSE = 1.05f;      // the marker breathes up to this scale
    static constexpr float MARKER_PULSE_TIME = 0.6f;  // real seconds each way

    std::vector<engine::Ref<engine::GameObject>> _listIcLock;  // one lock per map, in map order
    engine::Ref<engine::GameObject> _animSelected;             // the marker on the selected map
    std::vector<engine::Ref<engine::Button>> _listButton;      // one button per map, in map order

    // Opens with the zoom and fade, then shows the locks and the marker.
    void OnFadeIn() override;
    // Locks exactly on the maps above the highest unlocked one; the marker on the selected map.
    void SetInfoMap();
    // A map button: see the class comment.
    void OnClickMap(int index);
    // Button sound, then hidden at once.
    void OnClickHide() override;

    // Whether the profile lets the player pick this map.
    static bool IsUnlocked(int index);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void PlaceMarker(int index);
};

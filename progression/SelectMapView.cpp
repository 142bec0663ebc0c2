/*
 * Shows which maps the profile has opened, marks the selected one and starts a match on the one
 * tapped. Position i in the lock list and in the button list stands for map i. The profile holds
 * the highest unlocked map and the selection; both are read again at each fade-in, and a tap
 * stores its selection before play is pressed.
 */
#include "progression/SelectMapView.h"

#include <string>

#include "core/GameLog.h"
#include "core/UserData.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "shell/GameManager.h"

void SelectMapView::Awake() {
    Popup::Awake();
    for (size_t i = 0; i < _listButton.size(); ++i) {
        engine::Button* b = _listButton[i].Get();
        if (!b) continue;
        // Clearing first keeps a repeated Awake from stacking listeners, which would run
        // OnClickMap twice for one tap.
        b->RemoveAllListeners();
        b->AddListener([this, i] { OnClickMap(static_cast<int>(i)); });
    }
}

void SelectMapView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    for (auto& r : _listIcLock) map.Remap(r);
    map.Remap(_animSelected);
    for (auto& r : _listButton) map.Remap(r);
}

void SelectMapView::OnEnable() {
    // The marker breathes while the dialog is shown.
    engine::GameObject* marker = _animSelected.Get();
    if (!marker) return;
    engine::Transform& t = marker->GetTransform();
    // An earlier pulse has to stop before the scale is reset, or it would go on writing its own
    // scale. The new one loops without end, so OnDisable kills it.
    engine::Tweens::Kill(t);
    t.SetLocalScale({1, 1, 1});
    engine::Tweens::DOScale(t, MARKER_PULSE, MARKER_PULSE_TIME)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

void SelectMapView::OnDisable() {
    if (engine::GameObject* marker = _animSelected.Get()) engine::Tweens::Kill(marker->GetTransform());
}

bool SelectMapView::IsUnlocked(int index) {
    // With 2 stored as the highest unlocked map, 0, 1 and 2 pass and 3 is refused.
    return index >= 0 && index <= UserData::_mapUnlocked();
}

void SelectMapView::OnFadeIn() {
    Popup::OnFadeIn();
    SetInfoMap();
}

void SelectMapView::SetInfoMap() {
    const int unlocked = UserData::_mapUnlocked();
    for (size_t i = 0; i < _listIcLock.size(); ++i)
        if (engine::GameObject* lock = _listIcLock[i].Get()) lock->SetActive(unlocked < static_cast<int>(i));
    PlaceMarker(UserData::_selectedMap());
}

void SelectMapView::PlaceMarker(int index) {
    engine::GameObject* marker = _animSelected.Get();
    if (!marker) return;
    if (index < 0 || static_cast<size_t>(index) >= _listButton.size() ||
        !_listButton[static_cast<size_t>(index)]) {
        GameLog::Warning("SelectMapView: no button for map " + std::to_string(index) + "; the marker stays");
        return;
    }
    // Copying a local position lines the two up only while their parents share one coordinate
    // frame.
    const engine::Vec3 at = _listButton[static_cast<size_t>(index)]->GetTransform().LocalPosition();
    marker->GetTransform().SetLocalPosition(at);
}

void SelectMapView::OnClickMap(int index) {
    if (!IsUnlocked(index)) return;  // no sound, no message
    // Like every dialog it takes no choice while it animates: the close below would be skipped and
    // the dialog left open under the match.
    if (!_isAllowClick) return;
    PlayButtonSound();
    UserData::_selectedMap(index);
    PlaceMarker(index);
    OnClickHide();
    GameManager::Instance()->OnClickPlay();
}

void SelectMapView::OnClickHide() {
    if (!_isAllowClick) return;
    PlayButtonSound();
    GetGameObject()->SetActive(false);
}

/*
 * Ties the avatar objects to the profile through their names: a tap stores the object's name as
 * the chosen avatar, and the highlight then moves under the object whose name matches.
 */
#include "progression/SelectAvatarView.h"

#include "core/UserData.h"
#include "engine/ui/button.h"
#include "shell/GameManager.h"

void SelectAvatarView::Awake() {
    Popup::Awake();
    for (const auto& avatar : _listAvatar) {
        engine::GameObject* obj = avatar.Get();
        if (!obj) continue;
        if (auto* b = obj->GetComponent<engine::Button>()) {
            // Clearing first keeps a repeated Awake from making one tap call OnChooseAvatar twice.
            b->RemoveAllListeners();
            b->AddListener([this, key = obj->Name()] { OnChooseAvatar(key); });
        }
    }
}

void SelectAvatarView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_highLight);
    for (auto& r : _listAvatar) map.Remap(r);
}

void SelectAvatarView::OnShow() {
    Popup::OnShow();
    CheckHighLight();
}

void SelectAvatarView::CheckHighLight() {
    engine::GameObject* frame = _highLight.Get();
    if (!frame) return;
    const std::string selected = UserData::_selectedAvatar();
    for (const auto& avatar : _listAvatar) {
        engine::GameObject* obj = avatar.Get();
        if (!obj || obj->Name() != selected) continue;
        // Reparenting without keeping the world position, then resetting position and scale,
        // centres the frame on the new flag.
        frame->SetParent(obj, false);
        frame->GetTransform().SetLocalPosition({0, 0, 0});
        frame->GetTransform().SetLocalScale({1, 1, 1});
        return;
    }
}

void SelectAvatarView::OnChooseAvatar(const std::string& avatar) {
    PlayButtonSound();
    // Must come before CheckHighLight, which reads the choice back from UserData.
    UserData::_selectedAvatar(avatar);
    CheckHighLight();
    GameManager::Instance()->CheckAvatar();
}

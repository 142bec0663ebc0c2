/*
 * Ties the challenge cards to the popup's fades: fading in refreshes each card, while hiding is
 * accepted only when clicks are allowed and is finished in the fade-out's callback.
 */
#pragma once
// The challenge list: one card per challenge, re-read from the profile at every opening.
#include <vector>

#include "challenge/ItemChallenge.h"
#include "shell/Popup.h"

class SelectChallengeView : public Popup {
public:
    std::vector<engine::Ref<ItemChallenge>> _listChallenge;  // by challenge

    SelectChallengeView() = default;
    SelectChallengeView(const SelectChallengeView&) = default;

    void OnCloned(const engine::CloneMap& map) override {
        Popup::OnCloned(map);
        // Taken by reference so that the remap acts on the entry in the vector, not on a copy.
        for (auto& card : _listChallenge) map.Remap(card);
    }

    void OnFadeIn() override {
        Popup::OnFadeIn();
        SetInfoChallenges();
    }

    void SetInfoChallenges() {
        for (auto& card : _listChallenge)
            if (ItemChallenge* c = card.Get()) c->UpdateChallengeInfo();
    }

    void OnClickHide() override {
        if (!_isAllowClick) return;
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};

/*
 * Turns one tap into lit stars, a review request at five and a close; _isRate drops later taps,
 * and OnClickHide marks the player as rated even if no star was tapped.
 */
#include "shell/Popups/RatingView.h"

#include "core/UserData.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

void RatingView::Awake() {
    Popup::Awake();
    for (size_t i = 0; i < _starButtons.size(); ++i)
        if (engine::Button* b = _starButtons[i].Get()) {
            b->RemoveAllListeners();
            // Ratings count from 1: the third button has i = 2 and rates 3, which lights stars 0,
            // 1 and 2.
            const int index = static_cast<int>(i) + 1;
            b->AddListener([this, index] { OnClickStar(index); });
        }
}

void RatingView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    for (auto& s : _listStars) map.Remap(s);
    for (auto& b : _starButtons) map.Remap(b);
}

void RatingView::OnClickStar(int index) {
    if (_isRate) return;
    for (size_t i = 0; i < _listStars.size(); ++i)
        if (engine::Image* star = _listStars[i].Get())
            star->SetColor(static_cast<int>(i) < index ? STAR_LIT : STAR_DARK);
    _isRate = true;
    if (index == STAR_COUNT) {
        ++_reviewPrompts;
        engine::Log::Info("===> In-app review prompt requested");
    }
    OnClickHide();
}

void RatingView::OnClickHide() {
    UserData::_isRated(1);
    Popup::OnClickHide();
}

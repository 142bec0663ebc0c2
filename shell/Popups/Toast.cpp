/*
 * Plays a toast's whole life from one ShowToast call: three overlapping animations start together,
 * and the object's removal is scheduled at the same moment, so nothing has to be called
 * afterwards.
 */
#include "shell/Popups/Toast.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

using engine::Ease;
using engine::Tweens;

void Toast::OnCloned(const engine::CloneMap& map) {
    map.Remap(_text);
    map.Remap(_canvasGroup);
}

void Toast::ShowToast(const std::string& mess, float height, float time) {
    if (engine::Text* t = _text.Get()) t->SetText(mess);
    engine::Transform& tr = GetTransform();
    tr.SetLocalScale({1, 1, 1});
    _duration = time;
    // The settle and the fade both take the last second off; a very short toast just pops.
    const float settle = std::max(time - 1.0f, 0.0f);
    // With time 3, settle is 2: the fade runs from 2 s to 2.5 s, the scale peaks at 0.25 s and is
    // back to 1 at 2.25 s, and the object goes at 3.1 s.
    if (engine::AlphaGroup* g = _canvasGroup.Get())
        Tweens::DOFade(*g, 0.0f, FADE_DURATION).SetDelay(settle).SetUpdate(true);
    engine::Sequence pop = Tweens::CreateSequence();
    pop.Append(Tweens::DOScale(tr, POP_SCALE, POP_DURATION).SetEase(Ease::OutSine));
    pop.Append(Tweens::DOScale(tr, 1.0f, settle).SetEase(Ease::InOutSine));
    pop.SetTarget(GetGameObject()).SetUpdate(true);
    Tweens::DOLocalMoveY(tr, tr.LocalPosition().y + height, _duration).SetEase(Ease::OutSine).SetUpdate(true);
    engine::LayoutRebuild::ForceRebuildLayout(GetGameObject());
    engine::Destroy(GetGameObject(), _duration + DESTROY_SLACK);
}

/*
 * Fills one row of the list and runs its two independent animations: a fake loading that a
 * coroutine ends after a real-time wait, and the entrance of the row's group, driven by tweens.
 * SetInfoPlayer can be called again on a row in use, because it stops the earlier coroutine and
 * kills the earlier tweens before starting new ones. A part that is not set is skipped and the
 * rest of the row still works.
 */
#include "progression/ItemMatchMaking.h"

#include "engine/tween/tween.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using engine::Tweens;

void ItemMatchMaking::OnCloned(const engine::CloneMap& map) {
    map.Remap(_imgFlag);
    map.Remap(_textName);
    map.Remap(_icLoading);
    map.Remap(_icDone);
    map.Remap(_bg);
}

void ItemMatchMaking::OnDisable() {
    // The spinner's tween loops without end, so it has to be killed here.
    Spin(false);
}

bool ItemMatchMaking::IsLoading() const {
    const engine::GameObject* spinner = _icLoading.Get();
    return spinner && spinner->ActiveSelf();
}

void ItemMatchMaking::SetInfoPlayer(const PlayerInfo& player, float time) {
    SetName(player.name);
    if (engine::Image* flag = _imgFlag.Get()) flag->SetSprite(player.imgPath);
    if (engine::GameObject* spinner = _icLoading.Get()) spinner->SetActive(true);
    if (engine::GameObject* done = _icDone.Get()) done->SetActive(false);
    Spin(true);
    // The wait of an earlier fill would otherwise run out during this one and show the check mark
    // too soon.
    StopAllCoroutines();
    StartCoroutine(WaitFakeLoading(time));

    engine::AlphaGroup* bg = _bg.Get();
    if (!bg) return;
    // Pairs come in together from both sides, one pair every PAIR_DELAY; real time, so they come in
    // whatever the time scale is.
    const size_t s = GetGameObject()->SiblingIndex();
    engine::Transform& t = bg->GetTransform();
    Tweens::Kill(t);  // the slide and the fade both belong to the row's group
    bg->SetAlpha(0);
    // Odd rows start on the right, even rows on the left, and the integer division below gives
    // both rows of a pair the same delay. Row 5 starts at 100 and waits 5 / 2 = 2 pairs, 0.4
    // seconds.
    t.SetLocalPosition({s % 2 == 1 ? SLIDE_OFFSET : -SLIDE_OFFSET, 0, 0});
    const float delay = static_cast<float>(s / 2) * PAIR_DELAY;
    Tweens::DOLocalMoveX(t, 0, SLIDE_TIME).SetEase(engine::Ease::OutSine).SetDelay(delay).SetUpdate(true);
    Tweens::DOFade(*bg, 1, SLIDE_TIME).SetDelay(delay).SetUpdate(true);
}

engine::Routine ItemMatchMaking::WaitFakeLoading(float time) {
    co_await engine::WaitForSecondsRealtime(time);
    Spin(false);
    if (engine::GameObject* spinner = _icLoading.Get()) spinner->SetActive(false);
    if (engine::GameObject* done = _icDone.Get()) done->SetActive(true);
}

void ItemMatchMaking::SetName(const std::string& name) {
    engine::Text* label = _textName.Get();
    if (!label) return;
    label->SetText(name);
    // A long name shrinks to fit its place instead of running over the spinner.
    int size = _nameFontSize;
    // The search starts from _nameFontSize on each call, so a short name after a long one gets its
    // full size back. At MIN_NAME_FONT it stops, even if the name is still too wide.
    if (auto* rt = label->GetGameObject()->GetComponent<engine::RectTransform>()) {
        const float width = rt->Size().x;
        while (size > MIN_NAME_FONT && engine::Text::Measure(name, size).x > width) --size;
    }
    label->SetFontSize(size);
}

void ItemMatchMaking::Spin(bool on) {
    engine::GameObject* spinner = _icLoading.Get();
    if (!spinner) return;
    engine::Transform& t = spinner->GetTransform();
    Tweens::Kill(t);
    // The turn below is relative, so a spinner stopped halfway goes back to 0 first.
    t.SetLocalRotation(0);
    if (on)
        Tweens::DOLocalRotate(t, -360, SPIN_TIME)
            .SetRelative()
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetUpdate(true);
}

#include "engine/ui/layout.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {

Vec2 CurrentSize(const GameObject* obj) {
    Rect r = RectTransform::RectOf(obj);
    return {r.w, r.h};
}

// Size a group lays a child out with.
Vec2 SlotSize(const GameObject* child, bool controlSize) {
    if (controlSize) return LayoutRebuild::PreferredSize(child);
    Vec2 size = CurrentSize(child);
    if (const LayoutElement* le = child->GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->PreferredWidth() >= 0) size.x = le->PreferredWidth();
        if (le->PreferredHeight() >= 0) size.y = le->PreferredHeight();
    }
    return size;
}

void FitSize(GameObject* obj) {
    auto* fitter = obj->GetComponent<ContentSizeFitter>();
    auto* rt = obj->GetComponent<RectTransform>();
    if (!fitter || !fitter->Enabled() || !rt) return;
    Vec2 want = LayoutRebuild::PreferredSize(obj);
    if (fitter->HorizontalFit() == ContentSizeFitter::FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want.x);
    if (fitter->VerticalFit() == ContentSizeFitter::FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want.y);
}

bool Drives(const GameObject* obj) {
    return obj->GetComponent<ContentSizeFitter>() || obj->GetComponent<LayoutGroup>();
}

// What the rebuild does at one object, once everything below it is done.
void Drive(GameObject* obj) {
    FitSize(obj);
    if (auto* group = obj->GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange();
}

void Rebuild(GameObject* obj) {
    for (GameObject* ch : obj->Children())
        if (ch->ActiveSelf()) Rebuild(ch);
    Drive(obj);
}

}  // namespace

bool LayoutRebuild::InLayout(const GameObject* obj) {
    if (!obj->ActiveSelf()) return false;
    const LayoutElement* le = obj->GetComponent<LayoutElement>();
    return !(le && le->Enabled() && le->IgnoreLayout());
}

Vec2 LayoutRebuild::PreferredSize(const GameObject* obj) {
    Vec2 size{0, 0};
    bool known = false;
    if (const LayoutGroup* g = obj->GetComponent<LayoutGroup>(); g && g->Enabled()) {
        size = g->PreferredSize();
        known = true;
    } else if (obj->GetComponent<Graphic>()) {  // most objects have none: no casts over their components
        for (const auto& c : obj->Components())
            if (auto* gr = dynamic_cast<const Graphic*>(c.get()); gr && gr->Enabled()) {
                Vec2 s = gr->PreferredSize();
                size = {std::max(size.x, s.x), std::max(size.y, s.y)};
                known = true;
            }
    }
    if (!known) size = CurrentSize(obj);
    if (const LayoutElement* le = obj->GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->PreferredWidth() >= 0) size.x = le->PreferredWidth();
        if (le->PreferredHeight() >= 0) size.y = le->PreferredHeight();
    }
    return size;
}

void LayoutRebuild::ForceRebuildLayout(GameObject* obj) {
    if (obj) Rebuild(obj);
}

bool LayoutPlan::ByObject(const Dropped& a, const Dropped& b) {
    return std::less<const GameObject*>{}(a.first, b.first);
}

void LayoutPlan::Rebuild(GameObject* root) {
    if (!root) return;
    if (root != _root || root->HierarchyVersion() != _version || _steps.empty()) {
        if (root != _root) _dropped.clear();
        _steps.clear();
        _nextDropped.clear();
        Plan(root);
        std::sort(_nextDropped.begin(), _nextDropped.end(), ByObject);
        _dropped.swap(_nextDropped);
        _root = root;
        _version = root->HierarchyVersion();
    }
    Run(0);
}

// Pre-order, every child whatever its active state (that is read at run time). A subtree with
// nothing that drives a layout is dropped, except for the root; one dropped last time is dropped
// again without a look inside while its version stays the same.
void LayoutPlan::Plan(GameObject* obj) {
    const size_t at = _steps.size();
    const uint64_t version = obj->HierarchyVersion();
    if (at > 0) {
        auto it = std::lower_bound(_dropped.begin(), _dropped.end(), Dropped{obj, 0}, ByObject);
        if (it != _dropped.end() && it->first == obj && it->second == version) {
            _nextDropped.push_back(*it);
            return;
        }
    }
    _steps.push_back({obj, 0, Drives(obj)});
    for (GameObject* ch : obj->Children()) Plan(ch);
    if (at > 0 && !_steps[at].drives && _steps.size() == at + 1) {
        _steps.pop_back();
        _nextDropped.push_back({obj, version});
        return;
    }
    _steps[at].end = static_cast<uint32_t>(_steps.size());
}

// Children first, in order, the active ones only: the walk ForceRebuildLayout makes.
void LayoutPlan::Run(size_t step) {
    const size_t end = _steps[step].end;
    for (size_t j = step + 1; j < end; j = _steps[j].end)
        if (_steps[j].obj->ActiveSelf()) Run(j);
    if (_steps[step].drives) Drive(_steps[step].obj);
}

Vec2 LayoutGroup::PreferredSize() const {
    return Measure(nullptr);
}

Vec2 LayoutGroup::Measure(std::vector<Vec2>* slots) const {
    const bool horizontal = _axis == Axis::Horizontal;
    float main = 0, cross = 0;
    int n = 0;
    for (const GameObject* ch : GetGameObject()->Children()) {
        if (!LayoutRebuild::InLayout(ch)) continue;
        Vec2 s = SlotSize(ch, _controlChildSize);
        if (slots) slots->push_back(s);
        main += horizontal ? s.x : s.y;
        cross = std::max(cross, horizontal ? s.y : s.x);
        ++n;
    }
    if (n > 1) main += _spacing * (n - 1);
    if (horizontal) return {_padding.left + _padding.right + main, _padding.top + _padding.bottom + cross};
    return {_padding.left + _padding.right + cross, _padding.top + _padding.bottom + main};
}

void LayoutGroup::Arrange() {
    GameObject* self = GetGameObject();
    const Rect rect = RectTransform::RectOf(self);
    const bool horizontal = _axis == Axis::Horizontal;
    const int a = static_cast<int>(_childAlignment);
    const float alignX = (a % 3) * 0.5f, alignY = (a / 3) * 0.5f;  // 0 left/top .. 1 right/bottom

    // The children's slots as the content size measured them: nothing the loop below changes on
    // one child moves another's slot.
    _slots.clear();
    const Vec2 content = Measure(&_slots);
    size_t slot = 0;
    const float innerW = rect.w - _padding.left - _padding.right;
    const float innerH = rect.h - _padding.top - _padding.bottom;
    // Offsets from the rect's top-left corner, y measured downwards.
    float cursor = horizontal ? _padding.left + (rect.w - content.x) * alignX
                              : _padding.top + (rect.h - content.y) * alignY;

    for (GameObject* ch : self->Children()) {
        if (!LayoutRebuild::InLayout(ch)) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        Vec2 s = _slots[slot++];
        if (!rt) {
            // Its rect was its parent's until now: measure it again with the rect transform.
            rt = ch->AddComponent<RectTransform>();
            s = SlotSize(ch, _controlChildSize);
        }
        float x, y;
        if (horizontal) {
            x = cursor;
            y = _padding.top + (innerH - s.y) * alignY;
            cursor += s.x + _spacing;
        } else {
            x = _padding.left + (innerW - s.x) * alignX;
            y = cursor;
            cursor += s.y + _spacing;
        }
        // Hang the child on the parent's top-left corner and put its rect at (x, y) from there.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(s);
        Vec2 pivot = rt->Pivot();
        rt->SetAnchoredPosition({x + pivot.x * s.x, -y - (1 - pivot.y) * s.y});
    }
}

}  // namespace engine

/*
 * Builds placed and styled UI objects under a given parent and returns the component a caller may
 * still want to adjust. The helpers stack: AddPictureButton turns an AddImage picture into a
 * button, and the round and wide buttons hang an icon or label under that. Nothing is kept here
 * between calls.
 */
#include "shell/UiParts.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace UiParts {

// Both anchors are the same point, so the rect does not stretch with its parent and the size delta
// is its full size.
RectTransform* Place(GameObject* obj, Vec2 anchor, Vec2 size, Vec2 pos, Vec2 pivot) {
    auto* rt = obj->GetComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Stretch(GameObject* obj) {
    auto* rt = obj->GetComponent<RectTransform>();
    rt->StretchToParent();
    return rt;
}

Image* AddImage(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos,
                Vec2 anchor) {
    GameObject* obj = CreateUiObject(name, parent);
    Place(obj, anchor, size, pos);
    auto* img = obj->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetPreserveAspect(true);
    // Decoration must let presses through to what lies beneath; AddPictureButton turns this back
    // on for its own picture.
    img->SetRaycastTarget(false);
    return img;
}

Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
               Color color, Vec2 size, Vec2 pos, Color shadow, Vec2 anchor) {
    // The shadow is created first so that, as the earlier sibling, it lies under the label.
    if (shadow.a > 0) {
        GameObject* s = CreateUiObject(name + "Shadow", parent);
        Place(s, anchor, size, {pos.x + 2, pos.y - 4});
        auto* st = s->AddComponent<Text>();
        st->SetText(text);
        st->SetFontSize(fontSize);
        st->SetBold(true);
        st->SetColor(shadow);
    }
    GameObject* obj = CreateUiObject(name, parent);
    Place(obj, anchor, size, pos);
    auto* t = obj->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetBold(true);
    t->SetColor(color);
    return t;
}

Button* AddPictureButton(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size,
                         Vec2 pos, Vec2 anchor) {
    Image* img = AddImage(parent, name, sprite, size, pos, anchor);
    img->SetRaycastTarget(true);
    auto* b = img->GetGameObject()->AddComponent<Button>();
    b->SetTargetGraphic(img);
    b->SetPressedScale(0.92f);
    return b;
}

Button* AddRoundButton(GameObject* parent, const std::string& name, const char* colour,
                       const std::string& icon, float size, Vec2 pos, Vec2 anchor) {
    Button* b = AddPictureButton(parent, name, std::string("Sprites/UI/button_round_") + colour, {size, size},
                                 pos, anchor);
    // A button of size 100 gets a 62 by 62 icon raised by 3.
    AddImage(b->GetGameObject(), "Icon", icon, {size * 0.62f, size * 0.62f}, {0, size * 0.03f});
    return b;
}

Button* AddWideButton(GameObject* parent, const std::string& name, const char* colour,
                      const std::string& label, Vec2 size, Vec2 pos, int fontSize, const std::string& icon,
                      Vec2 anchor) {
    Button* b = AddPictureButton(parent, name, std::string("Sprites/UI/button_") + colour, size, pos, anchor);
    // The picture has to fill whatever size is asked for, so it gives up its proportions.
    b->GetComponent<Image>()->SetPreserveAspect(false);
    GameObject* obj = b->GetGameObject();
    // For 300 by 100 with an icon, the icon is 56 wide at x -95, and the label moves right by 25.2
    // and narrows to 209.6. Without one the label is centred and 260 wide.
    const float iconSize = size.y * 0.56f;
    const float textShift = icon.empty() ? 0 : iconSize * 0.45f;
    if (!icon.empty())
        AddImage(obj, "Icon", icon, {iconSize, iconSize}, {-size.x * 0.5f + size.y * 0.55f, size.y * 0.05f});
    AddLabel(obj, "Label", label, fontSize, WHITE, {size.x - 40 - textShift * 2, size.y * 0.8f},
             {textShift, size.y * 0.06f}, LABEL_SHADOW);
    return b;
}

}  // namespace UiParts

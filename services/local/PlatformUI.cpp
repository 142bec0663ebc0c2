#include "services/local/PlatformUI.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace PlatformUI {

GameObject* Canvas() {
    for (engine::Canvas* c : engine::Engine::Current().FindObjectsOfType<engine::Canvas>(true))
        if (c->GetGameObject()->Name() == "PlatformCanvas" && !c->GetGameObject()->IsDestroyPending())
            return c->GetGameObject();
    return CreateCanvas("PlatformCanvas", SORT_ORDER);
}

GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject* obj = CreateUiObject(name, parent);
    auto* rt = obj->GetComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return obj;
}

Image* Picture(const std::string& name, GameObject* parent, const std::string& sprite, Vec2 anchor, Vec2 size,
               Vec2 pos) {
    auto* img = Node(name, parent, anchor, size, pos)->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    return img;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text, int fontSize, Color color,
            Vec2 anchor, Vec2 size, Vec2 pos) {
    auto* t = Node(name, parent, anchor, size, pos)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetBold(true);
    t->SetColor(color);
    return t;
}

}  // namespace PlatformUI

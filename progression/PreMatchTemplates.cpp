/*
 * Builds the contents of three dialogs in code and hands the finished objects to their views.
 * Small helpers stack up: Node places an empty object, Picture and Label add a graphic to it, and
 * PictureButton makes a picture clickable, while Cell works out grid positions. The builders
 * append to the views' lists in display order, so an index in a list stands for the same card,
 * tile or row on screen. They append without clearing, so a view is meant to be built once.
 */
#include "progression/PreMatchTemplates.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "arena/templates/Templates.h"
#include "core/PlayerInfoManager.h"
#include "engine/resources/resources.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/ItemMatchMaking.h"
#include "progression/MatchMakingView.h"
#include "progression/SelectAvatarView.h"
#include "progression/SelectMapView.h"

using namespace engine;

namespace {

constexpr Color INK{0.10f, 0.11f, 0.23f, 1};
// Used for both anchors and pivot, so positions in this file are offsets from the parent's centre,
// with y pointing up.
constexpr Vec2 MIDDLE{0.5f, 0.5f};

// ---- the map cards (sizes follow tools/art/screens.py) ----
constexpr Vec2 MAP_CARD{360, 262};
constexpr Vec2 MAP_THUMB{320, 200};
// The thumbnail spans -82 to 118 on a card reaching from -131 to 131, which leaves the strip below
// it for the 40-high name at MAP_NAME_Y.
constexpr float MAP_THUMB_Y = 18;
constexpr float MAP_NAME_Y = -106;
// Stands out 16 past the card on all four sides. The pitch leaves gaps of 40 across and 24 down,
// so the marker doesn't touch the neighbouring cards.
constexpr Vec2 MAP_MARKER{392, 294};
constexpr Vec2 MAP_PITCH{400, 286};  // two columns, two rows
constexpr float MAP_GRID_Y = -19;    // the grid's centre below the panel's, clear of the ribbon

// ---- the avatar tiles ----
constexpr int AVATAR_COLUMNS = 7;
constexpr Vec2 AVATAR_TILE{108, 78};
constexpr Vec2 AVATAR_FLAG{90, 60};
// A border of 10 round the tile on all sides; a change to AVATAR_TILE needs the same change here.
constexpr Vec2 AVATAR_HIGHLIGHT{128, 98};
constexpr Vec2 AVATAR_PITCH{122, 86};
constexpr float AVATAR_GRID_Y = -25;

// ---- the matchmaking rows ----
constexpr int MATCH_ROWS = 12;  // the player and eleven opponents
constexpr Vec2 MM_ROW{440, 68};
constexpr Vec2 MM_PITCH{456, 76};
// Six lines at a pitch of 76 run from 150 down to -230. The top line's upper edge is at 184, just
// under the label, whose 70-high box ends at 183.
constexpr float MM_FIRST_ROW_Y = 150;
constexpr float MM_LABEL_Y = 218;
constexpr int MM_LABEL_SIZE = 46;
constexpr Color SPINNER_TINT{0.16f, 0.50f, 0.92f, 1};

// Anchors and pivot go first, since the size and position that follow are measured from them.
RectTransform* Place(GameObject* obj, Vec2 size, Vec2 pos) {
    auto* rt = obj->GetComponent<RectTransform>();
    rt->SetAnchors(MIDDLE, MIDDLE);
    rt->SetPivot(MIDDLE);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

GameObject* Node(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
    GameObject* obj = CreateUiObject(name, parent);
    Place(obj, size, pos);
    return obj;
}

Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size, Vec2 pos,
               bool preserveAspect = true) {
    auto* img = Node(parent, name, size, pos)->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetPreserveAspect(preserveAspect);
    // Pictures ignore the pointer by default, so thumbnails, locks and frames laid over a button
    // don't swallow its taps.
    img->SetRaycastTarget(false);
    return img;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Vec2 size,
            Vec2 pos, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = Node(parent, name, size, pos)->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetBold(true);
    t->SetColor(INK);
    t->SetAlignment(align);
    return t;
}

// A picture that is a button, pressed in a little when held.
Button* PictureButton(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size,
                      Vec2 pos) {
    // The aspect is not preserved, so the art fills the whole size, and the raycast is switched
    // back on because the button needs to be hit.
    Image* img = Picture(parent, name, sprite, size, pos, false);
    img->SetRaycastTarget(true);
    auto* b = img->GetGameObject()->AddComponent<Button>();
    b->SetTargetGraphic(img);
    b->SetPressedScale(0.94f);
    return b;
}

// A path without a slash comes back whole.
std::string FileName(const std::string& resourcePath) {
    const size_t slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

// A grid of n cells, `columns` wide, centred on `centre`; cell i's position.
Vec2 Cell(int i, int n, int columns, Vec2 pitch, Vec2 centre) {
    // Rounds up, so a started row counts. With 9 tiles in 7 columns there are 2 rows, and the last
    // holds 2: tile 7 lands half a pitch left of the centre and half a pitch below it.
    const int rows = (n + columns - 1) / columns;
    const int row = i / columns, col = i % columns;
    const int inRow = std::min(columns, n - row * columns);  // a short last row stays centred
    return {centre.x + (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * pitch.x,
            centre.y + (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * pitch.y};
}

}  // namespace

namespace PreMatchTemplates {

// The order in which LoadAll returns the descriptors decides the map indices, and with them the
// places in _listButton and _listIcLock.
void BuildSelectMapView(SelectMapView* view, GameObject* panel) {
    const auto maps = Resources::Current().LoadAll("Models/Maps", {".json"});
    GameObject* grid = Node(panel, "Maps", {MAP_PITCH.x * 2, MAP_PITCH.y * 2}, {0, MAP_GRID_Y});
    const int n = static_cast<int>(maps.size());
    for (int i = 0; i < n; ++i) {
        // The descriptor's file name also names the thumbnail, so the two files must be called the
        // same.
        const std::string stem = FileName(maps[static_cast<size_t>(i)].resourcePath);
        const auto layout = Templates::ReadDescriptor(maps[static_cast<size_t>(i)].resourcePath);
        // A missing descriptor or one without a name falls back to a title counted from 1, while
        // the object names count from 0.
        const std::string title =
            layout ? layout->value("name", "Map " + std::to_string(i + 1)) : "Map " + std::to_string(i + 1);
        Button* card = PictureButton(grid, "Map_" + std::to_string(i), "Sprites/UI/map_card", MAP_CARD,
                                     Cell(i, n, 2, MAP_PITCH, {0, 0}));
        GameObject* c = card->GetGameObject();
        Picture(c, "Thumb", "Sprites/Maps/Thumbs/" + stem, MAP_THUMB, {0, MAP_THUMB_Y}, false);
        Label(c, "Name", title, 32, {MAP_CARD.x - 60, 40}, {0, MAP_NAME_Y});
        view->_listIcLock.emplace_back(
            Picture(c, "IcLock", "Sprites/UI/map_locked", MAP_THUMB, {0, MAP_THUMB_Y}, false)
                ->GetGameObject());
        // Added in the same pass as the lock, so both lists share one index per map.
        view->_listButton.emplace_back(card);
    }
    // Last among the cards, so it draws round the chosen one.
    view->_animSelected =
        Picture(grid, "AnimSelected", "Sprites/UI/map_marker", MAP_MARKER, {0, 0}, false)->GetGameObject();
}

// The default flag is put in by hand and skipped in the loop, so it comes first, appears once, and
// is there even if the folder yields nothing.
void BuildSelectAvatarView(SelectAvatarView* view, GameObject* panel) {
    std::vector<std::string> keys{PlayerInfoManager::DEFAULT_FLAG};
    for (const auto& e : Resources::Current().LoadAll("Sprites/Flags")) {
        const std::string key = FileName(e.resourcePath);
        if (key != PlayerInfoManager::DEFAULT_FLAG && PlayerInfoManager::IsPlainFlagKey(key))
            keys.push_back(key);
    }
    const int n = static_cast<int>(keys.size());
    const int rows = (n + AVATAR_COLUMNS - 1) / AVATAR_COLUMNS;
    GameObject* grid =
        Node(panel, "Avatars", {AVATAR_PITCH.x * AVATAR_COLUMNS, AVATAR_PITCH.y * static_cast<float>(rows)},
             {0, AVATAR_GRID_Y});
    for (int i = 0; i < n; ++i) {
        const std::string& key = keys[static_cast<size_t>(i)];
        // The object's name is the avatar key the profile stores.
        Button* tile = PictureButton(grid, key, "Sprites/UI/avatar_tile", AVATAR_TILE,
                                     Cell(i, n, AVATAR_COLUMNS, AVATAR_PITCH, {0, 0}));
        Picture(tile->GetGameObject(), "Flag", std::string(PlayerInfoManager::_path) + key, AVATAR_FLAG,
                {0, 2});
        view->_listAvatar.emplace_back(tile->GetGameObject());
    }
    GameObject* frame =
        Picture(grid, "HighLight", "Sprites/UI/avatar_highlight", AVATAR_HIGHLIGHT, {0, 0}, false)
            ->GetGameObject();
    // The highlight starts on the first tile, the default flag's. As a child of the tile it takes
    // its place from it.
    if (!view->_listAvatar.empty()) frame->SetParent(view->_listAvatar.front().Get(), false);
    view->_highLight = frame;
}

void BuildMatchMakingView(MatchMakingView* view, GameObject* panel) {
    // Left-aligned where "Matching..." is centred, so the word stays put while the dots come.
    const std::string full = std::string(MatchMakingView::TEXT_MATCHING) + "...";
    // Measured with the dots. For a width of 300 the box is 340 wide and centred at 20, so its
    // left edge is at -150, exactly where the full text would start if it were centred.
    const float width = Text::Measure(full, MM_LABEL_SIZE).x;
    view->_textMatching = Label(panel, "TextMatching", MatchMakingView::TEXT_MATCHING, MM_LABEL_SIZE,
                                {width + 40, 70}, {20, MM_LABEL_Y}, TextAnchor::MiddleLeft);

    GameObject* list = Node(panel, "List", {MM_PITCH.x * 2, MM_PITCH.y * 6}, {0, 0});
    // Item 5 goes to the right column on the third line, at x 228 and y 150 - 2 * 76 = -2.
    for (int i = 0; i < MATCH_ROWS; ++i) {
        // Even places on the left, odd on the right: each pair of a line slides in from both sides.
        const Vec2 at{(i % 2 == 0 ? -0.5f : 0.5f) * MM_PITCH.x,
                      MM_FIRST_ROW_Y - static_cast<float>(i / 2) * MM_PITCH.y};
        GameObject* slot = Node(list, "Item" + std::to_string(i), MM_ROW, at);
        auto* item = slot->AddComponent<ItemMatchMaking>();
        // All visible pieces hang under Bg, so the row can be faded or moved as one while the slot
        // keeps its place in the grid.
        GameObject* bg = Node(slot, "Bg", MM_ROW, {0, 0});
        item->_bg = bg->AddComponent<AlphaGroup>();
        // Row 0 gets its own back because MatchMakingView::FillRows puts the player there.
        Picture(bg, "Back", i == 0 ? "Sprites/UI/mm_row_self" : "Sprites/UI/mm_row", MM_ROW, {0, 0}, false);
        item->_imgFlag =
            Picture(bg, "ImgFlag", std::string(PlayerInfoManager::_path) + PlayerInfoManager::DEFAULT_FLAG,
                    {66, 44}, {-164, 2});
        // Empty until FillRows hands the row a player. The name spans -123 to 147, between the
        // flag ending at -131 and the icon starting at 159.
        item->_textName =
            Label(bg, "TextName", "", item->_nameFontSize, {270, 56}, {12, 2}, TextAnchor::MiddleLeft);
        Image* spinner = Picture(bg, "IcLoading", "Sprites/UI/icon_spinner", {50, 50}, {184, 2});
        spinner->SetColor(SPINNER_TINT);  // white dots read on the light row in the game's blue
        item->_icLoading = spinner->GetGameObject();
        // Shares the spinner's spot, so it starts hidden and the two don't overlap.
        item->_icDone = Picture(bg, "IcDone", "Sprites/UI/icon_check", {50, 50}, {184, 2})->GetGameObject();
        item->_icDone->SetActive(false);
        view->_listItem.emplace_back(item);
    }
}

}  // namespace PreMatchTemplates

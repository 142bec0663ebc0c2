/*
 * Shows a score list in a modal panel with a fixed set of rows. Build creates the rows once,
 * hidden, and keeps them in rank order; Open fills as many as there are scores and hides the rest,
 * or shows the empty text when there are none. Closing just hides the screen, so the view is
 * reused and keeps its last texts. ShownRows and RowTexts read the result back from the live
 * objects.
 */
#include "services/local/LeaderboardView.h"

#include "core/UserData.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "services/local/PlatformUI.h"

using namespace engine;
using PlatformUI::Label;
using PlatformUI::Picture;

namespace {

constexpr Color BACKDROP{0.02f, 0.05f, 0.14f, 0.85f};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color INK{0.10f, 0.11f, 0.23f, 1};
constexpr Color GOLD{0.78f, 0.45f, 0.02f, 1};
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr float ROW_HEIGHT = 62;
// Distance between row centres; with rows 62 high it leaves a gap of 6.
constexpr float ROW_STEP = 68;
constexpr float FIRST_ROW_Y = 200;

// The date part of "MM/dd/yyyy HH:mm:ss".
std::string DateOf(const std::string& stamp) {
    // A stamp without a space, an empty one included, comes back whole.
    const size_t space = stamp.find(' ');
    return space == std::string::npos ? stamp : stamp.substr(0, space);
}

}  // namespace

LeaderboardView* LeaderboardView::Build() {
    GameObject* root = CreateUiObject("Leaderboard", PlatformUI::Canvas());
    root->GetComponent<RectTransform>()->StretchToParent();
    auto* view = root->AddComponent<LeaderboardView>();
    GameObject* screen = CreateUiObject("Screen", root);
    screen->GetComponent<RectTransform>()->StretchToParent();
    screen->AddComponent<Image>()->SetColor(BACKDROP);  // modal
    view->_screen = screen;

    Image* panel = Picture("Panel", screen, "Sprites/UI/panel", CENTRE, {1240, 1000}, {0, -20});
    panel->SetPreserveAspect(false);
    panel->SetRaycastTarget(true);
    GameObject* p = panel->GetGameObject();
    Image* ribbon = Picture("Header", p, "Sprites/UI/panel_header", {0.5f, 1}, {760, 140}, {0, -10});
    ribbon->SetPreserveAspect(false);
    view->_lbTitle =
        Label("Title", ribbon->GetGameObject(), "HighScore", 58, WHITE, CENTRE, {600, 100}, {0, 8});
    Picture("Icon", p, "Sprites/UI/icon_leaderboard", {0, 1}, {110, 110}, {120, -110});
    view->_lbPlayer = Label("LbPlayer", p, "", 40, INK, {0.5f, 1}, {800, 60}, {0, -140});

    // Column heads.
    Label("HeadRank", p, "#", 34, GOLD, CENTRE, {120, 50}, {-420, FIRST_ROW_Y + 60});
    // The heads and the row cells use the same x offsets (-420, -110 and 300). Both are measured
    // from a centre at x 0, so a column stays aligned only if its head and its cell move together.
    Label("HeadScore", p, "SCORE", 34, GOLD, CENTRE, {300, 50}, {-110, FIRST_ROW_Y + 60});
    Label("HeadDate", p, "DATE", 34, GOLD, CENTRE, {300, 50}, {300, FIRST_ROW_Y + 60});
    for (int i = 0; i < LocalGamesService::BOARD_SIZE; ++i) {
        // Rows go downwards from the first: row 0 sits at 200, row 3 at 200 - 3 * 68 = -4.
        const float y = FIRST_ROW_Y - static_cast<float>(i) * ROW_STEP;
        Image* row =
            Picture("Row" + std::to_string(i + 1), p, i == 0 ? "Sprites/UI/row_self" : "Sprites/UI/row",
                    CENTRE, {1000, ROW_HEIGHT}, {0, y});
        row->SetPreserveAspect(false);
        GameObject* r = row->GetGameObject();
        // Open and RowTexts find the cells by the names "Rank", "Score" and "Date", so a rename
        // here must be made there too.
        Label("Rank", r, "", 36, INK, CENTRE, {120, ROW_HEIGHT}, {-420, 0});
        Label("Score", r, "", 38, INK, CENTRE, {300, ROW_HEIGHT}, {-110, 0});
        Label("Date", r, "", 34, INK, CENTRE, {300, ROW_HEIGHT}, {300, 0});
        r->SetActive(false);
        // Kept in creation order, because Open pairs row i with score i.
        view->_rows.emplace_back(r);
    }
    Text* empty = Label("LbEmpty", p, TEXT_EMPTY, 40, INK, CENTRE, {900, 200}, {0, 0});
    empty->SetWrap(true);
    view->_lbEmpty = empty;

    Image* closeImg = Picture("BtnClose", p, "Sprites/UI/icon_close", {1, 1}, {110, 110}, {-40, -40});
    closeImg->SetRaycastTarget(true);
    auto* close = closeImg->GetGameObject()->AddComponent<Button>();
    close->SetTargetGraphic(closeImg);
    close->SetPressedScale(0.9f);
    close->AddListener([view] { view->OnClickHide(); });
    view->_btnClose = close;
    screen->SetActive(false);
    return view;
}

// Scores must arrive best first: nothing is sorted here, and the rank shown is simply the position
// plus one. Scores beyond the number of rows are not shown.
void LeaderboardView::Open(const std::string& board, const std::vector<LocalGamesService::Score>& scores) {
    if (Text* t = _lbTitle.Get()) t->SetText(board);
    if (Text* t = _lbPlayer.Get()) t->SetText("Best scores of " + UserData::_userName());
    for (size_t i = 0; i < _rows.size(); ++i) {
        GameObject* row = _rows[i].Get();
        if (!row) continue;
        const bool shown = i < scores.size();
        row->SetActive(shown);
        // A hidden row keeps the texts of an earlier opening; they are overwritten when the row is
        // next used.
        if (!shown) continue;
        const std::string texts[3] = {std::to_string(i + 1), std::to_string(scores[i].score),
                                      DateOf(scores[i].date)};
        const char* names[3] = {"Rank", "Score", "Date"};
        for (int k = 0; k < 3; ++k)
            if (GameObject* cell = row->FindChild(names[k]))
                if (auto* t = cell->GetComponent<Text>()) t->SetText(texts[k]);
    }
    // The label's object is switched rather than its text, so the message set in Build stays as it
    // is.
    if (Text* t = _lbEmpty.Get()) t->GetGameObject()->SetActive(scores.empty());
    // Moved to the end of its siblings so that it draws over other views on the platform canvas.
    GetGameObject()->SetAsLastSibling();
    if (GameObject* s = _screen.Get()) s->SetActive(true);
}

bool LeaderboardView::IsOpen() const {
    const GameObject* s = _screen.Get();
    return s && s->ActiveSelf();
}

void LeaderboardView::OnClickHide() {
    if (GameObject* s = _screen.Get()) s->SetActive(false);
}

size_t LeaderboardView::ShownRows() const {
    size_t n = 0;
    // Tests each row's own active flag, not the screen's, so the count stays the same after the
    // panel is hidden.
    for (const auto& r : _rows)
        if (r && r->ActiveSelf()) ++n;
    return n;
}

std::vector<std::string> LeaderboardView::RowTexts(size_t row) const {
    std::vector<std::string> out;
    // A row out of range or already destroyed gives an empty list.
    if (row >= _rows.size() || !_rows[row]) return out;
    // Texts come in rank, score, date order. A missing cell is left out, so the list can be
    // shorter than three.
    for (const char* name : {"Rank", "Score", "Date"})
        if (GameObject* cell = _rows[row]->FindChild(name))
            if (auto* t = cell->GetComponent<Text>()) out.push_back(t->GetText());
    return out;
}

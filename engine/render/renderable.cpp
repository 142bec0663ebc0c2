/*
 * Keeps renderables in draw order without sorting them all each frame. A new or re-keyed one waits
 * in a pending list; DrawOrder sorts just those and merges them into the sorted list, squeezing
 * out the holes. Settle separately works out the engine and culling group of new ones, so a frame
 * without drawing can skip the merge. The lists are shared by every engine and take no lock, and
 * each renderable stores its own index in them, so whatever moves an entry must update that index.
 */
#include "engine/render/renderable.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

namespace {
std::vector<Renderable*>& Registry() {
    static std::vector<Renderable*> all;
    return all;
}
uint64_t g_nextSerial = 1;

bool DrawsBefore(const Renderable* a, const Renderable* b) {
    if (a->GetSortingLayer() != b->GetSortingLayer()) return a->GetSortingLayer() < b->GetSortingLayer();
    if (a->GetSortingOrder() != b->GetSortingOrder()) return a->GetSortingOrder() < b->GetSortingOrder();
    return a->CreationSerial() < b->CreationSerial();
}

// The sorted list, with holes where renderables went or changed order, and the newcomers (new
// or re-ordered ones) that the next DrawOrder merges in. The new ones also wait in `fresh` until
// their state is first worked out.
struct Order {
    // Indexed by _orderSlot once an entry is merged, which is why holes are nulled in place:
    // erasing would shift the slots after them.
    std::vector<Renderable::DrawEntry> sorted;
    std::vector<Renderable*> pending;
    std::vector<Renderable*> fresh;
    size_t holes = 0;
    // The merge writes here and swaps, so the two lists keep their room from merge to merge.
    std::vector<Renderable::DrawEntry> spare;
};
Order& TheOrder() {
    static Order order;
    return order;
}
std::vector<Renderable*>& GroupedList() {
    static std::vector<Renderable*> grouped;
    return grouped;
}
constexpr size_t NOT_GROUPED = static_cast<size_t>(-1);
constexpr size_t NOT_FRESH = static_cast<size_t>(-1);
}  // namespace

Renderable::Renderable() {
    _stateHook = &Renderable::StateChanged;
    Register();
}

// Slots and serial start from their defaults and are given out by Register; copying them would
// have two renderables claim one entry.
Renderable::Renderable(const Renderable& other)
    : Component(other), _sortingLayer(other._sortingLayer), _sortingOrder(other._sortingOrder) {
    _stateHook = &Renderable::StateChanged;
    Register();
}

const Engine* Renderable::DrawnIn() const {
    const GameObject* go = GetGameObject();
    return go && IsActiveAndEnabled() ? go->GetScene()->GetEngine() : nullptr;
}

void Renderable::Refresh() {
    const GameObject* go = GetGameObject();
    _drawnIn = DrawnIn();
    _group = go ? go->CullGroup() : nullptr;
    std::vector<Renderable*>& grouped = GroupedList();
    if (_group && _groupedSlot == NOT_GROUPED) {
        _groupedSlot = grouped.size();
        grouped.push_back(this);
    } else if (!_group && _groupedSlot != NOT_GROUPED) {
        // The last entry fills the gap: removing A from [A, B, C] gives [C, B] with C at slot 0.
        // If this is itself the last, its own slot is rewritten here, so NOT_GROUPED must be set
        // afterwards.
        grouped[_groupedSlot] = grouped.back();
        grouped[_groupedSlot]->_groupedSlot = _groupedSlot;
        grouped.pop_back();
        _groupedSlot = NOT_GROUPED;
    }
}

void Renderable::StateChanged(Component* c) {
    auto* r = static_cast<Renderable*>(c);
    if (r->_freshSlot != NOT_FRESH) return;  // worked out when it is settled
    r->Refresh();
    if (r->_orderPending) return;  // its entry is made when it is merged in
    Order& order = TheOrder();
    // Being switched on or off changes no sort key, so the entry is updated where it stands and no
    // merge is caused.
    if (r->_orderSlot < order.sorted.size() && order.sorted[r->_orderSlot].renderable == r)
        order.sorted[r->_orderSlot].engine = r->_drawnIn;
}

void Renderable::Register() {
    _serial = g_nextSerial++;
    auto& all = Registry();
    _index = all.size();
    all.push_back(this);
    Order& order = TheOrder();
    _orderPending = true;
    _orderSlot = order.pending.size();
    order.pending.push_back(this);
    _freshSlot = order.fresh.size();
    order.fresh.push_back(this);
}

void Renderable::KeyChanged() {
    // The next DrawOrder reads the new key when it sorts the pending list, so several changes
    // between merges cost one hole and one pending entry.
    if (_orderPending) return;
    Order& order = TheOrder();
    // The entry must leave the sorted list, since the merge relies on the keys there being in
    // order.
    order.sorted[_orderSlot] = {nullptr, nullptr};
    ++order.holes;
    _orderPending = true;
    _orderSlot = order.pending.size();
    order.pending.push_back(this);
}

Renderable::~Renderable() {
    if (_groupedSlot != NOT_GROUPED) {
        std::vector<Renderable*>& grouped = GroupedList();
        grouped[_groupedSlot] = grouped.back();
        grouped[_groupedSlot]->_groupedSlot = _groupedSlot;
        grouped.pop_back();
    }
    auto& all = Registry();
    if (_index < all.size() && all[_index] == this) {
        all[_index] = all.back();
        all[_index]->_index = _index;
        all.pop_back();
    }
    Order& order = TheOrder();
    if (auto& f = order.fresh; _freshSlot < f.size() && f[_freshSlot] == this) {
        f[_freshSlot] = f.back();
        f[_freshSlot]->_freshSlot = _freshSlot;
        f.pop_back();
    }
    if (_orderPending) {
        auto& p = order.pending;
        if (_orderSlot < p.size() && p[_orderSlot] == this) {
            p[_orderSlot] = p.back();
            p[_orderSlot]->_orderSlot = _orderSlot;
            p.pop_back();
        }
    } else if (_orderSlot < order.sorted.size() && order.sorted[_orderSlot].renderable == this) {
        // Nulled, not erased, so a walk over the list in progress keeps its positions and meets a
        // null.
        order.sorted[_orderSlot] = {nullptr, nullptr};
        ++order.holes;
    }
}

const std::vector<Renderable*>& Renderable::All() {
    return Registry();
}

const std::vector<Renderable*>& Renderable::Grouped() {
    return GroupedList();
}

void Renderable::Settle() {
    std::vector<Renderable*>& fresh = TheOrder().fresh;
    // Refresh touches no other renderable, so none joins or leaves the list meanwhile.
    for (Renderable* r : fresh) {
        // StateChanged ignores a renderable while it has a fresh slot, so one left set would
        // freeze its engine and group.
        r->_freshSlot = NOT_FRESH;
        r->Refresh();
    }
    fresh.clear();
}

const std::vector<Renderable::DrawEntry>& Renderable::DrawOrder() {
    Settle();
    Order& order = TheOrder();
    if (order.pending.empty() && order.holes == 0) return order.sorted;
    std::vector<Renderable*>& pending = order.pending;
    // Sorting moves pending entries without touching their _orderSlot. The slots are stale until
    // the last loop rewrites them, so no renderable may be destroyed or re-keyed in between.
    std::sort(pending.begin(), pending.end(), DrawsBefore);
    std::vector<DrawEntry>& merged = order.spare;
    merged.clear();
    merged.reserve(order.sorted.size() - order.holes + pending.size());
    size_t j = 0;
    for (const DrawEntry& e : order.sorted) {
        if (!e.renderable) continue;
        // Two-way merge: layers 0 and 100 already sorted, with -100 and 50 pending, give -100, 0,
        // 50, 100.
        while (j < pending.size() && DrawsBefore(pending[j], e.renderable)) {
            pending[j]->Refresh();
            merged.push_back({pending[j], pending[j]->_drawnIn});
            ++j;
        }
        merged.push_back(e);
    }
    for (; j < pending.size(); ++j) {
        pending[j]->Refresh();
        merged.push_back({pending[j], pending[j]->_drawnIn});
    }
    for (size_t i = 0; i < merged.size(); ++i) {
        merged[i].renderable->_orderSlot = i;
        merged[i].renderable->_orderPending = false;
    }
    order.sorted.swap(merged);
    pending.clear();
    order.holes = 0;
    return order.sorted;
}

}  // namespace engine

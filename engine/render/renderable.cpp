#include "engine/render/renderable.h"

namespace engine {

namespace {
std::vector<Renderable*>& Registry() {
    static std::vector<Renderable*> all;
    return all;
}
uint64_t g_nextSerial = 1;
}  // namespace

Renderable::Renderable() {
    Register();
}

Renderable::Renderable(const Renderable& other)
    : Component(other), _sortingLayer(other._sortingLayer), _sortingOrder(other._sortingOrder) {
    Register();
}

void Renderable::Register() {
    _serial = g_nextSerial++;
    auto& all = Registry();
    _index = all.size();
    all.push_back(this);
}

Renderable::~Renderable() {
    auto& all = Registry();
    if (_index < all.size() && all[_index] == this) {
        all[_index] = all.back();
        all[_index]->_index = _index;
        all.pop_back();
    }
}

const std::vector<Renderable*>& Renderable::All() {
    return Registry();
}

}  // namespace engine

/*
 * Gives each new object, copies included, a fresh id and a life token that its destructor clears.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object() : _token(std::make_shared<LifeToken>()), _instanceId(g_nextInstanceId++) {
    _token->target = this;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    _token->target = nullptr;
}

}  // namespace engine

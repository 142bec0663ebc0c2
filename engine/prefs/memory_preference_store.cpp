/*
 * Keeps every value in one map from key to a variant of integer or string, so a key has a single
 * value whatever its kind. Setters insert or overwrite, and getters return the caller's default
 * both for a missing key and for a value of the other kind.
 */
#include "engine/prefs/memory_preference_store.h"

namespace engine {

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) {
    // The map's std::less<> comparator lets find take the view as it is; a std::string key is
    // built only for a new entry.
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::string(value));
    } else {
        // This also changes the kind: a key that held 5 now gives GetInt its default.
        it->second = std::string(value);
    }
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void MemoryPreferenceStore::DeleteAll() {
    _values.clear();
}

}  // namespace engine

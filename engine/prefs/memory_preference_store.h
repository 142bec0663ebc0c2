#pragma once
// A preference store that lives only as long as the object: for tests and headless tools.
#include <map>
#include <string>
#include <variant>

#include "engine/prefs/preference_store.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    size_t Size() const { return _values.size(); }

private:
    std::map<std::string, std::variant<int32_t, std::string>, std::less<>> _values;
};

}  // namespace engine

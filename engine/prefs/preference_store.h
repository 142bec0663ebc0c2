#pragma once
// The key-value preference store: 32-bit signed integers and strings under string keys. A key holds
// one value of one kind; reading it as the other kind gives the caller's default.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
};

// The store the game reads and writes. Until the app installs its file-backed store this is an
// in-memory one, so tests and tools never touch a real profile.
class Prefs {
public:
    static PreferenceStore& Current();
    // Replaces the current store (a null store puts a fresh in-memory one back). References taken
    // from Current() before the call are no longer valid afterwards.
    static void Install(std::unique_ptr<PreferenceStore> store);
};

}  // namespace engine

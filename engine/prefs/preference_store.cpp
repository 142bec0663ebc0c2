/*
 * Owns the single store that Prefs hands out, created in memory on first use unless one was
 * installed before.
 */
#include "engine/prefs/preference_store.h"

#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"

namespace engine {

namespace {
std::unique_ptr<PreferenceStore>& Slot() {
    // Constructed on the first call, so it is ready even during another file's static
    // initialisation.
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

PreferenceStore& Prefs::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<MemoryPreferenceStore>();
    return *slot;
}

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    if (!store) {
        Log::Warning("Prefs: no store given, using an in-memory store");
        store = std::make_unique<MemoryPreferenceStore>();
    }
    Slot() = std::move(store);
}

}  // namespace engine

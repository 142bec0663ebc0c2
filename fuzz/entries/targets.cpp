// The table of targets and the fuzzer's side of an entry.
#include "fuzz/entries/support.h"

namespace fuzz {

using namespace detail;

// The function-local static is built on the first call, so code that asks for the table early
// still finds it filled, and the pointers FindTarget hands out stay good until the program exits.
const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"bot_tables", &BotTables},       {"template_descriptor", &TemplateDescriptor},
        {"spin_time", &SpinTime},         {"profile_values", &ProfileValues},
        {"resource_path", &ResourcePath}, {"sound_description", &SoundDescription},
        {"shop_table", &ShopTable},       {"challenge_table", &ChallengeTable},
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

void RemoveScratchFolders() {
    Scratch::Get().Remove();
}

// Aborting is how a failed check becomes a crash that the fuzzing engine can notice and keep; 0 is
// the sole value returned.
int RunOrAbort(Entry entry, const uint8_t* data, size_t size) {
    const std::string problem = entry(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace fuzz

#pragma once
// The entry functions of the fuzz targets. Each runs one input through the game's own readers in a
// fresh headless engine with an in-memory profile, then checks what must hold whatever the input
// (ranges, paths that stay in the content folder, round trips). The regression test replays the
// kept cases through exactly these functions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Returns an empty string when every check held, otherwise what broke; crashes and undefined
// behaviour are left to the sanitizers.
using Entry = std::string (*)(std::string_view input);

// Bot roster and behaviour tiers: the whole input is read as both tables, then the match draw and
// the tier choice run on the result for several profile levels.
std::string BotTables(std::string_view input);
// A template descriptor (content/Models/**.json): written as one file of every catalogue folder of a
// content folder, loaded by the boot step's catalogue loader, and a bot and a boss made of the
// templates swim, grow, boost and collect heads for a few frames.
std::string TemplateDescriptor(std::string_view input);
// A spin time text: the invariant date-time parser and the profile's spin checks.
std::string SpinTime(std::string_view input);
// A script of profile writes (raw keys and values, setters, ownership writes, conversions), then
// every profile read.
std::string ProfileValues(std::string_view input);
// A resource path (and, after a newline, two more texts for the name order) against a content
// folder that holds links leading outside it.
std::string ResourcePath(std::string_view input);

// A sound description (content/Sounds/*.json) rendered into a clip.
std::string SoundDescription(std::string_view input);

// The shop catalogue (content/Data/ShopConfig.json), read by the loader from a content folder: the
// shape the shop indexes, the cards as it builds them, the next unlock for levels 0..40, whether
// every change was logged, and that the result reads back unchanged.
std::string ShopTable(std::string_view input);
// The challenge table (content/Data/ChallengeConfig.json), the same way: every [challenge][stage]
// as a session copies it, its objective and its event cycle.
std::string ChallengeTable(std::string_view input);

struct Target {
    const char* name;  // the target's program and its folder of kept cases
    Entry entry;
};
const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

// The entries keep scratch content folders under the temp folder for the life of the process;
// a process that ends with _exit (a forked child) removes the ones it made with this.
void RemoveScratchFolders();

// The fuzzer side: runs the entry and aborts with its message when a check broke, so libFuzzer
// keeps the input.
int RunOrAbort(Entry entry, const uint8_t* data, size_t size);

}  // namespace fuzz

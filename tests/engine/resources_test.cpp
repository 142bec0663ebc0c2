/*
 * Checks how resource paths given without an extension become files under a root folder, and how
 * folders are listed, filtered, ordered and cached. The fixture writes a small content tree to a
 * temporary folder and points a Resources object at it, so the expected values in the tests mirror
 * the files written in SetUp. Adding or renaming a file there can change the listings several
 * tests expect. The last test needs no files, since it calls the static comparison directly.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here stops SetUp and skips the test body. With an empty scratch path,
        // root would become the relative path "content" and the files would land in the working
        // directory.
        ASSERT_FALSE(scratch.Path().empty());
        base = scratch.Path();
        root = base / "content";

        // Written in a scrambled order so that nothing depends on the order the folder lists in.
        Put("Sprites/Fishes/10.svg");
        Put("Sprites/Fishes/fish_b.png");
        Put("Sprites/Fishes/2.svg");
        // This file and notes.md are decoys: eight files go into Sprites/Fishes, but the listing
        // test expects only six names.
        Put("Sprites/Fishes/.hidden.png");
        Put("Sprites/Fishes/1.svg");
        Put("Sprites/Fishes/notes.md");
        Put("Sprites/Fishes/Fish_a.png");
        Put("Sprites/Fishes/0.svg");
        Put("Sprites/Flags/DEF.svg", "<svg/>");
        Put("Sprites/Flags/VN.png", "png");
        Put("Sprites/Flags/US.png", "png");
        // US exists as both png and svg, which lets the tests check which one wins and that a
        // listing shows the name once.
        Put("Sprites/Flags/US.svg", "svg");
        Put("Popups/ShopView.json", "{\"name\": \"ShopView\"}");
        Put("Models/Fishes/10_swordfish.json");
        Put("Models/Fishes/07_lanternfish.json");
        Put("Models/Fishes/2_tuna.json");
        Put("Models/Fishes/01_guppy.json");
        for (const char* w : {"3", "10", "0", "2", "1", "11"}) {
            Put(std::string("Models/Weapons/") + w + "/2_blade.json");
            Put(std::string("Models/Weapons/") + w + "/1_blade.json");
        }
        // Gives a folder that exists but holds nothing to list, unlike Models/Nothing, which is
        // never created.
        Put("Models/Empty/.gitkeep");
        Put("outside.json", "secret", base);
        resources.SetRoot(root);
    }
    void TearDown() override {}

    // An empty `under` means the content root; passing base instead places a file beside it.
    // Parent folders are created first because ofstream does not create them, and the temporary
    // stream closes at the end of its statement, so the text is written out before Put returns.
    void Put(const std::string& rel, const std::string& text = "x", fs::path under = {}) {
        fs::path p = (under.empty() ? root : under) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    // Keeps the listing order, so one comparison with a literal vector checks names, order and
    // count together.
    static std::vector<std::string> Names(const std::vector<ResourceEntry>& entries) {
        std::vector<std::string> names;
        for (const ResourceEntry& e : entries) names.push_back(e.name);
        return names;
    }

    // Declared first and so destroyed last, after the Resources object that reads from it.
    test_support::TempFolder scratch{"res"};
    fs::path base;
    fs::path root;
    Resources resources;
};

TEST_F(ResourcesTest, ResolvesPathsWithoutExtension) {
    struct Case {
        const char* path;
        const char* file;  // relative to the root; empty when nothing should be found
    };
    const Case cases[] = {
        {"Sprites/Flags/DEF", "Sprites/Flags/DEF.svg"},
        {"Sprites/Flags/VN", "Sprites/Flags/VN.png"},
        {"Sprites/Flags/US", "Sprites/Flags/US.svg"},  // both exist: svg wins
        {"Popups/ShopView", "Popups/ShopView.json"},
        {"Popups/ShopView.json", "Popups/ShopView.json"},
        {"Sprites/Flags/XX", ""},
        {"Sprites/Flags", ""},  // a folder is not a file
        {"Popups/shopview", ""},
    };
    for (const Case& c : cases) {
        // An empty `file` starts with the terminating zero, so the expected result is an empty
        // path rather than root itself.
        fs::path expected = *c.file ? root / c.file : fs::path();
        EXPECT_EQ(resources.ResolveFile(c.path), expected) << c.path;
        // Exists also accepts folders, so "Sprites/Flags" is the one row where it is true while
        // ResolveFile finds nothing.
        EXPECT_EQ(resources.Exists(c.path), *c.file || std::string(c.path) == "Sprites/Flags") << c.path;
    }
    EXPECT_EQ(resources.ReadText("Popups/ShopView"), "{\"name\": \"ShopView\"}");
}

TEST_F(ResourcesTest, MissingThingsAreLoggedAndEmpty) {
    LogCapture log;
    EXPECT_EQ(resources.ReadText("Popups/Nothing"), "");
    EXPECT_TRUE(log.Contains("Popups/Nothing"));
    EXPECT_TRUE(resources.LoadAll("Models/Nothing").empty());
    EXPECT_TRUE(log.Contains("Models/Nothing"));
    EXPECT_TRUE(resources.LoadAll("Models/Empty").empty());

    // No root is ever set on this instance; lookups must then come back empty, even for paths that
    // exist in the fixture tree.
    Resources unset;
    EXPECT_TRUE(unset.ResolveFile("Popups/ShopView").empty());
    EXPECT_TRUE(unset.LoadAll("Popups").empty());
}

TEST_F(ResourcesTest, LoadAllSortsFileNamesInNaturalOrder) {
    std::vector<ResourceEntry> fishes = resources.LoadAll("Sprites/Fishes");
    EXPECT_EQ(Names(fishes), (std::vector<std::string>{"0", "1", "2", "10", "Fish_a", "fish_b"}));
    for (const ResourceEntry& e : fishes) {
        EXPECT_FALSE(e.isFolder);
        EXPECT_EQ(e.resourcePath, "Sprites/Fishes/" + e.name);
        // What a listing hands out must be what a lookup by the same path finds.
        EXPECT_EQ(resources.ResolveFile(e.resourcePath), e.filePath);
    }

    // Digit runs compare by value: 1, 2, 7, 10. Plain text order would give 01, 07, 10, 2.
    EXPECT_EQ(Names(resources.LoadAll("Models/Fishes")),
              (std::vector<std::string>{"01_guppy", "2_tuna", "07_lanternfish", "10_swordfish"}));

    // Same answer with a cold cache and from a second instance.
    resources.ClearCache();
    Resources other(root);
    EXPECT_EQ(Names(other.LoadAll("Sprites/Fishes")), Names(fishes));
    EXPECT_EQ(Names(resources.LoadAll("Sprites/Fishes")), Names(fishes));
}

TEST_F(ResourcesTest, FolderOfFoldersIsACatalogue) {
    std::vector<ResourceEntry> weapons = resources.LoadAll("Models/Weapons");
    EXPECT_EQ(Names(weapons), (std::vector<std::string>{"0", "1", "2", "3", "10", "11"}));
    for (const ResourceEntry& e : weapons) {
        EXPECT_TRUE(e.isFolder);
        EXPECT_EQ(e.filePath, root / "Models/Weapons" / e.name);
    }
    std::vector<ResourceEntry> ten = resources.LoadAll("Models/Weapons/10");
    EXPECT_EQ(Names(ten), (std::vector<std::string>{"1_blade", "2_blade"}));
    EXPECT_EQ(ten[1].resourcePath, "Models/Weapons/10/2_blade");
}

TEST_F(ResourcesTest, LoadAllByExtensionKeepsOneEntryPerName) {
    std::vector<ResourceEntry> flags = resources.LoadAll("Sprites/Flags");
    // ASSERT rather than EXPECT, because flags[1] below is only valid if the listing has the
    // expected entries.
    ASSERT_EQ(Names(flags), (std::vector<std::string>{"DEF", "US", "VN"}));
    EXPECT_EQ(flags[1].filePath, root / "Sprites/Flags/US.svg");

    // Restricting the extensions brings back US.png, which US.svg hides in the unfiltered listing,
    // and drops DEF, which exists only as svg.
    std::vector<ResourceEntry> pngs = resources.LoadAll("Sprites/Flags", {".png"});
    ASSERT_EQ(Names(pngs), (std::vector<std::string>{"US", "VN"}));
    EXPECT_EQ(pngs[0].filePath, root / "Sprites/Flags/US.png");
    // Models/Weapons holds only subfolders. With an extension filter they are left out, and the
    // json files one level down are not searched for.
    EXPECT_TRUE(resources.LoadAll("Models/Weapons", {".json"}).empty());
}

TEST_F(ResourcesTest, RejectsPathsThatCouldLeaveTheRoot) {
    // outside.json sits next to the content folder, so "../outside" would find it if allowed.
    const char* bad[] = {"../outside",
                         "../outside.json",
                         "/etc/passwd",
                         "a//b",
                         "a\\b",
                         "Sprites/../../outside",
                         "",
                         "..",
                         "./Popups/ShopView",
                         "Popups/",
                         "Sprites\\Flags\\DEF"};
    for (const char* path : bad) {
        // A new capture for each path, so the message must come from this round's calls.
        LogCapture log;
        EXPECT_FALSE(Resources::IsValidPath(path)) << path;
        EXPECT_TRUE(resources.ResolveFile(path).empty()) << path;
        EXPECT_FALSE(resources.Exists(path)) << path;
        EXPECT_EQ(resources.ReadText(path), "") << path;
        // The closing quote makes the match exact: a message about "../outside.json" does not
        // satisfy the check for "../outside".
        EXPECT_TRUE(log.Contains(std::string("rejected resource path \"") + path + "\"")) << path;
        if (*path) {
            EXPECT_TRUE(resources.LoadAll(path).empty()) << path;
        }
    }
    EXPECT_TRUE(Resources::IsValidPath("Sprites/Flags/DEF"));
    // Two dots are refused only as a whole path segment; a name that merely begins with them is
    // valid.
    EXPECT_TRUE(Resources::IsValidPath("Sprites/Flags/..DEF"));
}

TEST_F(ResourcesTest, LinksOutOfTheRootAreNotFollowed) {
    fs::create_symlink(base / "outside.json", root / "Sprites/Flags/EVIL.json");
    // The link points at the parent of the root, so "Sprites/Escape/outside" would reach
    // outside.json although its text has no ".." in it. Checking the path's spelling is not
    // enough; where it really leads matters too.
    fs::create_directory_symlink(base, root / "Sprites/Escape");
    LogCapture log;
    EXPECT_TRUE(resources.ResolveFile("Sprites/Flags/EVIL").empty());
    EXPECT_TRUE(resources.ResolveFile("Sprites/Escape/outside").empty());
    EXPECT_TRUE(log.Contains("outside the content folder"));
    EXPECT_EQ(Names(resources.LoadAll("Sprites/Flags")), (std::vector<std::string>{"DEF", "US", "VN"}));
    EXPECT_TRUE(resources.LoadAll("Sprites/Escape").empty());
}

TEST_F(ResourcesTest, LookupsAreCachedUntilCleared) {
    EXPECT_FALSE(resources.ResolveFile("Sprites/Flags/DEF").empty());
    fs::remove(root / "Sprites/Flags/DEF.svg");
    Put("Sprites/Flags/NEW.svg");
    // The file is gone from disk, yet the earlier answer is still returned until ClearCache is
    // called.
    EXPECT_FALSE(resources.ResolveFile("Sprites/Flags/DEF").empty());
    EXPECT_EQ(resources.LoadAll("Sprites/Flags").size(), 3u);
    resources.ClearCache();
    EXPECT_TRUE(resources.ResolveFile("Sprites/Flags/DEF").empty());
    EXPECT_EQ(Names(resources.LoadAll("Sprites/Flags")), (std::vector<std::string>{"NEW", "US", "VN"}));
}

TEST(ResourcesNaturalOrder, ComparesDigitRunsByValue) {
    struct Case {
        const char* a;
        const char* b;
    };
    // Each pair is in strict order: a before b.
    const Case ordered[] = {
        {"2", "10"},
        {"9", "10"},
        {"item2", "item10"},
        {"07_lantern", "10_sword"},
        {"1_blade", "2_blade"},
        {"a", "b"},
        {"Fish_a", "fish_b"},
        {"abc", "abd"},
        {"a", "a1"},
        {"a1", "a1b"},
        {"x9y", "x10"},
        {"99", "123456789012345678901234567890"},
        {"07", "7"},
        {"v1.2", "v1.10"},
        {"", "a"},
    };
    // Both directions are checked because sorting needs a strict order. "07" and "7" have equal
    // value but must still be ordered, with the leading zero first, and the 30-digit number is too
    // large for a 64-bit integer, so digit runs cannot simply be parsed into one.
    for (const Case& c : ordered) {
        EXPECT_TRUE(Resources::NaturalLess(c.a, c.b)) << c.a << " < " << c.b;
        EXPECT_FALSE(Resources::NaturalLess(c.b, c.a)) << c.b << " !< " << c.a;
    }
    // Nothing may come before itself, or the comparison would break the rules std::sort relies on.
    for (const char* same : {"", "10", "abc", "a10b"})
        EXPECT_FALSE(Resources::NaturalLess(same, same)) << same;
}

}  // namespace

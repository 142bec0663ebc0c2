/*
 * Checks the on-disk picture cache by writing small made-up pixel buffers, reading them back, and
 * then tampering with the stored files or the folder. The cache is reached through static calls,
 * so its folder is state shared by the whole process: the fixture points it into a temporary
 * folder before each test and clears it afterwards. The tests compare pixels, the reject counter
 * and captured log lines.
 */
#include "engine/render/picture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int W = 5, H = 3;
// 5 * 4 + 8 = 28 bytes from one row to the next, of which only the first 20 hold pixels.
constexpr int PITCH = W * 4 + 8;  // rows with room after them, as a surface may have

// The 8 spare bytes of each row keep the filler 0xEE. Pixel bytes differ by column and row, so a
// shifted or swapped row shows: with seed 10, row 0 starts at 10 and row 1 at 17.
std::vector<unsigned char> Pixels(unsigned char seed) {
    std::vector<unsigned char> px(static_cast<size_t>(PITCH) * H, 0xEE);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W * 4; ++x)
            px[static_cast<size_t>(y * PITCH + x)] = static_cast<unsigned char>(seed + x + 7 * y);
    return px;
}

// Compares only the 20 pixel bytes of each row. Comparing whole vectors would also compare the
// spare bytes, which start as 0 in the read buffer but 0xEE in the source.
bool SameRows(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W * 4; ++x)
            if (a[static_cast<size_t>(y * PITCH + x)] != b[static_cast<size_t>(y * PITCH + x)]) return false;
    return true;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_FALSE(temp.Path().empty());
        PictureCache::SetFolder(temp.Path() / "pictures");
    }
    // Runs before the fixture's members are destroyed, so the cache lets go of the folder while it
    // still exists.
    void TearDown() override { PictureCache::SetFolder({}); }
    test_support::TempFolder temp{"picture-cache"};
};

}  // namespace

// What one start rasterized the next reads back, row by row into its own pitch; another drawing or
// another size finds nothing; without a folder nothing is kept.
TEST_F(PictureCacheTest, KeepsPicturesForTheNextStartByDrawingAndSize) {
    const std::vector<unsigned char> good = Pixels(10);
    PictureCache::Write("<svg a/>", W, H, good.data(), PITCH);
    std::vector<unsigned char> back(good.size(), 0);
    ASSERT_TRUE(PictureCache::Read("<svg a/>", W, H, back.data(), PITCH));
    EXPECT_TRUE(SameRows(back, good));
    EXPECT_FALSE(PictureCache::Read("<svg b/>", W, H, back.data(), PITCH));
    // Six pixels need 24 bytes, which still fit the 28-byte pitch, so only the size differs here.
    EXPECT_FALSE(PictureCache::Read("<svg a/>", W + 1, H, back.data(), PITCH));

    PictureCache::SetFolder({});
    PictureCache::Write("<svg c/>", W, H, good.data(), PITCH);
    EXPECT_FALSE(PictureCache::Read("<svg c/>", W, H, back.data(), PITCH));
    EXPECT_TRUE(PictureCache::FileFor("<svg c/>", W, H).empty());
}

// A file that is not exactly what was written for this drawing is refused with a log line, so the
// picture is rasterized again rather than drawn from broken pixels.
TEST_F(PictureCacheTest, ADamagedOrForeignFileIsRefused) {
    const std::vector<unsigned char> good = Pixels(40);
    PictureCache::Write("<svg a/>", W, H, good.data(), PITCH);
    PictureCache::Write("<svg other/>", W, H, Pixels(90).data(), PITCH);
    const fs::path file = PictureCache::FileFor("<svg a/>", W, H);
    const std::string goodBytes = Bytes(file);
    const std::string otherBytes = Bytes(PictureCache::FileFor("<svg other/>", W, H));
    // With equal lengths, the foreign file below cannot be refused for its size alone.
    ASSERT_EQ(goodBytes.size(), otherBytes.size());
    std::string flipped = goodBytes;
    flipped[flipped.size() - 3] ^= 0x10;
    std::string magic = goodBytes;
    magic[0] = 'X';
    const std::pair<const char*, std::string> cases[] = {
        {"a pixel flipped", flipped},  {"cut short", goodBytes.substr(0, goodBytes.size() - 4)},
        {"grown", goodBytes + "tail"}, {"empty", ""},
        {"a broken magic", magic},     {"another drawing's file", otherBytes},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the read. Each case rewrites the whole file and owes nothing to the one before.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const int64_t rejects = PictureCache::GetStats().rejects;
        LogCapture log;
        std::vector<unsigned char> back(good.size(), 0);
        EXPECT_FALSE(PictureCache::Read("<svg a/>", W, H, back.data(), PITCH));
        EXPECT_EQ(PictureCache::GetStats().rejects, rejects + 1);
        EXPECT_TRUE(log.Contains("rasterized again"));
    }
}

// A cache folder that cannot be written costs one log line.
TEST_F(PictureCacheTest, AnUnwritableFolderOnlyCostsALogLine) {
    // A regular file takes the name, so no directory can be made beneath it.
    std::ofstream(temp.Path() / "blocked") << "a file where the folder should be";
    PictureCache::SetFolder(temp.Path() / "blocked" / "pictures");
    LogCapture log;
    const std::vector<unsigned char> px = Pixels(1);
    PictureCache::Write("<svg a/>", W, H, px.data(), PITCH);
    PictureCache::Write("<svg b/>", W, H, px.data(), PITCH);
    EXPECT_EQ(log.Count("Rasterized pictures are not kept"), 1u);
}

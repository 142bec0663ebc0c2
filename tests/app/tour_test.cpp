// The newcomer's tour run as a person runs it (bladefin --tour DIR, under Xvfb when there is no
// display): every step is named on stdout in order, and every picture is the screen it names, told
// apart by a few spots only that screen has. Without a DISPLAY the test starts its own Xvfb. With
// BLADEFIN_SHOTS set to a folder, the pictures are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/virtual_display.h"
#include "tests/support/Command.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using test_support::Brightness;
using test_support::Picture;
using test_support::Rgb;

namespace {

// The spots in Screens() are pixel positions in a picture of exactly this size, so changing either
// number means measuring them all again.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// What a spot of a screen looks like.
enum class Look { GREEN, ORANGE, BLUE, RED, YELLOW, SAND, LIGHT, DARK, NOT_ORANGE, LIGHT_SEA };

// The looks are loose ranges and overlap: (220, 190, 100) passes as ORANGE, YELLOW and SAND alike.
// A match therefore says only that a spot is plausible for its screen, and it is the set of spots
// together that tells screens apart.
bool Matches(Look look, Rgb c) {
    switch (look) {
        case Look::GREEN:
            return c.g > c.r + 40 && c.g > c.b + 20;
        case Look::ORANGE:
            // Green is bounded on both sides: the lower limit keeps out pure reds, the upper one
            // pale yellows. A colour such as (230, 100, 40) still counts as both ORANGE and RED.
            return c.r > 190 && c.g > 70 && c.g < 200 && c.b < 110;
        case Look::BLUE:
            return c.b > c.r + 60 && c.b > 150;
        case Look::RED:
            return c.r > 170 && c.g < 120 && c.r > c.b + 60;
        case Look::YELLOW:
            return c.r > 200 && c.g > 170 && c.b < 200 && c.r > c.b + 40;
        case Look::SAND:
            return c.r > 170 && c.g > 130 && c.b < 160 && c.r > c.b + 50;
        case Look::LIGHT:
            return Brightness(c) > 0.8;
        case Look::DARK:
            return Brightness(c) < 0.35;
        case Look::NOT_ORANGE:
            // Passes for every colour outside the orange range, black included, so it can show
            // that something orange is absent but not what is there instead.
            return !Matches(Look::ORANGE, c);
        case Look::LIGHT_SEA:
            // The brightness floor rejects a sea darkened by a dialog's mask, and green above red
            // rejects neutral greys and warm colours.
            return Brightness(c) > 0.45 && c.g > c.r;
    }
    // Every look returns from its own case, so this is reached only by a value outside the enum.
    return false;
}

const char* Name(Look look) {
    static const char* NAMES[] = {"green", "orange", "blue", "red",       "yellow",
                                  "sand",  "light",  "dark", "not orange"};
    return NAMES[static_cast<int>(look)];
}

// A spot at (x, y) of a 1280x720 picture and how it should look.
struct Spot {
    // y grows downwards: the sea floor of the loading screen is at 692 and its open sea at 60.
    int x, y;
    Look look;
    const char* what;
};

// The steps of the tour in order, with the spots that tell each screen from the others.
const std::vector<std::pair<std::string, std::vector<Spot>>>& Screens() {
    // Each name must equal the part of the picture's file name between the number and ".png". The
    // rows must keep the tour's order, because the test searches forward only and would not find a
    // row placed too late. Being static, the table is built once and the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, std::vector<Spot>>> SCREENS = {
        {"loading",
         {{640, 692, Look::SAND, "the sea floor"},
          {640, 60, Look::BLUE, "the open sea"},
          {400, 560, Look::GREEN, "the loading bar"}}},
        {"tutorial",
         {{640, 612, Look::DARK, "the text's panel"},
          {472, 50, Look::NOT_ORANGE, "no match HUD"},
          {640, 150, Look::LIGHT_SEA, "the clear sea"}}},
        {"tutorial-stick",
         {{84, 545, Look::YELLOW, "the gold ring round the stick"}, {1000, 150, Look::DARK, "the dimming"}}},
        {"tutorial-boost",
         {{1035, 567, Look::YELLOW, "the gold ring round the boost button"},
          {1127, 620, Look::ORANGE, "the boost button"},
          {1000, 150, Look::DARK, "the dimming"}}},
        {"tutorial-done",
         {{640, 150, Look::LIGHT_SEA, "the clear sea"}, {640, 490, Look::DARK, "the text's panel"}}},
        {"matchmaking",
         {{560, 258, Look::YELLOW, "the player's own row"},
          {640, 545, Look::LIGHT, "the dialog"},
          {60, 400, Look::DARK, "the dimmed arena"}}},
        {"match",
         {{1127, 620, Look::ORANGE, "the boost button"},
          {472, 50, Look::BLUE, "the pause button"},
          {640, 180, Look::NOT_ORANGE, "no dialog"}}},
        {"kill", {{1127, 620, Look::ORANGE, "the boost button"}, {472, 50, Look::BLUE, "the pause button"}}},
        {"killcam",
         {{1125, 560, Look::NOT_ORANGE, "the controls hidden"}, {472, 50, Look::BLUE, "the pause button"}}},
        {"revive",
         {{780, 480, Look::GREEN, "the revenge button"},
          {470, 145, Look::ORANGE, "the title ribbon"},
          {60, 680, Look::DARK, "the dimmed arena"}}},
        {"results",
         {{800, 575, Look::GREEN, "the replay button"},
          {500, 575, Look::BLUE, "the home button"},
          {640, 500, Look::LIGHT, "the panel"}}},
        {"unlock",
         {{750, 540, Look::GREEN, "the claim button"},
          {932, 143, Look::RED, "the close button"},
          {420, 250, Look::LIGHT, "the dialog"}}},
        {"home",
         {{490, 540, Look::GREEN, "the play button"},
          {118, 505, Look::ORANGE, "the shop button"},
          {1120, 545, Look::ORANGE, "the lucky wheel button"},
          {1183, 65, Look::BLUE, "the settings button"}}},
        {"shop",
         {{330, 140, Look::YELLOW, "the fish tab, chosen"},
          {580, 140, Look::BLUE, "the weapons tab"},
          {1172, 62, Look::RED, "the close button"}}},
        {"shop-weapons",
         {{330, 140, Look::BLUE, "the fish tab"},
          {580, 140, Look::YELLOW, "the weapons tab, chosen"},
          {520, 524, Look::ORANGE, "a weapon's try button"}}},
        {"challenges",
         {{1119, 110, Look::RED, "the close button"},
          {313, 520, Look::LIGHT, "the open challenge"},
          {640, 520, Look::NOT_ORANGE, "a locked challenge"}}},
        {"objective",
         {{507, 310, Look::LIGHT, "the dialog where the settings have switches"},
          {495, 200, Look::ORANGE, "the title ribbon"},
          {838, 222, Look::RED, "the close button"},
          {60, 400, Look::DARK, "the dimmed arena"}}},
        {"stage", {{472, 50, Look::BLUE, "the pause button"}, {1127, 620, Look::ORANGE, "the boost button"}}},
        {"stage-result",
         {{770, 470, Look::GREEN, "the next stage button"},
          {1065, 96, Look::RED, "the close button"},
          {893, 580, Look::BLUE, "the home button"}}},
        {"wheel",
         {{580, 170, Look::RED, "the wheel's top slice"},
          {770, 250, Look::GREEN, "the wheel's right slice"},
          {510, 250, Look::BLUE, "the wheel's left slice"},
          {440, 565, Look::GREEN, "the spin button"}}},
        {"wheel-prize",
         {{524, 560, Look::GREEN, "the prize's button"},
          {640, 430, Look::LIGHT, "the prize's dialog"},
          {640, 45, Look::NOT_ORANGE, "the wheel dimmed behind it"}}},
        {"settings",
         {{380, 215, Look::BLUE, "the music switch"},
          {533, 215, Look::BLUE, "the sound switch"},
          {686, 215, Look::BLUE, "the vibration switch"},
          {839, 215, Look::BLUE, "the fullscreen switch"},
          {1080, 77, Look::RED, "the close button"}}},
        {"signin",
         {{740, 455, Look::GREEN, "the connect button"},
          {640, 330, Look::YELLOW, "the light behind the board"},
          {838, 222, Look::RED, "the close button"}}},
        {"leaderboard",
         {{640, 550, Look::LIGHT, "the board"},
          {1008, 66, Look::RED, "the close button"},
          {445, 40, Look::ORANGE, "the title ribbon"}}},
    };
    return SCREENS;
}

}  // namespace

// Runs the game once for the whole table, reads the list of pictures from its output, then opens
// each expected picture and samples its spots.
TEST(Tour, EveryScreenOfTheFirstSessionIsWrittenAndIsTheScreenItNames) {
    // An empty string means a display is ready; otherwise it holds the reason, and the test is
    // skipped because the machine, not the game, falls short.
    const std::string why = engine::VirtualDisplay::Ensure();
    if (!why.empty()) GTEST_SKIP() << "no display: " << why;
    test_support::TempFolder scratch("tour");
    const char* keep = std::getenv("BLADEFIN_SHOTS");
    // A variable that is set but empty counts as not set, and the pictures then go to the scratch
    // folder.
    const fs::path dir = keep && *keep ? fs::path(keep) / "tour" : scratch.Path() / "shots";
    // Built by appending: g++ 12 warns falsely on a literal plus a string at -O3.
    std::string command = "SDL_AUDIODRIVER=dummy ";
    // What stands before the binary is environment for that one process, so the dummy audio driver
    // does not leak into the test itself.
    command += test_support::LeakChecksOffForTheDisplay();
    command += BLADEFIN_BINARY;
    // The quotes keep a folder with spaces in its path together as one argument.
    command += " --tour '";
    command += dir.string();
    command += "' --quiet --width ";
    command += std::to_string(WIDTH);
    command += " --height ";
    command += std::to_string(HEIGHT);
    // The shell prints the game's exit status into the captured text, which is how the check below
    // learns of it.
    command += "; echo rc=$?";
    const std::string out = test_support::CommandOutput(command);
    // The game has ended and the pictures are read from disk, so the display is no longer needed.
    engine::VirtualDisplay::Stop();
    // A bad exit is recorded without ending the test, so the pictures that were written are still
    // checked.
    EXPECT_NE(out.find("rc=0\n"), std::string::npos) << out;

    // One line a step: "NN-name.png  caption", numbered in order.
    std::map<std::string, std::string> files;
    // This keeps the sequence, while the map leads from a name to its file. A name shown twice
    // would appear twice here but keep only its later file in the map.
    std::vector<std::string> order;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Only the first dash counts, so names may contain dashes themselves. In
        // "04-tutorial-boost.png  caption" dash is 2 and png is 17; a line such as "rc=0" has no
        // dash and is passed over. The two-digit form leaves room for 99 steps.
        const size_t dash = line.find('-'), png = line.find(".png");
        if (dash != 2 || png == std::string::npos) continue;
        // Checked before the name is added: with three steps already read, the fourth line must
        // start with 04.
        EXPECT_EQ(std::stoi(line.substr(0, 2)), static_cast<int>(order.size()) + 1) << line;
        // The name starts after the dash, so its length is png - 3: 14 characters from index 3 in
        // the example above, giving "tutorial-boost".
        const std::string name = line.substr(3, png - 3);
        order.push_back(name);
        files[name] = line.substr(0, png + 4);
        // Four characters of ".png" and two spaces end at png + 6, so a longer line has at least
        // one character of caption.
        EXPECT_GT(line.size(), png + 6) << "a caption follows the file: " << line;
    }
    size_t next = 0;
    for (const auto& [name, spots] : Screens()) {
        SCOPED_TRACE(name);
        // Steps come in the tour's order; a few optional ones (a rating offer) may come between.
        size_t at = next;
        while (at < order.size() && order[at] != name) ++at;
        // This has to stop the test, since order[at] does not exist and there is no picture to
        // open.
        ASSERT_LT(at, order.size()) << "the tour never showed " << name << "\n" << out;
        // Moving past the match keeps one step from serving two rows. Steps left over after the
        // last row are not looked at.
        next = at + 1;
        const Picture pic((dir / files[name]).string());
        // Must hold before any spot is read, as the coordinates mean nothing in a picture of
        // another size.
        ASSERT_TRUE(pic.Ok() && pic.Width() == WIDTH && pic.Height() == HEIGHT)
            << files[name] << " is a " << WIDTH << "x" << HEIGHT << " picture";
        for (const Spot& s : spots) {
            const Rgb c = pic.At(s.x, s.y);
            EXPECT_TRUE(Matches(s.look, c)) << s.what << " at (" << s.x << ", " << s.y << ") should be "
                                            << Name(s.look) << ", is " << c.r << "," << c.g << "," << c.b;
        }
    }
}

#pragma once
// The newcomer's tour (--tour DIR): a first session played in a real window by a pair of synthetic
// hands, on a profile of its own made for the run. The hands tap the real buttons and steer with the
// mouse stick and the space key, through the engine's input queue like any player; each screen they
// reach is written to DIR as NN-name.png and named in a line on stdout.
//
// The session: the loading screen, the home screen, the first match (a kill, a death, the kill-cam,
// the revive offer), the results with a level-up and its unlock, the shop (a weapon on trial), a
// challenge stage, the lucky wheel, the settings and the leaderboard. Time runs a fixed 1/60 s a
// frame whatever the machine does, and the seed is fixed, so a tour replays the same session.
#include <cstdint>
#include <filesystem>
#include <string>

struct TourOptions {
    std::filesystem::path dir;  // where the screenshots go (made when missing)
    std::filesystem::path content;
    std::string font;
    uint32_t seed = 7;
    int width = 1280;
    int height = 720;
};

// Plays the tour; 0 when every screen was reached and written, 1 when a step never came (a line on
// stderr says which) or no window could be opened, 2 when DIR cannot be written.
int RunTour(const TourOptions& options);

#!/bin/sh
# Loads every sprite through SDL_image (the game's rasterizer, nanosvg inside) and writes the PNGs it
# produces into $1 (default /tmp/nanosvg), so they can be compared with the librsvg contact sheets.
# Exits non-zero when a file fails to load. Needs g++, SDL2 and SDL2_image development files.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-/tmp/nanosvg}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"
cat > "$TMP/check.cpp" <<'CPP'
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3 || SDL_Init(0) != 0) return 2;
    IMG_Init(IMG_INIT_PNG);
    int bad = 0;
    for (int i = 3; i < argc; ++i) {
        SDL_Surface* s = IMG_Load(argv[i]);
        if (!s) {
            std::printf("FAIL %s: %s\n", argv[i], IMG_GetError());
            ++bad;
            continue;
        }
        std::string name = std::string(argv[i]).substr(std::string(argv[2]).size() + 1);
        for (auto& c : name) if (c == '/') c = '_';
        IMG_SavePNG(s, (std::string(argv[1]) + "/" + name + ".png").c_str());
        SDL_FreeSurface(s);
    }
    std::printf("%d of %d sprites failed to load\n", bad, argc - 3);
    IMG_Quit();
    SDL_Quit();
    return bad ? 1 : 0;
}
CPP
# shellcheck disable=SC2046
g++ -O1 "$TMP/check.cpp" -o "$TMP/check" $(pkg-config --cflags --libs sdl2 SDL2_image)
S="$ROOT/content/Sprites"
# shellcheck disable=SC2046
"$TMP/check" "$OUT" "$S" $(find "$S" -name '*.svg' | sort)

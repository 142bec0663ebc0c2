#!/usr/bin/env bash
# The installed game, outside the source and build trees: `cmake --install` into a scratch prefix,
# one headless match from there on the installed content, a valid menu entry; then the Debian
# package, unpacked, does the same and passes lintian.
#   tests/install/install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

play_from() {  # prefix
  local prefix=$1 out log
  cd "$scratch"
  out=$("$prefix/games/bladefin" --headless --autoplay --matches 1 --seed 7 --profile "$scratch/p.db" \
    2>"$scratch/log")
  case "$out" in "seed 7 | "*) ;; *) echo "no summary line from $prefix: $out" >&2; exit 1 ;; esac
  grep -q "Content folder: $prefix/share/bladefin" "$scratch/log" || {
    echo "the game at $prefix did not use its installed content:" >&2
    grep "Content folder" "$scratch/log" >&2 || true
    exit 1
  }
  rm -f "$scratch/p.db"*
}

cmake --install "$build" --prefix "$scratch/usr" >/dev/null
play_from "$scratch/usr"
desktop-file-validate "$scratch/usr/share/applications/bladefin.desktop"
"$scratch/usr/games/bladefin" --version | grep -q '^bladefin [0-9]'
"$scratch/usr/games/bladefin" --help | grep -q -- '--headless'

(cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/bladefin_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0-0
dpkg-deb -x "$deb" "$scratch/root"
play_from "$scratch/root/usr"
if ! lintian --fail-on error "$deb" >"$scratch/lintian" 2>&1; then
  echo "lintian found errors in $deb:" >&2
  cat "$scratch/lintian" >&2
  exit 1
fi
echo "installed tree and package: ok"

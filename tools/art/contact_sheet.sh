#!/bin/sh
# Renders contact sheets of the generated sprites into /tmp/contact_*.png (or into $1).
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's montage.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
S="$ROOT/content/Sprites"
OUT=${1:-/tmp}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
BG='#2f6fae'

# png <sheet> <svg> : renders at the picture's own size, prints the png path (labelled by file name;
# weapons as family_level)
png() {
	rel=$(echo "$2" | sed "s|$S/||")
	case "$rel" in
	Weapons/*) base=$(echo "$rel" | sed 's|Weapons/||; s|/|_|; s|\.svg$||') ;;
	*) base=$(basename "$rel" .svg) ;;
	esac
	mkdir -p "$TMP/$1"
	p="$TMP/$1/$base.png"
	rsvg-convert "$2" -o "$p"
	echo "$p"
}

# sheet <name> <tile> <geometry> <files...>
sheet() {
	name=$1 tile=$2 geom=$3
	shift 3
	list=""
	for f in "$@"; do list="$list $(png "$name" "$f")"; done
	# shellcheck disable=SC2086
	montage -background "$BG" -fill white -pointsize 12 -label '%t' -geometry "$geom" -tile "$tile" $list \
		"$OUT/contact_$name.png"
	echo "$OUT/contact_$name.png"
}

sheet fish 5x '200x200>+6+6' "$S"/Fishes/*.svg
sheet heads 10x '100x100>+6+6' "$S"/FishHeads/*.svg "$S"/FishSmalls/*.svg
sheet parts 12x '200x200>+4+4' "$S"/FishParts/0*_body.svg "$S"/FishParts/0*_tail.svg "$S"/FishParts/0*_fin.svg
weap=""
for f in $(seq 0 19); do weap="$weap $S/Weapons/$f/0.svg $S/Weapons/$f/1.svg $S/Weapons/$f/2.svg"; done
# shellcheck disable=SC2086
sheet weapons 6x '230x100>+8+6' $weap
sheet trails 7x '160x160>+6+6' "$S"/Trails/*.svg
sheet bosses 2x '400x400>+6+6' "$S"/Boss/*.svg
sheet buffs 6x '260x260>+6+6' "$S"/Buffs/*.svg "$S"/Effects/shield_bubble.svg "$S"/UI/crown_*.svg "$S"/UI/indicator*.svg
sheet food 8x '200x200>+6+6' "$S"/Food/Sushi/*.svg "$S"/Food/*.svg "$S"/Effects/blood*.svg "$S"/Effects/particle_*.svg
sheet hazards 3x '1000x500>+6+6' "$S"/Hazards/monster.svg "$S"/Hazards/mine*.svg "$S"/Hazards/explosion_*.svg \
	"$S"/Hazards/warning_line.svg
sheet ui_icons 10x '112x112>+6+6' "$S"/UI/icon_*.svg
sheet ui_widgets 6x '400x300>+6+6' "$S"/UI/button_*.svg "$S"/UI/toggle_*.svg "$S"/UI/tab*.svg "$S"/UI/progress_*.svg \
	"$S"/UI/boost_bar_*.svg "$S"/UI/card_*.svg "$S"/UI/row*.svg "$S"/UI/panel*.svg "$S"/UI/hud_*.svg \
	"$S"/UI/joystick_*.svg "$S"/UI/boost_button*.svg
sheet ui_banners 3x '560x320>+6+6' "$S"/UI/combo_*.svg "$S"/UI/event_*.svg "$S"/UI/victory.svg "$S"/UI/stage_complete.svg \
	"$S"/UI/logo.svg
sheet ui_wheel 3x '440x440>+6+6' "$S"/UI/Wheel/*.svg
sheet maps 4x '400x400>+6+6' "$S"/Maps/*.svg "$S"/Maps/Challenge/*.svg "$S"/Maps/Thumbs/*.svg
sheet terrain 7x '300x300>+6+6' "$S"/Terrain/*.svg "$S"/Decor/*.svg
sheet flags 11x '96x64>+6+6' "$S"/Flags/*.svg

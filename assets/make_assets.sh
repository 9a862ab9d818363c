#!/bin/sh
# Regenerates the launcher's two pictures from what is in this folder alone:
#   background.gif  the 363 x 482 background with the road scene
#   Setup.ico       the 72 x 72, 24-bit application icon (a car)
# ImageMagick only draws; the files themselves are written by the Python
# scripts beside this one, so the same bytes come out on every run.
#
# usage: make_assets.sh [output-folder]   (default: this script's folder)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
python=/usr/bin/python3

command -v convert >/dev/null || { echo "make_assets: ImageMagick 'convert' is missing" >&2; exit 1; }
[ -x "$python" ] || { echo "make_assets: $python is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# The car, drawn side-on with its wheels standing on y = 0 and its nose to
# the right, 68 units long and 46 high. Both pictures place and scale it.
car='
  fill "#00000040" stroke none ellipse 0,0 34,3.5 0,360
  stroke "#5a0f10" stroke-width 1.5 stroke-linejoin round
  fill "#c62828"
  polygon -20,-25 -12,-44 14,-44 25,-25
  roundrectangle -34,-27 34,-8 6,6
  stroke none fill "#e8675f" roundrectangle -30,-25 30,-22 2,2
  fill "#cfe3f2" stroke "#5a0f10" stroke-width 1
  polygon -16,-27 -10,-41 -1.5,-41 -1.5,-27
  polygon 1.5,-27 1.5,-41 12,-41 20,-27
  stroke "#8e1c1c" stroke-width 1 line 0,-25 0,-10
  stroke none fill "#ffe27a" roundrectangle 29,-21 34,-16 1.5,1.5
  fill "#7a0d0d" roundrectangle -34,-21 -31,-16 1,1
  fill "#9a9a9a" roundrectangle -35,-12 -27,-9 1,1 roundrectangle 27,-12 35,-9 1,1
  fill "#1c1c1c" circle -19,-9 -19,0 circle 19,-9 19,0
  fill "#b8b8b8" circle -19,-9 -19,-5 circle 19,-9 19,-5
  fill "#6e6e6e" circle -19,-9 -19,-7.5 circle 19,-9 19,-7.5
'

# --- background: the scene band (picture rows 41 to 180) -------------------
# The road runs from the left edge to the right edge, falling by 64 px; its
# centre line is y = 50 + 0.1763 x in band coordinates.
road='
  stroke none fill "#3b3c3f"
  polygon -5,27.1 368,92.9 368,136.9 -5,71.1
  stroke "#cfcfc6" stroke-width 1.5 fill none
  line -5,31.1 368,96.9
  line -5,67.1 368,132.9
  stroke "#f2c21b" stroke-width 3 stroke-dasharray 14 10
  line -5,49.1 368,114.9
'
hills='
  stroke none fill "#a9bccb"
  polygon 0,34 30,26 70,31 115,20 160,29 205,22 250,30 300,19 340,27 363,23 363,60 0,60
  fill "#86a35c"
  polygon 0,40 50,33 110,38 170,32 240,39 300,33 363,37 363,140 0,140
'
trees='
  stroke none fill "#4f6e34"
  circle 300,52 300,44 circle 312,55 312,48 circle 325,51 325,45
  circle 40,100 40,90 circle 56,104 56,96 circle 150,122 150,114
  fill "#3f5a2a"
  circle 22,112 22,105 circle 170,128 170,122
'

convert -size 363x140 gradient:"#7fa6d2-#e6eef3" \
    -draw "$hills" -draw "$trees" -draw "$road" \
    -draw "push graphic-context translate 212,103 rotate 10 scale 0.8,0.8 $car pop graphic-context" \
    -fill none -stroke "#5c5c5c" -strokewidth 1 -draw "rectangle 0,0 362,139" \
    -dither None -colors 240 -depth 8 "rgb:$work/scene.rgb"
"$python" "$here/write_gif.py" "$work/scene.rgb" "$out/background.gif"

# --- icon: the car alone on transparent ground --------------------------------
convert -size 72x72 xc:none \
    -draw "push graphic-context translate 36,59 $car pop graphic-context" \
    -depth 8 "rgba:$work/car.rgba"
"$python" "$here/write_ico.py" "$work/car.rgba" 72 "$out/Setup.ico"

#!/usr/bin/env bash
# Draws the program's icon (the cel-shaded ball of src/qt/resources/brelvo.svg) with ImageMagick
# at 1024 pixels and writes the Windows icon with 256, 48, 32 and 16 pixel images. The drawing
# repeats the SVG's shapes at 16 times its size; run it again after changing them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 1024x1024 xc:'#e8684a' -fill '#f59a6b' -draw "circle 400,416 752,416" \
    -fill '#ffd9b8' -draw "circle 352,352 496,352" \
    -fill '#a8392a' -draw "path 'M 96,704 Q 512,992 928,640 L 1024,1024 L 0,1024 Z'" ball.png
convert -size 1024x1024 xc:black -fill white -draw "circle 512,528 880,528" round.png
convert ball.png round.png -alpha off -compose CopyOpacity -composite clipped.png
convert -size 1024x1024 xc:none -fill '#f4efe6' -draw "roundrectangle 32,32 992,992 192,192" clipped.png \
    -composite -fill none -stroke '#2b1d1a' -strokewidth 64 -draw "circle 512,528 880,528" icon.png
convert icon.png -depth 8 -define icon:auto-resize=256,48,32,16 "$root/src/win32/resources/brelvo.ico"
identify "$root/src/win32/resources/brelvo.ico"

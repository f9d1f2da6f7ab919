#!/usr/bin/env bash
# Renders every application icon file from vexa_icon.svg: the PNG sizes, the
# ICO (16-256 px) and the ICNS (16-1024 px). Run again after editing the SVG
# and commit the results.
set -euo pipefail
cd "$(dirname "$0")"
for tool in rsvg-convert png2icns /usr/bin/convert; do
  command -v "$tool" >/dev/null || { echo "generate.sh: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
done

render() { rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio vexa_icon.svg --output "$2"; }

render 32 32x32.png
render 64 64x64.png
render 128 128x128.png
render 256 128x128@2x.png
render 512 icon.png

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 16 24 32 48 64 128 256 512 1024; do render "$size" "$tmp/$size.png"; done

# ImageMagick's own convert (not a wrapper earlier on PATH) writes the ICO.
/usr/bin/convert "$tmp"/{16,24,32,48,64,128,256}.png icon.ico
png2icns icon.icns "$tmp"/{16,32,48,128,256,512,1024}.png >/dev/null

#!/usr/bin/env bash
# Remakes the PNG sizes of the icon from folivra.svg (needs rsvg-convert, package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" folivra.svg -o "folivra-$size.png"
done

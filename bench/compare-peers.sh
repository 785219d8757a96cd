#!/usr/bin/env bash
# Converts one text file into A4 page images at 96 dpi with folivra-convert (PNG, -j 1 and -j 2) and with the
# usual free tool chains, `paps | gs` and `enscript | gs`, timing each over several runs, and prints pages and
# text kilobytes per second for each and our ratio to the fastest peer.
#
#   bench/compare-peers.sh FILE.txt            (RUNS=5 by default; FOLIVRA_CONVERT=path/to/folivra-convert)
#
# The peers (paps, enscript, ghostscript) are installed with apt-get when missing; they are needed for this
# comparison only, not by Folivra.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: $0 FILE.txt" >&2
  exit 2
fi
text=$(realpath "$1")
runs=${RUNS:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
convert=${FOLIVRA_CONVERT:-$root/build/bin/folivra-convert}
if [ ! -x "$convert" ]; then
  echo "folivra-convert not found at $convert: build it first (scripts/test.sh), or set FOLIVRA_CONVERT" >&2
  exit 2
fi

missing=()
command -v paps >/dev/null || missing+=(paps)
command -v enscript >/dev/null || missing+=(enscript)
command -v gs >/dev/null || missing+=(ghostscript)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing ${missing[*]} for the comparison ..." >&2
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null ||
    { $sudo apt-get update >/dev/null && $sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bytes=$(stat -c %s "$text")

# Ghostscript's PNG output at A4, 96 dpi: 794 x 1123 pixels, the size of Folivra's built-in pages.
gs_png=(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r96 -sPAPERSIZE=a4 -dFIXEDMEDIA)

declare -A commands=(
  [folivra-j1]="\"$convert\" -q -j 1 -f png -o \"\$out\" \"$text\""
  [folivra-j2]="\"$convert\" -q -j 2 -f png -o \"\$out\" \"$text\""
  [paps-gs]="paps --paper=a4 \"$text\" | ${gs_png[*]} -sOutputFile=\"\$out/p%04d.png\" -"
  [enscript-gs]="enscript -q -B --media=A4 -p - \"$text\" | ${gs_png[*]} -sOutputFile=\"\$out/p%04d.png\" -"
)
order=(folivra-j1 folivra-j2 paps-gs enscript-gs)

now() { date +%s.%N; }

declare -A best pages
for name in "${order[@]}"; do
  for ((r = 0; r < runs; r++)); do
    out="$work/$name"
    rm -rf "$out" && mkdir -p "$out"
    start=$(now)
    out="$out" bash -c "${commands[$name]}" 2>/dev/null
    end=$(now)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    if [ -z "${best[$name]:-}" ] || awk -v t="$t" -v b="${best[$name]}" 'BEGIN { exit !(t < b) }'; then
      best[$name]=$t
    fi
  done
  pages[$name]=$(find "$work/$name" -name '*.png' | wc -l)
done

echo "text: $text ($bytes bytes), best of $runs runs"
printf '%-12s %6s %9s %9s %9s\n' tool pages seconds pages/s KB/s
for name in "${order[@]}"; do
  awk -v n="$name" -v p="${pages[$name]}" -v t="${best[$name]}" -v b="$bytes" \
    'BEGIN { printf "%-12s %6d %9.3f %9.1f %9.1f\n", n, p, t, p / t, b / 1024 / t }'
done
fastest_peer=$(for name in paps-gs enscript-gs; do echo "${best[$name]} $name"; done | sort -g | head -1 | cut -d' ' -f2)
awk -v us="${best[folivra-j2]}" -v us1="${best[folivra-j1]}" -v peer="${best[$fastest_peer]}" -v name="$fastest_peer" \
  -v up="${pages[folivra-j2]}" -v pp="${pages[$fastest_peer]}" 'BEGIN {
    printf "folivra -j 2 against %s: %.1f x the text bytes per second, %.1f x the pages per second\n",
      name, peer / us, (up / us) / (pp / peer)
    printf "folivra -j 2 against -j 1: %.2f x\n", us1 / us
  }'

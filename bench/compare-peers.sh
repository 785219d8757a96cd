#!/usr/bin/env bash
# Converts text into A4 page images at 96 dpi with folivra-convert and with the usual free tool chains,
# `enscript | gs` and `paps | gs`, and prints for each the median time of interleaved runs with its spread, the
# processor time, pages per second, text kilobytes per second and the megabytes written, then our ratios.
#
#   bench/compare-peers.sh [FILE.txt ...]     (RUNS=5; FOLIVRA_CONVERT=path/to/folivra-convert)
#
# Without files it converts about 400 KB of English and of Chinese prose and verse taken from Debian's fortune
# packages. A text with more Chinese characters than Latin letters is compared with `paps | gs` only: enscript
# prints it as octal escapes.
#
# What makes the comparison fair:
# - ghostscript draws without anti-aliasing unless told to: each peer runs with -dTextAlphaBits=4
#   -dGraphicsAlphaBits=4 (anti-aliased, the quality Folivra always delivers) and without (marked "noaa").
# - Folivra runs with a fresh settings folder, never the user's: once with its default theme (the built-in
#   "theme4": a paper texture, 24 px text) and once with a theme the script makes at the peer's density (a
#   plain white page, the peer's margins and a font size chosen so that the text takes as many pages as the
#   peer's anti-aliased run).
# - The tools take turns in every round, so a change in the machine's load falls on all of them alike.
#
# The peers (enscript, paps, ghostscript) and the fortune texts are installed with apt-get when missing; they
# are needed for this comparison only, not by Folivra.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
convert=${FOLIVRA_CONVERT:-$root/build/bin/folivra-convert}
runs=${RUNS:-5}
if [ ! -x "$convert" ]; then
  echo "folivra-convert not found at $convert: build it first (scripts/test.sh), or set FOLIVRA_CONVERT" >&2
  exit 2
fi
for f in "$@"; do
  if [ ! -f "$f" ]; then
    echo "usage: $0 [FILE.txt ...]" >&2
    exit 2
  fi
done

need=()
command -v paps >/dev/null || need+=(paps)
command -v enscript >/dev/null || need+=(enscript)
command -v gs >/dev/null || need+=(ghostscript)
command -v python3 >/dev/null || need+=(python3)
[ -x /usr/bin/time ] || need+=(time)
if [ $# -eq 0 ]; then
  [ -f /usr/share/games/fortunes/cookie ] || need+=(fortunes)
  [ -f /usr/share/games/fortunes/tang300 ] || need+=(fortunes-zh)
fi
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing ${need[*]} for the comparison ..." >&2
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null ||
    { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME"

texts=()
if [ $# -gt 0 ]; then
  for f in "$@"; do texts+=("$(realpath "$f")"); done
else
  # Fortune files as plain text: the "%" separators become blank lines, terminal colour codes go.
  python3 - "$work" <<'EOF'
import re, sys
def make(names, out, size=400_000):
    text = ''
    for name in names:
        t = open('/usr/share/games/fortunes/' + name, encoding='utf-8', errors='replace').read()
        text += re.sub(r'^%\n', '\n', re.sub(r'\x1b\[[0-9;]*[A-Za-z]', '', t), flags=re.M)
        if len(text.encode()) >= size:
            break
    open(out, 'wb').write(text.encode()[:size].decode('utf-8', errors='ignore').encode())
make(['cookie', 'people', 'computers', 'science', 'definitions'], sys.argv[1] + '/english.txt')
make(['tang300', 'song100', 'chinese'], sys.argv[1] + '/chinese.txt')
EOF
  texts=("$work/english.txt" "$work/chinese.txt")
fi

# A theme blob as the reader stores it: a plain white page without ruled lines or page numbers.
# make_theme FILE FACE SIZE MARGIN
make_theme() {
  python3 - "$@" <<'EOF'
import struct, sys
path, face, size, margin = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
def s(t): return t.encode('utf-16-le') + b'\0\0'
ink, white = bytes([0, 0, 0, 255]), bytes([255, 255, 255, 0])
blob = s('peer density') + s('') + struct.pack('<HHii', 4, 0, 794, 1123) + s(face)
blob += struct.pack('<IiI', 0, size, 1 << 20) + ink + struct.pack('<f', 1.2)
blob += struct.pack('<5i', margin, margin, margin, margin, 2) + white + ink + struct.pack('<fi', 0.0, 0)
blob += s('') + struct.pack('<ii', -1, -1)
open(path, 'wb').write(blob)
EOF
}

# The page count from the layout dump's first line (the lines of page 1 follow; the rest is not written).
pages_of() { "$convert" --theme-file "$1" --dump-layout --pages 1 "$2" | sed -n '1s/.*"pages":\([0-9]*\).*/\1/p'; }

is_chinese() {
  python3 -c '
import sys
t = open(sys.argv[1], encoding="utf-8", errors="ignore").read()
han = sum(1 for c in t if "\u3400" <= c <= "\u9fff")
latin = sum(1 for c in t if c.isascii() and c.isalpha())
sys.exit(0 if han > latin else 1)' "$1"
}

# Ghostscript's PNG output at A4, 96 dpi: 794 x 1123 pixels, the size of Folivra's built-in pages.
gs_png="gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r96 -sPAPERSIZE=a4 -dFIXEDMEDIA"
gs_aa="-dTextAlphaBits=4 -dGraphicsAlphaBits=4"

# Runs one command into a fresh folder; appends "wall cpu" seconds to the tool's times.
run_once() {
  local name=$1 command=$2 out=$work/out/$1
  rm -rf "$out" && mkdir -p "$out"
  /usr/bin/time -f "%e %U %S" -o "$work/t" bash -c "out='$out'; $command" >/dev/null 2>&1
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/t" >>"$work/times/$name"
}

median_of() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for text in "${texts[@]}"; do
  bytes=$(stat -c %s "$text")
  declare -A cmd=()
  order=()
  if is_chinese "$text"; then
    lang=Chinese peers=(paps) face="WenQuanYi Zen Hei" margin=48
  else
    lang=English peers=(enscript paps) face="Liberation Mono" margin=32
  fi
  for peer in "${peers[@]}"; do
    if [ "$peer" = enscript ]; then
      make="enscript -q -B --media=A4 -p - '$text'"
    else
      make="paps --paper=a4 '$text' 2>/dev/null"
    fi
    cmd[$peer-gs]="$make | $gs_png $gs_aa -sOutputFile=\$out/p%04d.png -"
    cmd[$peer-gs-noaa]="$make | $gs_png -sOutputFile=\$out/p%04d.png -"
    order+=("$peer-gs" "$peer-gs-noaa")
  done

  # The density theme: as many pages as the first peer's anti-aliased run gives, at its margins.
  mkdir -p "$work/out" "$work/times"
  rm -f "$work/times/"*
  first=${order[0]}
  out=$work/out/$first
  rm -rf "$out" && mkdir -p "$out"
  out=$out bash -c "${cmd[$first]}" >/dev/null 2>&1
  peer_pages=$(find "$out" -name '*.png' | wc -l)
  best=""
  for size in $(seq 8 30); do
    make_theme "$work/dense.theme" "$face" "$size" "$margin"
    p=$(pages_of "$work/dense.theme" "$text")
    d=$((p > peer_pages ? p - peer_pages : peer_pages - p))
    if [ -z "$best" ] || [ "$d" -lt "$bestd" ]; then best=$size bestd=$d; fi
    if [ "$p" -gt "$peer_pages" ]; then break; fi  # larger sizes only take more pages
  done
  make_theme "$work/dense.theme" "$face" "$best" "$margin"

  cmd[folivra-j1]="'$convert' -q -j 1 -o \$out '$text'"
  cmd[folivra-j2]="'$convert' -q -j 2 -o \$out '$text'"
  cmd[dense-j1]="'$convert' -q -j 1 --theme-file '$work/dense.theme' -o \$out '$text'"
  cmd[dense-j2]="'$convert' -q -j 2 --theme-file '$work/dense.theme' -o \$out '$text'"
  order=(folivra-j1 folivra-j2 dense-j1 dense-j2 "${order[@]}")

  # Interleaved: every round runs every tool once, starting one further along the list each time.
  n=${#order[@]}
  for ((r = 0; r < runs; r++)); do
    for ((k = 0; k < n; k++)); do
      name=${order[$(((k + r) % n))]}
      run_once "$name" "${cmd[$name]}"
    done
  done

  echo
  echo "$lang: $text ($bytes bytes), A4 at 96 dpi, median of $runs interleaved runs"
  echo "folivra: default theme (theme4); dense: $face $best px, margins $margin px, white ($peer_pages pages like ${order[4]})"
  printf '%-18s %6s %8s %17s %8s %9s %9s %9s\n' tool pages wall_s "spread_s" cpu_s pages/s KB/s MB
  declare -A wall=() cpu=() mb=() pg=()
  for name in "${order[@]}"; do
    pg[$name]=$(find "$work/out/$name" -name '*.png' | wc -l)
    mb[$name]=$(du -sb "$work/out/$name" | awk '{ printf "%.1f", $1 / 1e6 }')
    wall[$name]=$(cut -d' ' -f1 "$work/times/$name" | median_of)
    cpu[$name]=$(cut -d' ' -f2 "$work/times/$name" | median_of)
    spread=$(cut -d' ' -f1 "$work/times/$name" | sort -g | awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%.2f-%.2f", a, b }')
    awk -v n="$name" -v p="${pg[$name]}" -v t="${wall[$name]}" -v s="$spread" -v c="${cpu[$name]}" -v b="$bytes" -v m="${mb[$name]}" \
      'BEGIN { printf "%-18s %6d %8.3f %17s %8.3f %9.1f %9.1f %9.1f\n", n, p, t, s, c, p / t, b / 1024 / t, m }'
  done
  peer=${order[4]}
  noaa=${order[5]}
  # The processor-time ratios hold on a busy machine, where the wall-clock ones drift with the load.
  awk -v d2="${wall[dense-j2]}" -v d1="${wall[dense-j1]}" -v f1="${wall[folivra-j1]}" -v pa="${wall[$peer]}" \
    -v pn="${wall[$noaa]}" -v dm="${mb[dense-j2]}" -v pm="${mb[$peer]}" -v peer="$peer" -v noaa="$noaa" \
    -v dc="${cpu[dense-j1]}" -v fc="${cpu[folivra-j1]}" -v pac="${cpu[$peer]}" -v pnc="${cpu[$noaa]}" 'BEGIN {
      printf "dense -j 2 against %s (anti-aliased): %.1f x the text KB/s\n", peer, pa / d2
      printf "dense -j 1 against %s (anti-aliased): %.1f x the text KB/s\n", peer, pa / d1
      printf "default theme -j 1 against %s: %.2f x the text KB/s\n", noaa, pn / f1
      printf "by processor time: dense %.1f x %s, default theme %.2f x %s\n", pac / dc, peer, pnc / fc, noaa
      printf "bytes written, dense against %s: %.2f x\n", peer, dm / pm
    }'
  unset cmd wall mb pg
done

#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the reader.
# With a display the reader opens (on the file given, else on the book read last, or the sample book at first);
# without one the book is converted with the selected theme into ./folivra-pages/ (in the folder the script
# was started from), and the script says where the images are and how to start the reader.
set -euo pipefail
here="$PWD"
# Files given are relative to where the script was started.
book=()
for arg in "$@"; do
  case "$arg" in
    /*) book+=("$arg") ;;
    *) book+=("$here/$arg") ;;
  esac
done
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the two programs (and the data beside them): the tests and benchmarks are built by scripts/test.sh.
cmake --build build --target folivra folivra-convert

reader=build/bin/folivra
# Without a file the reader reopens the book read last (the sample book on its first start).
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$reader" "${book[@]}"
fi
if [ ${#book[@]} -eq 0 ]; then
  for sample in res/sample/*.txt res/sample*.txt; do
    [ -f "$sample" ] && book=("$sample") && break
  done
fi

echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the reader was not started."
if [ ${#book[@]} -gt 0 ]; then
  pages="$here/folivra-pages"
  echo "Converting ${book[0]} with the selected theme instead ..."
  build/bin/folivra-convert -o "$pages" "${book[0]}"
  echo "The page images are in $pages/"
fi
echo "Start it from a desktop session with:"
echo "  $reader [FILE.txt]"
echo "or under a virtual display with:"
echo "  xvfb-run -a $reader [FILE.txt]"

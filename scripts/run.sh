#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the reader.
# With a display the reader opens (on the file given, else on the sample book when there is one);
# without one it says how to start it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

reader=build/bin/folivra
book=("$@")
if [ ${#book[@]} -eq 0 ]; then
  for sample in res/sample*.txt; do
    [ -f "$sample" ] && book=("$sample") && break
  done
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$reader" "${book[@]}"
fi

echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the reader was not started."
echo "Start it from a desktop session with:"
echo "  $reader [FILE.txt]"
echo "or under a virtual display with:"
echo "  xvfb-run -a $reader [FILE.txt]"

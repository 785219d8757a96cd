#!/usr/bin/env bash
# Checks what a desktop and a package manager read: the desktop entry and the metainfo validate, the manual
# pages render, and the Debian package builds from the given build folder, holds the files an installed reader
# needs and converts the sample book from its own files with the paper textures found.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

desktop-file-validate res/org.lumora.Folivra.desktop
appstreamcli validate --no-net --pedantic res/org.lumora.Folivra.metainfo.xml >/dev/null
for page in res/man/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done

rm -f "$build"/folivra_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || (cd "$build" && cpack -G DEB)
deb=$(ls "$build"/folivra_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
for path in \
  usr/bin/folivra usr/bin/folivra-convert \
  usr/share/folivra/backgrounds/001.png usr/share/folivra/sample/lantern-keeper.txt \
  usr/share/folivra/translations/folivra_zh_CN.qm usr/share/folivra/translations/folivra_zh_TW.qm \
  usr/share/applications/org.lumora.Folivra.desktop usr/share/metainfo/org.lumora.Folivra.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/folivra.svg usr/share/icons/hicolor/48x48/apps/folivra.png \
  usr/share/icons/hicolor/256x256/apps/folivra.png \
  usr/share/man/man1/folivra.1 usr/share/man/man1/folivra-convert.1 \
  usr/share/bash-completion/completions/folivra-convert \
  usr/share/doc/folivra/LICENSE usr/share/doc/folivra/README.md; do
  [ -e "$scratch/root/$path" ] || { echo "package-check: $deb lacks /$path"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libfreetype6 libpng16-16 libjpeg62-turbo libdeflate0 libuchardet0 qt6-qpa-plugins; do
  [[ "$depends" == *"$needed"* ]] || { echo "package-check: Depends lacks $needed: $depends"; exit 1; }
done

# The packaged converter finds its textures under its own share/ folder: its pages match the build tree's.
export XDG_CONFIG_HOME="$scratch/config"
"$scratch/root/usr/bin/folivra-convert" -q -o "$scratch/packaged" res/sample/lantern-keeper.txt --pages 1-2
"$build/bin/folivra-convert" -q -o "$scratch/built" res/sample/lantern-keeper.txt --pages 1-2
cmp -s <(cat "$scratch"/packaged/*) <(cat "$scratch"/built/*) || { echo "package-check: packaged pages differ"; exit 1; }
echo "package-check: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) is good"
